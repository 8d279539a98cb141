// The toolkit's single state object.
#include "gui/zux_context.h"

ZuxContext& ZUX_Context() {
    static ZuxContext context;
    return context;
}
