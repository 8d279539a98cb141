// The F12 check at the end of every frame and the screenshot itself: the
// back buffer read back, encoded as PNG, saved under a new dated name; a
// failure is logged and told in an error box after the frame.
#include "gui/zux_screenshot.h"
#include "platform/input_seam.h"
#include "platform/new_user_file.h"
#include "gui/frame_pixels.h"
#include "gui/zux_context.h"
#include "gui/zux_draw.h"
#include "gui/zux_log.h"
#include <allegro.h>

std::string ZUX_ScreenshotStem(int64_t epochMs) { return "gimbly3d-" + DateTimeStamp(epochMs); }

void ZUX_RequestScreenshot() { ZUX_Context().screenshot.asked = true; }

void ZUX_SetShiftScreenshot(std::function<void()> action) {
    ZUX_Context().screenshot.shiftShot = std::move(action);
}

void ZUX_ScreenshotFrameEnd() {
    ZuxContext& ctx = ZUX_Context();
    ScreenshotState& state = ctx.screenshot;
    InputSeam& in = ZUX_Input();
    const bool down = in.keyDown(KEY_F12);
    const bool pressed = down && !state.keyWasDown;
    state.keyWasDown = down;
    const bool shift = in.keyDown(KEY_LSHIFT) || in.keyDown(KEY_RSHIFT);
    if (pressed && shift && state.shiftShot) {
        state.shiftShot();
        return;
    }
    if (!pressed && !state.asked) return;
    state.asked = false;
    // The tooltips belong to the frame as shown; the pointer does not.
    if (ctx.in2D) ZUX_FlushTooltips();
    ZUX_SaveScreenshot();
}

bool ZUX_SaveScreenshot(std::string* savedPath) {
    glFinish();
    glReadBuffer(GL_BACK);
    const RgbaImage frame = ReadFramePixels(0, 0, SCREEN_W, SCREEN_H);
    const std::string png = EncodePng(frame, false);
    std::string path, error = "Unable to encode the screenshot as PNG";
    if (png.empty() ||
        !WriteNewUserFile("screenshots", ZUX_ScreenshotStem(ZUX_Input().epochMs()), "png", png, path, error)) {
        ZUX_ShotFailed("Screenshot not saved: " + error);
        return false;
    }
    ZUX_Log("Screenshot saved as %s", path.c_str());
    if (savedPath) *savedPath = path;
    return true;
}

void ZUX_ShotFailed(const std::string& why) {
    ZUX_Log("%s", why.c_str());
    ZUX_Context().screenshot.failure = why;
}

void ZUX_ShowShotFailure() {
    std::string& failure = ZUX_Context().screenshot.failure;
    if (failure.empty()) return;
    const std::string why = failure;
    failure.clear();  // the box's own frames end here too
    ZUX_ErrorBox("%s", why.c_str());
}
