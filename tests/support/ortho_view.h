// The flat view the model tests draw in: 10 pixels per unit, origin at the
// window centre, no lighting or culling, cleared to black.
#pragma once
#include "support/gl_env.h"
#include <GL/gl.h>
#include <allegro.h>
#include <cmath>

inline void SetupView() {
    glViewport(0, 0, SCREEN_W, SCREEN_H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-SCREEN_W / 20.0, SCREEN_W / 20.0, -SCREEN_H / 20.0, SCREEN_H / 20.0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The pixel showing the point (x, y) of the view.
inline Pixel At(float x, float y) {
    return ReadPixel(SCREEN_W / 2 + static_cast<int>(lroundf(x * 10)),
                     SCREEN_H / 2 - static_cast<int>(lroundf(y * 10)));
}

inline bool Lit(const Pixel& p) { return p.r + p.g + p.b > 0; }
