// MenuClass: keyboard and pointer selection, choosing by a click let go on
// the item and by Enter once a press, the sliding description, bar widths and
// the footer pulse.
#include <gtest/gtest.h>  // before the toolkit: X11 defines None
#include "gui/zux.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <algorithm>
#include <string>

namespace {

// Each test gets a fresh menu and fresh fake input, and starts inside an open frame with items 0
// to 3 in the order they are added here.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        menu.Init("Main Menu", "Gimbly 3D v1.0", "www.gimbly3d.example");
        menu.AddItem("New Game", "ngame", "Play single player");
        menu.AddItem("Multiplayer", "multiplayer", "Host or join a multiplayer game");
        menu.AddItem("Help", "question", "Help");
        menu.AddItem("Exit", "exit", "Exit to Windows");
        ZUX_BeginFrame();
    }
    void TearDown() override {
        // Googletest runs TearDown even when SetUp skipped the test, and then there may be no
        // toolkit and no frame to end.
        if (ZUX_IsInitialised()) ZUX_EndFrame();
    }
    int RowH() const { return std::max(32, ZUX_TextHeight()); }
    // Mirrors the menu's own layout: a small-font line and 10 pixels above item 0, then one row
    // height and 8 pixels for each item. With 32-pixel rows the items start 40 pixels apart. A
    // layout change in the menu must be repeated here, or the pointer tests aim at the wrong rows.
    int ItemTop(int i) const { return text_height(ZUX_SmallFont()) + 10 + i * (RowH() + 8); }
    void PointAt(int i) { input->Move(40, ItemTop(i) + RowH() / 2); }
    // Queues one key and runs one update but leaves the frame open, unlike Frame(), so what the
    // update left for other widgets can still be looked at.
    int Key(int scancode) {
        input->Type(scancode, 0);
        return menu.Update();
    }
    // An update as a frame loop runs it, ended: the next one is a new frame.
    int Frame() {
        const int chosen = menu.Update();
        ZUX_EndFrame();
        ZUX_BeginFrame();
        return chosen;
    }
    MenuClass menu;
    ScopedFakeInput input;
};

TEST_F(MenuTest, InitSetsTheStartState) {
    EXPECT_EQ(menu.selected, 0);
    // The description starts just past the right edge of the screen, so nothing of it shows until
    // it slides in.
    EXPECT_EQ(menu.slideX, SCREEN_W);
    EXPECT_EQ(menu.width, 320);
    EXPECT_EQ(menu.textX, std::max(32, ZUX_TextHeight()) + 25);
    EXPECT_EQ(menu.items.size(), 4u);
    // A second Init drops the old items, so one menu object can be filled again from nothing.
    menu.Init("Other", "", "");
    EXPECT_TRUE(menu.items.empty());
}

// The pointer stays on item 2 throughout. Hover may select only after a movement; if a resting
// pointer counted, the update after each arrow key would pull the selection back to 2.
TEST_F(MenuTest, ArrowKeysAreNotUndoneByARestingPointer) {
    PointAt(2);
    EXPECT_EQ(menu.Update(), -1);
    EXPECT_EQ(menu.selected, 2) << "a moved pointer selects by hover";
    EXPECT_EQ(Key(KEY_DOWN), -1);
    EXPECT_EQ(menu.selected, 3);
    menu.Update();
    EXPECT_EQ(menu.selected, 3);
    // From 3 the two presses pass over item 2, where the pointer rests, and must end on 1.
    Key(KEY_UP);
    Key(KEY_UP);
    menu.Update();
    EXPECT_EQ(menu.selected, 1);
}

TEST_F(MenuTest, SelectionWrapsAtBothEnds) {
    input->Move(SCREEN_W - 1, SCREEN_H / 2);  // off every item
    Key(KEY_UP);
    EXPECT_EQ(menu.selected, 3);
    Key(KEY_DOWN);
    EXPECT_EQ(menu.selected, 0);
}

TEST_F(MenuTest, OnlyTheFirstItemHitIsTakenInOneUpdate) {
    // The shared edge row of items 1 and 2 is inside both hit areas.
    input->Move(40, ItemTop(2));
    menu.Update();
    EXPECT_EQ(menu.selected, 1);
    // Moving between updates takes the item under the pointer now.
    PointAt(3);
    menu.Update();
    EXPECT_EQ(menu.selected, 3);
    PointAt(0);
    menu.Update();
    EXPECT_EQ(menu.selected, 0);
}

// The same edge row as in the test before, but item 1 is already selected. It doesn't count as a
// new hit, so item 2 gets the hover.
TEST_F(MenuTest, SelectedItemPassesTheHoverToTheNextOneOnTheEdge) {
    menu.selected = 1;
    input->Move(40, ItemTop(2));
    menu.Update();
    EXPECT_EQ(menu.selected, 2);
}

TEST_F(MenuTest, EscapeAndEnterAnswerOnceAPressWithoutWaiting) {
    struct Case {
        int code;
        int expected;
    };
    for (const Case& c : {Case{KEY_ESC, -2}, Case{KEY_ENTER, 2}}) {
        // Selecting item 2 makes Enter's answer differ from both -1 (nothing chosen) and -2
        // (Escape).
        menu.selected = 2;
        input->KeyDown(c.code);
        // A real press shows up twice, as a key held down and as an entry in the key queue, so the
        // fake input sets both.
        input->Type(c.code, 0);
        // The fake input counts how often it is polled. A count unchanged after the frame means
        // the update returned without looping until the key came up.
        const int polls = input->polls;
        EXPECT_EQ(Frame(), c.expected) << "as it goes down";
        EXPECT_EQ(input->polls, polls) << "no wait for the key to come up";
        for (int frame = 0; frame < 5; ++frame) {
            input->Type(c.code, 0);  // the key's repeats while held
            EXPECT_EQ(Frame(), -1) << "held, frame " << frame;
        }
        // The repeats were taken out of the queue as they came; left there, they would act as new
        // presses after the release.
        EXPECT_TRUE(input->queue.empty());
        input->KeyUp(c.code);
        // This frame sees the key up, after which the next queued key counts as a new press.
        EXPECT_EQ(Frame(), -1);
        input->Type(c.code, 0);  // pressed again
        EXPECT_EQ(Frame(), c.expected);
    }
}

TEST_F(MenuTest, AClickChoosesTheItemWhenLetGoOverIt) {
    PointAt(1);
    // The item is hovered and selected before the button goes down, as with a real mouse.
    menu.Update();
    input->Press();
    for (int frame = 0; frame < 6; ++frame) EXPECT_EQ(Frame(), -1) << "held, frame " << frame;
    input->Release();
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Frame(), -1) << "chosen once";
}

// Press and release must fall on the same item: here the button goes down on 1 and comes up on 3,
// so neither is chosen. The last frame checks that the choice isn't merely late.
TEST_F(MenuTest, AClickLetGoOverAnotherItemChoosesNothing) {
    PointAt(1);
    menu.Update();
    input->Press();
    EXPECT_EQ(Frame(), -1);
    PointAt(3);
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(menu.selected, 3) << "the hover still follows the pointer";
    input->Release();
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(Frame(), -1);
}

TEST_F(MenuTest, OtherKeysAreLeftForTheFrameThenDropped) {
    EXPECT_EQ(Key(KEY_A), -1);
    EXPECT_EQ(menu.selected, 0);
    EXPECT_TRUE(input->queue.empty()) << "not put back into the queue";
    ASSERT_TRUE(ZUX_KeyWaiting()) << "another widget of the frame may still take it";
    // Allegro packs the scancode above the low eight bits, hence the shift. The key is then handed
    // back, so that the end of the frame is what removes it and not this read.
    const int k = ZUX_ReadKey();
    EXPECT_EQ(k >> 8, KEY_A);
    ZUX_HandBackKey(k);
    ZUX_EndFrame();
    ZUX_BeginFrame();
    EXPECT_FALSE(ZUX_KeyWaiting()) << "gone when the frame ended";
}

// Typing on a menu used to circle the queue until a text box of a later screen took it.
TEST_F(MenuTest, KeysTypedOnTheMenuNeverReachALaterScreen) {
    input->Move(SCREEN_W - 1, SCREEN_H / 2);
    // Relies on Allegro's letter scancodes being consecutive: 'y' - 'x' is 1, so KEY_X + 1 is
    // KEY_Y.
    for (char c : std::string("xyz")) input->Type(KEY_X + (c - 'x'), c);
    for (int frame = 0; frame < 6; ++frame) {
        menu.Update();
        ZUX_EndFrame();
        ZUX_BeginFrame();
    }
    EXPECT_TRUE(input->queue.empty());
    EXPECT_EQ(menu.selected, 0);
    ZUX_ResetFocus();
    TextBoxClass port;
    port.Setup("21010", "Local Server Port", 20, 60, -1, 10);
    for (int frame = 0; frame < 6; ++frame) {
        port.Update();
        ZUX_EndFrame();
        ZUX_BeginFrame();
    }
    EXPECT_EQ(port.GetText(), "21010");
    // The box is a local object, so it gives up the focus before it is destroyed.
    port.ReleaseFocus();
}

TEST_F(MenuTest, DescriptionSlidesInFromTheRightEdge) {
    input->Move(SCREEN_W - 1, SCREEN_H / 2);
    Key(KEY_DOWN);
    EXPECT_EQ(menu.slideX, SCREEN_W);
    // The update that changes the selection only puts the text back at the edge; each later one
    // moves it 60 pixels. On a 640-pixel screen frame 9 gives 100, frame 10 would give 40 and is
    // held at 64, and the remaining frames check that it stays there.
    for (int frame = 1; frame <= 14; ++frame) {
        menu.Update();
        EXPECT_EQ(menu.slideX, std::max(64, SCREEN_W - 60 * frame)) << frame;
    }
    Key(KEY_DOWN);
    EXPECT_EQ(menu.slideX, SCREEN_W);
}

TEST_F(MenuTest, WideCaptionWidensTheBars) {
    // 224 is the widest caption that fits the standard bar, as 224 + 96 = 320. The loop stops at
    // the first caption beyond it, so the bar must grow, while "Short" leaves it at 320.
    std::string caption = "Host";
    while (ZUX_TextWidth(ZUX_StandardFont(), caption.c_str()) <= 224) caption += " wide";
    menu.AddItem("Short", "back", "");
    EXPECT_EQ(menu.width, 320);
    menu.AddItem(caption.c_str(), "server", "");
    EXPECT_EQ(menu.width, ZUX_TextWidth(ZUX_StandardFont(), caption.c_str()) + 96);
}

TEST_F(MenuTest, SelectedBarIsBlueAndOthersGrey) {
    input->Move(SCREEN_W - 1, SCREEN_H / 2);
    menu.Update();
    // Cleared to black, bars at alpha 96: blue (0, 0, 240) and white.
    const int x = 15 + menu.width - 5;  // right of every caption
    const Pixel selectedBar = ReadPixel(x, ItemTop(0) + 3);
    const Pixel otherBar = ReadPixel(x, ItemTop(1) + 3);
    EXPECT_LT(selectedBar.r, 10);
    // Blending over black scales each channel by alpha: 240 * 96 / 255 is about 90 for the blue
    // bar, and 255 * 96 / 255 is 96 for the white one.
    EXPECT_NEAR(selectedBar.b, 90, 4);
    EXPECT_NEAR(otherBar.r, 96, 4);
    EXPECT_NEAR(otherBar.b, 96, 4);
}

TEST(MenuPulseTest, BrightnessAndSizeSwingBetweenTheirBounds) {
    MenuPulse p;
    int brightMin = 1000, brightMax = 0, sizeMin = 1000, sizeMax = 0;
    for (int i = 0; i < 500; ++i) {
        p.Step();
        // The first rise takes 21 steps, (254 - 128) / 6. Its first value, 134, lies below the
        // later lower bound of 140 and would spoil the minimum.
        if (i < 30) continue;  // past the first rise from the start values
        brightMin = std::min(brightMin, p.brightness);
        brightMax = std::max(brightMax, p.brightness);
        sizeMin = std::min(sizeMin, p.size);
        sizeMax = std::max(sizeMax, p.size);
    }
    // 128 + 6k first reaches 254; falling from there 6 at a time first reaches 140.
    EXPECT_EQ(brightMax, 254);
    EXPECT_EQ(brightMin, 140);
    EXPECT_EQ(sizeMax, 65);
    EXPECT_EQ(sizeMin, 8);
    MenuPulse q;
    q.Step();
    EXPECT_EQ(q.brightness, 134);
    EXPECT_EQ(q.size, 11);
}

}  // namespace
