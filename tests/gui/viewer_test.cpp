// ZUX_ViewText: Enter or Esc closes the viewer, the keys and the wheel scroll
// it, its "Done" button shows its caption and closes it; a missing file is
// reported and the viewer does not open.
#include <gtest/gtest.h>  // before the toolkit: X11 defines None
#include "gui/zux.h"
#include "gui/zux_viewer.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Holds a key down for a while and lets it go, counted in busy-wait turns
// (a frame spins a couple of dozen turns), and gives up on a screen that never closes.
void TapKeyLater(FakeInput& f, int code, int downAt, int upAt) {
    f.onIdlePoll = [=](FakeInput& in) {
        if (in.polls == downAt) in.KeyDown(code);
        if (in.polls == upAt) in.KeyUp(code);
        if (in.polls > 2000000) {
            ADD_FAILURE() << "the screen never closed";
            std::abort();
        }
    };
}

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    }
    ScopedFakeInput input;
};

TEST_F(ViewerTest, EnterClosesTheViewerOnceReleased) {
    TapKeyLater(input.fake, KEY_ENTER, 200, 400);
    ZUX_ViewText("Some text\n\nand a second paragraph", false, "Title %d", 7);
    EXPECT_GT(input->polls, 400) << "returned before the key was released";
    EXPECT_FALSE(input->keys[KEY_ENTER]);
}

TEST_F(ViewerTest, EscapeClosesTheViewerOnceReleased) {
    TapKeyLater(input.fake, KEY_ESC, 200, 400);
    ZUX_ViewText("Some text", false, "Readme File");
    EXPECT_GT(input->polls, 400) << "returned before the key was released";
}

TEST_F(ViewerTest, KeysAndTheWheelScrollTheText) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\n";
    TextViewer viewer;
    ASSERT_TRUE(viewer.Open(text.c_str(), false, "Readme File"));
    const int last = static_cast<int>(viewer.list.items.size()) - viewer.list.rows;
    ASSERT_GT(last, 2 * viewer.list.rows);
    input->Move(SCREEN_W / 2, SCREEN_H / 2);  // over the list
    const struct {
        int key;
        int wheel;
        int top;
    } steps[] = {
        {KEY_DOWN, 0, 1},
        {KEY_PGDN, 0, 1 + viewer.list.rows},
        {KEY_END, 0, last},
        {KEY_UP, 0, last - 1},
        {KEY_HOME, 0, 0},
        {0, -2, 6},
        {KEY_A, 0, 6},
    };
    for (const auto& s : steps) {
        if (s.key) input->Type(s.key, s.key == KEY_A ? 'a' : 0);
        input->mz += s.wheel;
        EXPECT_FALSE(viewer.Frame()) << s.key;
        EXPECT_EQ(viewer.list.top, s.top) << s.key;
        EXPECT_TRUE(input->queue.empty()) << s.key;
        EXPECT_FALSE(ZUX_KeyWaiting()) << "a key the viewer does not use goes with its frame";
    }
    viewer.Close();
}

TEST_F(ViewerTest, TheDoneButtonShowsItsCaptionAndClosesTheViewer) {
    TextViewer viewer;
    ASSERT_TRUE(viewer.Open("Some text", false, "Readme File"));
    EXPECT_EQ(viewer.done.caption, "Done");
    EXPECT_EQ(viewer.done.kind, 2) << "a button with its caption, not the tick alone";
    EXPECT_EQ(viewer.done.hotkey, KEY_ENTER);
    EXPECT_EQ(viewer.done.altHotkey, KEY_ESC);
    // Under the title bar, above the text.
    const int th = ZUX_TextHeight();
    EXPECT_GT(viewer.done.y, th + 4);
    EXPECT_LE(viewer.done.y + viewer.done.height, viewer.list.y);

    input->Move(SCREEN_W - 5, SCREEN_H - 5);  // away from the button
    EXPECT_FALSE(viewer.Draw());
    // The caption's letters, in black, right of the tick.
    const int left = viewer.done.x + viewer.done.captionX;
    const int top = viewer.done.y + viewer.done.captionY;
    const int wide = ZUX_TextWidth(ZUX_StandardFont(), "Done");
    int black = 0;
    for (int y = top; y < top + th; ++y)
        for (int x = left; x < left + wide; ++x) black += ReadPixel(x, y) == Pixel{0, 0, 0};
    EXPECT_GT(black, 2 * th) << "\"Done\" is written on the button";
    ZUX_EndFrame();

    // A click on it closes the viewer: pressed in one frame, let go in the next.
    input->Move(viewer.done.x + viewer.done.width / 2, viewer.done.y + viewer.done.height / 2);
    input->Press();
    EXPECT_FALSE(viewer.Frame());
    input->Release();
    EXPECT_TRUE(viewer.Frame());
    viewer.Close();
}

TEST_F(ViewerTest, MissingFileIsReportedWithoutOpening) {
    const std::string dir = MakeTempDir();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // The report's OK button takes Enter; the viewer itself would need a second press.
    TapKeyLater(input.fake, KEY_ENTER, 200, 400);
    ZUX_ViewText("Gimbly3D.txt", true, "Readme File");
    const int polls = input->polls;
    std::ifstream logFile(ZUX_ERROR_LOG);
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_GT(polls, 400);
    EXPECT_NE(log.find("\"Gimbly3D.txt\" could not be opened"), std::string::npos) << log;
}

}  // namespace
