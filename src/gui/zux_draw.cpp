// Lines, rectangles, bevel boxes, window panels and textured quads in the 2D projection.
#include "gui/zux_draw.h"
#include "gui/zux_colours.h"
#include "gui/zux_fonts.h"
#include "gui/zux_quads.h"
#include "gui/zux_scale.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// The pixels x1..x2, y1..y2 as one quad, counter-clockwise on screen, in one
// colour; blended only below full alpha (where blending changes nothing).
void PixelQuad(int x1, int y1, int x2, int y2, int colour, int alpha) {
    QuadState state;
    state.blend = alpha < 255;
    const float left = static_cast<float>(x1), right = static_cast<float>(x2 + 1);
    const float top = static_cast<float>(y1), bottom = static_cast<float>(y2 + 1);
    ZUX_AddQuad(state, {ZUX_QuadCorner(left, bottom, colour, alpha), ZUX_QuadCorner(right, bottom, colour, alpha),
                        ZUX_QuadCorner(right, top, colour, alpha), ZUX_QuadCorner(left, top, colour, alpha)});
}

}  // namespace

void ZUX_DrawLine(int x1, int y1, int x2, int y2, int colour, int alpha) {
    const int f = ZUX_InterfaceScale();
    // A GL line stays one screen pixel thin however large the interface: a
    // line along a row or a column is its interface pixels instead.
    if (f > 1 && (x1 == x2 || y1 == y2)) {
        PixelQuad(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), colour, alpha);
        return;
    }
    ZUX_FlushQuads();
    glLineWidth(static_cast<float>(f));
    glPointSize(static_cast<float>(f));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(getr(colour), getg(colour), getb(colour), alpha);
    glBegin(GL_LINES);
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
    glEnd();
    // GL leaves out a line's last pixel; the toolkit's lines include both ends.
    glBegin(GL_POINTS);
    glVertex2i(x2, y2);
    glEnd();
    glLineWidth(1.0f);
    glPointSize(1.0f);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void ZUX_DrawRect(int x1, int y1, int x2, int y2, int colour, bool filled, int alpha) {
    if (filled) {
        PixelQuad(x1, y1, x2, y2, colour, alpha);
        return;
    }
    // The four edges as rows and columns of pixels, no pixel drawn twice.
    PixelQuad(x1, y1, x2, y1, colour, alpha);
    if (y2 != y1) PixelQuad(x1, y2, x2, y2, colour, alpha);
    if (y2 - y1 > 1) {
        PixelQuad(x1, y1 + 1, x1, y2 - 1, colour, alpha);
        if (x2 != x1) PixelQuad(x2, y1 + 1, x2, y2 - 1, colour, alpha);
    }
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
        PixelQuad(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), colour, alpha);
    };
    if (fillColour != ColourMask) edge(x1, y1, x2, y2, fillColour);
    edge(x1, y1, x2, y1, lightColour);
    edge(x1, y1, x1, y2, lightColour);
    edge(x1, y2, x2, y2, darkColour);
    edge(x2, y1, x2, y2, darkColour);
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
    const int cx = x + hw, cy = y + hh;
    const int shade = alpha < 255 ? alpha : 255;
    // Icons at their own size go with the batch. A stretched or turned texture
    // is drawn on its own, and so is one without mipmaps (a thumbnail): in a
    // batch the software renderer filtered those a little differently.
    if (angle == 0.0f && w == tex.width && h == tex.height && tex.mipmapped) {
        QuadState state;
        state.texture = tex.atlas ? tex.atlas : tex.texture;
        const float u0 = tex.atlas ? tex.atlasU0 : 0.0f, v0 = tex.atlas ? tex.atlasV0 : 0.0f;
        const float u1 = tex.atlas ? tex.atlasU1 : 1.0f, v1 = tex.atlas ? tex.atlasV1 : 1.0f;
        state.blend = alpha < 255;
        state.alphaAbove = masked ? 0.5f : -1.0f;
        const int white = makecol(255, 255, 255);
        auto corner = [&](int dx, int dy, float u, float v) {
            return ZUX_QuadCorner(static_cast<float>(cx + dx), static_cast<float>(cy + dy), white, shade, u, v);
        };
        ZUX_AddQuad(state, {corner(-hw, hh, u0, v0), corner(hw, hh, u1, v0), corner(hw, -hh, u1, v1),
                            corner(-hw, -hh, u0, v1)});
        return;
    }
    ZUX_FlushQuads();
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    if (masked) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
    }
    glColor4ub(255, 255, 255, shade);
    if (alpha < 255) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glTranslatef(static_cast<float>(cx), static_cast<float>(cy), 0.0f);
    // 256 units per turn; the y-down projection makes positive turn clockwise.
    glRotatef(angle * 1.40625f, 0.0f, 0.0f, 1.0f);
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
    glColor3f(1.0f, 1.0f, 1.0f);
    glPopMatrix();
}

void ZUX_DrawIcon(const TextureClass& tex, int x, int y, float angle, bool masked, int alpha) {
    ZUX_DrawTexture(tex, x, y, tex.width, tex.height, angle, masked, alpha);
}
