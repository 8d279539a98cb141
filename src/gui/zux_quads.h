// Quads of the 2D toolkit gathered while they share their GL state, then drawn
// as one batch: each glBegin/glEnd costs the software renderer about ten
// microseconds of the main thread, and a toolbar or a log is dozens of quads.
// The batch keeps the order of drawing; whatever draws otherwise, reads the
// frame, clips or deletes a texture flushes it first.
#pragma once
#include <allegro.h>
#include <alleggl.h>
#include <vector>

struct QuadState {
    GLuint texture = 0;      // 0: untextured
    bool blend = false;      // source alpha over the frame
    float alphaAbove = -1;   // alpha test: draws only alpha above it; < 0 off
    // The filter for drawing the texture smaller (magnified it is always
    // nearest: pixel-exact at any interface scale); 0 leaves the texture's.
    GLint filter = 0;
    bool operator==(const QuadState& o) const {
        return texture == o.texture && blend == o.blend && alphaAbove == o.alphaAbove && filter == o.filter;
    }
};

struct QuadCorner {
    float x = 0, y = 0, u = 0, v = 0;
    GLubyte rgba[4] = {255, 255, 255, 255};
};

// A corner at (x, y) in the Allegro colour at the alpha, texture coordinates (u, v).
QuadCorner ZUX_QuadCorner(float x, float y, int colour, int alpha, float u = 0, float v = 0);

struct QuadBatch {
    QuadState state;
    std::vector<QuadCorner> corners;  // four a quad, in drawing order
    // The state GL was left in by the last batch, while no flush has put it
    // back: batch after batch only what differs is switched.
    QuadState applied;
    bool inGL = false;
};

// Adds a quad of the state, flushing first a batch of another state.
void ZUX_AddQuad(const QuadState& state, const QuadCorner (&corners)[4]);
// Draws what is gathered; GL state is as before (no texture, blending or alpha test, white).
void ZUX_FlushQuads();
