// The toolkit's quad batch.
#include "gui/zux_quads.h"
#include "gui/zux_context.h"

namespace {

// Gathers quads and sends each run that shares a state to GL in one glBegin. ZUX_AddQuad fills the
// context's batch, Draw empties it, and Switch moves GL from the state last applied to the one
// wanted. Code that draws with GL directly calls ZUX_FlushQuads first, or waiting quads would
// appear later than they were added.
void Switch(QuadBatch& batch) {
    const QuadState& s = batch.state;
    const QuadState was = batch.inGL ? batch.applied : QuadState();
    if (s.texture) {
        if (!was.texture) glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, s.texture);
        // A filter of 0 leaves the texture's own filters as they are.
        if (s.filter) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, s.filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    } else if (was.texture) {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    }
    if (s.blend && !was.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else if (!s.blend && was.blend) {
        glDisable(GL_BLEND);
    }
    // Pixels whose alpha is not above the limit are dropped; a negative limit means no test.
    if (s.alphaAbove >= 0) {
        if (was.alphaAbove < 0) glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, s.alphaAbove);
    } else if (was.alphaAbove >= 0) {
        glDisable(GL_ALPHA_TEST);
    }
    batch.applied = s;
    batch.inGL = true;
}

void Draw(QuadBatch& batch) {
    if (batch.corners.empty()) return;
    Switch(batch);
    const bool textured = batch.state.texture != 0;
    glBegin(GL_QUADS);
    for (const QuadCorner& c : batch.corners) {
        glColor4ubv(c.rgba);
        if (textured) glTexCoord2f(c.u, c.v);
        glVertex2f(c.x, c.y);
    }
    glEnd();
    batch.corners.clear();
}

}  // namespace

QuadCorner ZUX_QuadCorner(float x, float y, int colour, int alpha, float u, float v) {
    QuadCorner c;
    c.x = x;
    c.y = y;
    c.u = u;
    c.v = v;
    c.rgba[0] = static_cast<GLubyte>(getr(colour));
    c.rgba[1] = static_cast<GLubyte>(getg(colour));
    c.rgba[2] = static_cast<GLubyte>(getb(colour));
    c.rgba[3] = static_cast<GLubyte>(alpha);
    return c;
}

void ZUX_AddQuad(const QuadState& state, const QuadCorner (&corners)[4]) {
    QuadBatch& batch = ZUX_Context().quads;
    // Waiting quads are drawn before the state changes, which keeps the painting order: states A,
    // A, B, A take three draws, the last at the flush.
    if (!batch.corners.empty() && !(batch.state == state)) Draw(batch);
    batch.state = state;
    batch.corners.insert(batch.corners.end(), corners, corners + 4);
}

void ZUX_FlushQuads() {
    QuadBatch& batch = ZUX_Context().quads;
    Draw(batch);
    if (!batch.inGL) return;
    batch.state = QuadState();
    Switch(batch);
    // The last quad's colour would otherwise tint whatever is drawn next without setting its own.
    glColor3f(1.0f, 1.0f, 1.0f);
    batch.inGL = false;
}
