// The frame read back from GL the right way up: the top row first.
#include <gtest/gtest.h>
#include "gui/frame_pixels.h"
#include "support/gl_env.h"
#include <GL/gl.h>
#include <allegro.h>

namespace {

TEST(FramePixels, TopRowComesFirst) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, SCREEN_H - 10, 20, 10);  // the top-left corner, in GL's bottom-up rows
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const RgbaImage frame = ReadFramePixels(0, 0, 40, 20);
    ASSERT_EQ(frame.width, 40);
    auto at = [&](int x, int y) { return &frame.pixels[(static_cast<size_t>(y) * 40 + x) * 4]; };
    EXPECT_EQ(at(5, 5)[0], 255);
    EXPECT_EQ(at(5, 5)[2], 0);
    EXPECT_EQ(at(5, 15)[2], 255) << "below the red band";
    EXPECT_EQ(at(30, 5)[2], 255) << "right of the red band";
}

}  // namespace
