// The platform layer's single state object.
#include "platform/platform_context.h"

PlatformContext& PlatformState() {
    static PlatformContext context;
    return context;
}
