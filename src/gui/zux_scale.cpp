// The interface scale, the interface's size and the pointer in interface pixels.
#include "gui/zux_scale.h"
#include "platform/input_seam.h"
#include "gui/zux_context.h"
#include "gui/zux_fonts.h"
#include "gui/zux_text.h"
#include <allegro.h>
#include <algorithm>

namespace {

// Rounded down also for a pointer left of or above the screen.
int InInterfacePixels(int screenPixels) {
    const int f = ZUX_InterfaceScale();
    return screenPixels >= 0 ? screenPixels / f : -((-screenPixels + f - 1) / f);
}

// The largest factor f >= 1 with the screen at least w f x h f.
int LargestFitting(int screenW, int screenH, int w, int h) {
    return std::max(1, std::min(screenW / w, screenH / h));
}

}  // namespace

int ZUX_ScreenWidth() { return SCREEN_W / ZUX_InterfaceScale(); }
int ZUX_ScreenHeight() { return SCREEN_H / ZUX_InterfaceScale(); }
int ZUX_InterfaceScale() { return std::max(1, ZUX_Context().interfaceScale); }

void ZUX_SetInterfaceScale(int factor) {
    ZuxContext& ctx = ZUX_Context();
    ctx.interfaceScale = std::max(1, factor);
    // The log stands ten lines and a margin above the interface's bottom.
    if (ctx.initialised) ctx.log.top = ZUX_ScreenHeight() - 10 * ZUX_TextHeight() - 60;
}

int ZUX_AutoInterfaceScale(int screenW, int screenH) { return LargestFitting(screenW, screenH, 1280, 720); }

int ZUX_InterfaceScaleFor(int setting, int screenW, int screenH) {
    if (setting <= 0) return ZUX_AutoInterfaceScale(screenW, screenH);
    return std::min(setting, LargestFitting(screenW, screenH, 640, 480));
}

int ZUX_MouseX() { return InInterfacePixels(ZUX_Input().mouseX()); }
int ZUX_MouseY() { return InInterfacePixels(ZUX_Input().mouseY()); }
