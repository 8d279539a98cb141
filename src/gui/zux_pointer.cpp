// The toolkit's own mouse pointer, drawn last in every frame.
#include "gui/zux_pointer.h"
#include "platform/input_seam.h"
#include "gui/zux_colours.h"
#include "gui/zux_quads.h"
#include "gui/zux_scale.h"

namespace {

void DrawArrow(int px, int py, int colour, int alpha) {
    glColor4ub(getr(colour), getg(colour), getb(colour), alpha);
    glBegin(GL_POLYGON);
    glVertex2i(px, py + 10);
    glVertex2i(px + 8, py + 10);
    glVertex2i(px, py);
    glEnd();
    glBegin(GL_POLYGON);
    glVertex2i(px + 5, py + 18);
    glVertex2i(px + 8, py + 18);
    glVertex2i(px + 5, py + 10);
    glVertex2i(px + 2, py + 10);
    glEnd();
}

}  // namespace

void ZUX_DrawPointer() {
    ZUX_FlushQuads();
    InputSeam& in = ZUX_Input();
    // At the interface's size, on the interface pixel the hit tests see.
    const int px = ZUX_MouseX();
    const int py = ZUX_MouseY();
    const bool held = (in.mouseB() & 3) != 0;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Pressing moves the arrow down onto its shadow.
    const int shadow = held ? 3 : 6;
    DrawArrow(px + shadow, py + shadow, ColourBlack, 128);
    DrawArrow(px, py, held ? ColourYellow : ColourWhite, 255);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
}
