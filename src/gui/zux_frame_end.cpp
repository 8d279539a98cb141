// The end of every frame: the screenshot check (which must see the frame
// before the pointer is drawn), leaving 2D, the flip, and the frame's unused
// keys dropped. It stands above both the core and the screenshot.
#include "gui/zux_core.h"
#include "platform/input_seam.h"
#include "platform/quit_request.h"
#include "gui/zux_input.h"
#include "gui/zux_quads.h"
#include "gui/zux_screenshot.h"

void ZUX_EndFrame() {
    ZUX_ScreenshotFrameEnd();
    ZUX_Leave2D();
    ZUX_FlushQuads();
    if (ZUX_CheckWindow()) allegro_gl_flip();
    ZUX_DropUnusedKeys();
    ZUX_Input().endFrame();
    ZUX_ShowShotFailure();
}
