// Lines, rectangles, bevel boxes, window panels and textured quads in the 2D projection.
#include "gui/zux_draw.h"
#include "gui/zux_core.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

void SetColour(int colour, int alpha) {
    glColor4ub(getr(colour), getg(colour), getb(colour), alpha);
}

void BlendOn() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ResetColourState() {
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
}

// The pixels x1..x2, y1..y2 as one quad, counter-clockwise on screen.
void PixelQuad(int x1, int y1, int x2, int y2) {
    glVertex2i(x1, y2 + 1);
    glVertex2i(x2 + 1, y2 + 1);
    glVertex2i(x2 + 1, y1);
    glVertex2i(x1, y1);
}

}  // namespace

void ZUX_DrawLine(int x1, int y1, int x2, int y2, int colour, int alpha) {
    BlendOn();
    SetColour(colour, alpha);
    glBegin(GL_LINES);
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
    glEnd();
    // GL leaves out a line's last pixel; the toolkit's lines include both ends.
    glBegin(GL_POINTS);
    glVertex2i(x2, y2);
    glEnd();
    ResetColourState();
}

void ZUX_DrawRect(int x1, int y1, int x2, int y2, int colour, bool filled, int alpha) {
    if (alpha < 255) BlendOn();
    SetColour(colour, alpha);
    glBegin(GL_QUADS);
    if (filled) {
        PixelQuad(x1, y1, x2, y2);
    } else {
        // The four edges as rows and columns of pixels, no pixel drawn twice.
        PixelQuad(x1, y1, x2, y1);
        if (y2 != y1) PixelQuad(x1, y2, x2, y2);
        if (y2 - y1 > 1) {
            PixelQuad(x1, y1 + 1, x1, y2 - 1);
            if (x2 != x1) PixelQuad(x2, y1 + 1, x2, y2 - 1);
        }
    }
    glEnd();
    ResetColourState();
}

void ZUX_DrawRectWH(int x, int y, int w, int h, int colour, bool filled, int alpha) {
    ZUX_DrawRect(x, y, x + w - 1, y + h - 1, colour, filled, alpha);
}

// A bevel box is drawn often (every button has one): its fill and its four
// edges go as quads in one batch, in the order and with the pixels that a
// filled rectangle and four lines would give them, each pixel of an edge
// once. An opaque one needs no blending: blending at full alpha changes nothing.
void ZUX_DrawBevelBox(int x1, int y1, int x2, int y2, int lightColour, int darkColour,
                      int fillColour, int alpha) {
    auto edge = [&](int ax, int ay, int bx, int by, int colour) {
        SetColour(colour, alpha);
        PixelQuad(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by));
    };
    if (alpha < 255) BlendOn();
    glBegin(GL_QUADS);
    if (fillColour != ColourMask) edge(x1, y1, x2, y2, fillColour);
    edge(x1, y1, x2, y1, lightColour);
    edge(x1, y1, x1, y2, lightColour);
    edge(x1, y2, x2, y2, darkColour);
    edge(x2, y1, x2, y2, darkColour);
    glEnd();
    ResetColourState();
}

void ZUX_DrawFieldBox(int x, int y, int w, int h) {
    ZUX_DrawBevelBox(x + 1, y + 1, x + w - 1, y + h - 1, ColourFieldLight, ColourFieldDark,
                     ColourFieldFill, 255);
}

void ZUX_DrawWindow(int x1, int y1, int x2, int y2, int alpha, const char* titleFormat, ...) {
    char title[512];
    va_list args;
    va_start(args, titleFormat);
    vsnprintf(title, sizeof title, titleFormat, args);
    va_end(args);

    const int th = ZUX_TextHeight();
    ZUX_DrawBevelBox(x1, y1 + th + 4, x2, y2, ColourLight, ColourDark, ColourFace, alpha);
    ZUX_DrawBevelBox(x1, y1, x2, y1 + th + 4, ColourTitleLight, ColourTitleDark, ColourTitleBar,
                     alpha);
    ZUX_DrawText(ZUX_StandardFont(), x1 + 3, y1 + 3, ColourWhite, title);
}

void ZUX_DrawTexture(const TextureClass& tex, int x, int y, int w, int h, float angle,
                     bool masked, int alpha) {
    const int hw = w / 2;
    const int hh = h / 2;
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    if (masked) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
    }
    if (alpha < 255) {
        glColor4ub(255, 255, 255, alpha);
        BlendOn();
    }
    glTranslatef(static_cast<float>(x + hw), static_cast<float>(y + hh), 0.0f);
    // 256 units per turn; the y-down projection makes positive turn clockwise.
    if (angle != 0.0f) glRotatef(angle * 1.40625f, 0.0f, 0.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, tex.texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(-hw, hh);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(hw, hh);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(hw, -hh);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(-hw, -hh);
    glEnd();
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

void ZUX_DrawIcon(const TextureClass& tex, int x, int y, float angle, bool masked, int alpha) {
    ZUX_DrawTexture(tex, x, y, tex.width, tex.height, angle, masked, alpha);
}
