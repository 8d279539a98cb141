// The Allegro side of the input seam, fed through Allegro's own key queue.
#include <gtest/gtest.h>  // before Allegro: X11 defines None
#include "platform/input_seam.h"
#include "support/gl_env.h"
#include <allegro.h>

namespace {

class AllegroSeamTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        ZUX_SetInput(nullptr);
        clear_keybuf();
    }
    void TearDown() override { clear_keybuf(); }
};

TEST_F(AllegroSeamTest, CharactersBeyondOneByteArriveAsNoCharacter) {
    const struct {
        int unicode, scancode, expected;
    } cases[] = {
        {'q', KEY_Q, 'q'},
        {0xE9, KEY_E, 0xE9},     // Latin-1 stays (the text box then refuses it)
        {0x20AC, KEY_E, 0},      // readkey gives '^' for the euro sign,
        {0x0142, KEY_L, 0},      // and for an l with a stroke
        {0, KEY_HOME, 0},
    };
    InputSeam& in = ZUX_Input();
    for (const auto& c : cases) {
        simulate_ukeypress(c.unicode, c.scancode);
        ASSERT_TRUE(in.keyPressed()) << c.unicode;
        const int k = in.readKey();
        EXPECT_EQ(k >> 8, c.scancode) << c.unicode;
        EXPECT_EQ(k & 0xff, c.expected) << c.unicode;
    }
    EXPECT_FALSE(in.keyPressed());
}

// Allegro's input thread reports each press and release through the callbacks
// the seam installs when a frame ends.
TEST_F(AllegroSeamTest, PressesShorterThanAFrameAreSeenOnce) {
    InputSeam& in = ZUX_Input();
    in.endFrame();
    ASSERT_NE(keyboard_lowlevel_callback, nullptr);
    ASSERT_NE(mouse_callback, nullptr);
    keyboard_lowlevel_callback(KEY_F7);
    keyboard_lowlevel_callback(KEY_F7 | 0x80);
    mouse_callback(MOUSE_FLAG_RIGHT_DOWN);
    mouse_callback(MOUSE_FLAG_RIGHT_UP);
    EXPECT_FALSE(in.keyDown(KEY_F7)) << "not before the frame ends";
    in.endFrame();
    EXPECT_TRUE(in.keyDown(KEY_F7));
    EXPECT_TRUE(in.keyDown(KEY_F7)) << "held for the whole frame";
    EXPECT_FALSE(in.keyDown(KEY_F8));
    EXPECT_EQ(in.mouseB() & 2, 2);
    in.poll();
    EXPECT_FALSE(in.keyDown(KEY_F7)) << "released at the first wait";
    EXPECT_EQ(in.mouseB() & 2, 0);
    in.endFrame();
    EXPECT_FALSE(in.keyDown(KEY_F7));
}

}  // namespace
