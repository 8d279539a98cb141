// ButtonClass: set-up, text-button layout, the mouse click on release (frames
// going on while the button is held) and the hotkey.
#include <gtest/gtest.h>
#include "gui/zux_button.h"
#include "gui/zux_context.h"
#include "platform/file_path.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// Runs ButtonClass through scripted mouse and key input, frame by frame, and reads back its
// clicks, tooltips, layout and pixels. SetUp begins a frame with the pointer far off the buttons.
// The helpers then repeat update, wait, end and begin, so a frame is open whenever a test body
// runs and TearDown ends the last one. Clicks come back as strings with one digit a frame, which
// pins down when a click happens as well as how often. The fake input is shared by all steps of a
// test, so hooks put on it are taken off again.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        input->Move(-100, -100);
        ZUX_BeginFrame();
    }
    void TearDown() override {
        // A skipped SetUp begins no frame, so there is nothing to end here in that case.
        if (ZUX_Context().in2D) {
            input->Move(-100, -100);
            ZUX_EndFrame();
        }
    }
    // One frame's update, as a frame loop does it.
    bool Frame(ButtonClass& b) {
        const bool clicked = b.Update();
        // Emptied after the update so that tips do not pile up over frames. A test that wants to
        // read a tip calls Update itself instead of this helper.
        ZUX_Context().tooltips.clear();
        return clicked;
    }
    // Frames as a screen runs them (update, wait for the tick, end), with the
    // mouse as it stands: one '1' or '0' a frame for clicked or not.
    std::string HeldFrames(ButtonClass& b, int frames) {
        input->HoldThroughWaits();
        std::string clicks;
        for (int frame = 0; frame < frames; ++frame) {
            clicks += Frame(b) ? '1' : '0';
            ZUX_WaitFrame();
            // Ending one frame and beginning the next belongs to each round: the caller must have
            // a frame open, and finds a new one open on return.
            ZUX_EndFrame();
            ZUX_BeginFrame();
        }
        input->onIdlePoll = nullptr;
        EXPECT_FALSE(input->stuckWait) << "a widget waited for the release";
        return clicks;
    }
    // Whole frames as a screen runs them (update, wait for the tick, end); the
    // tap happens during the wait of frame tapFrame. Returns the frames that clicked.
    std::string TapDuringFrames(ButtonClass& b, int frames, int tapFrame,
                                const std::function<void(FakeInput&)>& tap) {
        int frame = 0;
        bool tapped = false;
        // The hook holds references to this function's locals, so it has to be removed before the
        // return; a later wait would otherwise use dead variables.
        input->onIdlePoll = [&](FakeInput& f) {
            // Frames count from 0: with tapFrame 1 the tap comes after the second update, and
            // frame 2 is the first whose update can see it. The flag keeps it to one tap, however
            // often the wait polls.
            if (frame == tapFrame && !tapped) {
                tap(f);
                tapped = true;
            }
        };
        std::string clicks;
        for (; frame < frames; ++frame) {
            clicks += Frame(b) ? '1' : '0';
            ZUX_WaitFrame();
            ZUX_EndFrame();
            ZUX_BeginFrame();
        }
        input->onIdlePoll = nullptr;
        // Without this, an expected "0000" would also pass if the tap had not happened at all.
        EXPECT_TRUE(tapped);
        return clicks;
    }
    ScopedFakeInput input;
};

TEST_F(ButtonTest, HeldFramesGoOnAndTheReleaseOnTheButtonClicksOnce) {
    ButtonClass b;
    ASSERT_TRUE(b.Create("Eyes", "eyes", 100, 100, -1));
    input->Move(110, 110);
    input->Press();
    // Only the difference counts, since the counter may already have moved before this test's
    // frames.
    const int ends = input->frameEnds;
    EXPECT_EQ(HeldFrames(b, 8), "00000000") << "nothing acts while held";
    EXPECT_EQ(input->frameEnds - ends, 8) << "every frame returned";
    EXPECT_TRUE(b.held);
    input->Release();
    EXPECT_EQ(HeldFrames(b, 3), "100") << "one click, in the frame the release is seen";
    EXPECT_FALSE(b.held);
}

TEST_F(ButtonTest, ClickShorterThanAFrameClicksOnce) {
    ButtonClass b;
    ASSERT_TRUE(b.Create("Eyes", "eyes", 100, 100, -1));
    input->Move(110, 110);
    // Down in frame 2 (the tap shows as held for a frame), up in frame 3.
    EXPECT_EQ(TapDuringFrames(b, 5, 1, [](FakeInput& f) { f.Tap(1); }), "00010");
    input->Move(300, 300);
    EXPECT_EQ(TapDuringFrames(b, 4, 1, [](FakeInput& f) { f.Tap(1); }), "0000")
        << "a tap elsewhere clicks nothing";
}

TEST_F(ButtonTest, HotkeyTapShorterThanAFrameFiresOnce) {
    ButtonClass b;
    ASSERT_TRUE(b.Create("Reload Data", "refresh", 100, 100, KEY_F5));
    // Seen down in frame 2, up in frame 3, fired in frame 4 (as for a long press).
    EXPECT_EQ(TapDuringFrames(b, 7, 1, [](FakeInput& f) { f.TapKey(KEY_F5); }), "0000100");
    // The same tap on another key must leave the button alone.
    EXPECT_EQ(TapDuringFrames(b, 5, 1, [](FakeInput& f) { f.TapKey(KEY_F6); }), "00000");
}

TEST_F(ButtonTest, ReleaseOffTheButtonGivesNoClick) {
    ButtonClass b;
    ASSERT_TRUE(b.Create("Eyes", "eyes", 100, 100, -1));
    input->Move(110, 110);
    input->Press();
    EXPECT_EQ(HeldFrames(b, 2), "00");
    // The icon is 32 wide and starts at 100, so 140 lies to the right of the button.
    input->Move(140, 110);  // dragged off, still held
    EXPECT_EQ(HeldFrames(b, 2), "00");
    EXPECT_TRUE(b.held) << "the press stays the button's";
    input->Release();
    EXPECT_EQ(HeldFrames(b, 2), "00");
    input->Move(110, 110);
    EXPECT_EQ(HeldFrames(b, 2), "00") << "back over it after the release: still nothing";
}

TEST_F(ButtonTest, PressElsewhereThenReleaseOnTheButtonClicks) {
    ButtonClass b;
    ASSERT_TRUE(b.Create("Eyes", "eyes", 100, 100, -1));
    input->Move(10, 10);
    input->Press();
    EXPECT_EQ(HeldFrames(b, 2), "00");
    input->Move(120, 120);
    // The mouse has to be over the button, still down, for one update. That update takes the
    // press, so the release after it has a button to belong to.
    EXPECT_EQ(HeldFrames(b, 1), "0") << "the press nobody took is the button's now";
    input->Release();
    EXPECT_EQ(HeldFrames(b, 2), "10");
}

TEST_F(ButtonTest, APressAnotherButtonHoldsNeverClicksThisOne) {
    // The two places do not overlap: 110 is over A only, and 150 is over B only, which starts at
    // 140.
    ButtonClass a, b;
    ASSERT_TRUE(a.Create("A", "eyes", 100, 100, -1));
    ASSERT_TRUE(b.Create("B", "ears", 140, 100, -1));
    input->HoldThroughWaits();
    const auto frame = [&] {
        // A braced list is evaluated from left to right, so A is updated before B, and the first
        // digit is A's and the second is B's.
        std::string clicks = {Frame(a) ? '1' : '0', Frame(b) ? '1' : '0'};
        ZUX_WaitFrame();
        ZUX_EndFrame();
        ZUX_BeginFrame();
        return clicks;
    };
    input->Move(110, 110);
    input->Press();
    EXPECT_EQ(frame(), "00");
    input->Move(150, 110);  // onto B, held
    EXPECT_EQ(frame(), "00");
    input->Release();
    EXPECT_EQ(frame(), "00") << "B never had the press; A was let go off it";
    input->Press();
    EXPECT_EQ(frame(), "00");
    input->Release();
    EXPECT_EQ(frame(), "01") << "a new press is B's";
    EXPECT_FALSE(input->stuckWait);
    input->onIdlePoll = nullptr;
}

TEST_F(ButtonTest, APressWhoseButtonIsNoLongerDrawnIsNobodysUntilLetGo) {
    ButtonClass gone, other;
    ASSERT_TRUE(gone.Create("Gone", "eyes", 100, 100, -1));
    ASSERT_TRUE(other.Create("Other", "ears", 100, 100, -1));  // the same place, on the next screen
    input->Move(110, 110);
    input->Press();
    // This update takes the press. The frames are then stepped by hand because one of them must
    // pass with no button updated at all.
    EXPECT_FALSE(Frame(gone));
    ZUX_EndFrame();
    ZUX_BeginFrame();
    ZUX_EndFrame();  // a frame without the button: the press is lost with it
    ZUX_BeginFrame();
    // The mouse is down over this button, yet it may not take the press as in the test above,
    // because that press once had an owner.
    EXPECT_FALSE(Frame(other));
    EXPECT_FALSE(other.held);
    input->Release();
    EXPECT_FALSE(Frame(other)) << "let go over the other button: no click";
    // A frame boundary between this release and the next press keeps the two presses apart.
    ZUX_EndFrame();
    ZUX_BeginFrame();
    input->Press();
    EXPECT_FALSE(Frame(other));
    input->Release();
    EXPECT_TRUE(Frame(other)) << "the next press is the other button's";
}

TEST_F(ButtonTest, HotkeyHeldAtSetUpIsIgnoredThenEachPressFiresOnceAfterRelease) {
    ButtonClass b;
    ASSERT_TRUE(b.Create("Exit", "exit", 100, 100, KEY_ESC));
    // Per frame: is the key down, and is a click expected.
    struct Step {
        bool down;
        bool click;
    } steps[] = {
        {true, false},  {true, false},  {false, false},  // held since set-up, then released
        {true, false},  {true, false},  {true, false},   // pressed and held
        {false, false}, {false, true},  {false, false},  // the frame after the release fires
        {true, false},  {false, false}, {true, true},    // fires even if pressed again by then
        {true, false},  {false, false}, {false, true},
    };
    // Numbers for the last rows: up in frame 10, the key gives its click in frame 11 although it
    // is down again by then. That second press goes up in frame 13 and clicks in frame 14.
    int frame = 0;
    for (const Step& s : steps) {
        input->keys[KEY_ESC] = s.down;
        // A key is typed in every frame, so an empty queue after a click shows that the click
        // cleared the buffer. Frames without a click must leave it alone.
        input->Type(KEY_ESC, 27);
        const int clears = input->clearKeybufCalls;
        EXPECT_EQ(Frame(b), s.click) << "frame " << frame;
        EXPECT_EQ(input->clearKeybufCalls - clears, s.click ? 1 : 0) << "frame " << frame;
        if (s.click) {
            EXPECT_TRUE(input->queue.empty());
        }
        ++frame;
    }
}

TEST_F(ButtonTest, SecondHotkeyClicksLikeTheFirst) {
    ButtonClass b;
    ASSERT_TRUE(b.Create("OK", "yes", 100, 100, KEY_ENTER));
    b.altHotkey = KEY_ESC;
    // Frame 0 has no key down, so Escape in frame 1 is a new press: up in frame 2, click in frame
    // 3. Enter follows the same course through frames 4, 5 and 6, and F1 in frame 7 gives nothing.
    const struct {
        int down;  // 0 none, else the key held in this frame
        bool click;
    } steps[] = {
        {0, false},       {KEY_ESC, false}, {0, false}, {0, true},
        {KEY_ENTER, false}, {0, false},     {0, true},  {KEY_F1, false}, {0, false},
    };
    int frame = 0;
    for (const auto& s : steps) {
        // Writes all three keys each time, so the key of the frame before is let go and at most
        // one is down.
        for (int code : {KEY_ENTER, KEY_ESC, KEY_F1}) input->keys[code] = code == s.down;
        EXPECT_EQ(Frame(b), s.click) << "frame " << frame++;
    }
    EXPECT_EQ(b.keyName, ZUX_KeyName(KEY_ENTER)) << "the tooltip names the first key";
}

TEST_F(ButtonTest, TooltipShowsCaptionAndKeyName) {
    // A hotkey of -1 means none, and the tip is then the bare caption. The "50%d" case proves that
    // a caption is shown as it is and not read as a format string.
    struct Case {
        const char* caption;
        int hotkey;
        const char* tip;
    } cases[] = {{"Exit", KEY_ESC, "Exit - [Escape]"}, {"Eyes", -1, "Eyes"},
                 {"Reload Data", KEY_F5, "Reload Data - [F5]"}, {"50%d", -1, "50%d"}};
    for (const Case& c : cases) {
        ButtonClass b;
        ASSERT_TRUE(b.Create(c.caption, "exit", 200, 200, c.hotkey));
        EXPECT_EQ(b.keyName, c.hotkey == -1 ? "" : ZUX_KeyName(c.hotkey));
        input->Move(205, 205);
        // Starts from an empty list and calls Update directly, because Frame would throw the tip
        // away before it could be checked.
        ZUX_Context().tooltips.clear();
        b.Update();
        ASSERT_EQ(ZUX_Context().tooltips.size(), 1u);
        EXPECT_EQ(ZUX_Context().tooltips[0].text, c.tip);
        EXPECT_EQ(ZUX_Context().tooltips[0].x, 201 + 20);
        EXPECT_EQ(ZUX_Context().tooltips[0].y, 201 + 52);
        input->Move(100, 100);
        ZUX_Context().tooltips.clear();
        b.Update();
        EXPECT_TRUE(ZUX_Context().tooltips.empty());
    }
}

TEST_F(ButtonTest, TextButtonCentresIconAndCaption) {
    ButtonClass b;
    ASSERT_TRUE(b.Create("Cancel", "cancel", 0, 0, -1));
    const int tw = ZUX_TextWidth(ZUX_StandardFont(), "Cancel");
    const int th = ZUX_TextHeight();
    // With -1 the size follows the content: 3 before the icon, 32 for the icon, 2 between, the
    // caption, and 3 after it make tw + 40. The height leaves room for the icon plus 2 even when
    // the font is small.
    b.MakeTextButton(-1, -1);
    EXPECT_EQ(b.kind, 2);
    EXPECT_EQ(b.width, tw + 40);
    EXPECT_EQ(b.height, std::max(34, th + 2));
    EXPECT_EQ(b.iconX, 3);
    EXPECT_EQ(b.captionX, 37);
    EXPECT_EQ(b.iconY, (b.height - 32) / 2);
    EXPECT_EQ(b.captionY, (b.height - th) / 2);

    b.MakeTextButton(200, 60);
    EXPECT_EQ(b.width, 200);
    EXPECT_EQ(b.height, 60);
    // Icon, gap and caption take 34 + tw together and are centred as one block. Put into the same
    // formula, the automatic width tw + 40 gives the 3 checked above.
    EXPECT_EQ(b.iconX, (200 - tw - 34) / 2);
    EXPECT_EQ(b.iconY, 14);
    // Text buttons show no tooltip.
    input->Move(10, 10);
    b.Update();
    EXPECT_TRUE(ZUX_Context().tooltips.empty());
}

TEST_F(ButtonTest, SeparatorIsInert) {
    ButtonClass b;
    // The icon name alone makes this a separator; the caption and hotkey passed with it are
    // dropped.
    ASSERT_TRUE(b.Create("ignored", "seperator", 50, 50, KEY_A));
    EXPECT_EQ(b.kind, 1);
    EXPECT_EQ(b.width, 6);
    EXPECT_EQ(b.height, 32);
    EXPECT_TRUE(b.caption.empty());
    EXPECT_TRUE(b.keyName.empty());
    input->Move(52, 60);
    input->Press();
    for (int frame = 0; frame < 4; ++frame) {
        input->keys[KEY_A] = frame % 2 == 0;
        EXPECT_FALSE(Frame(b));
        EXPECT_TRUE(ZUX_Context().tooltips.empty());
    }
    // Frame does not wait by itself, so a poll counted here could only come from inside the
    // button's update.
    EXPECT_EQ(input->polls, 0) << "no click wait";
}

TEST_F(ButtonTest, UnknownOrNoIconShowsThePlaceholder) {
    ButtonClass a, b;
    // An unknown name or a null one is no failure: Create still succeeds and the button takes its
    // size from the placeholder.
    ASSERT_TRUE(a.Create("A", "no such icon", 0, 0, -1));
    ASSERT_TRUE(b.Create("B", nullptr, 0, 0, -1));
    EXPECT_EQ(a.icon.texture, ZUX_GetDefaultIcon().texture);
    EXPECT_EQ(b.icon.texture, ZUX_GetDefaultIcon().texture);
    EXPECT_EQ(a.kind, 0);
    EXPECT_EQ(a.width, 32);
}

TEST_F(ButtonTest, SeparatorWithoutIconFailsAndLogsTheError) {
    const std::filesystem::path old = std::filesystem::current_path();
    ASSERT_EQ(chdir(MakeTempDir().c_str()), 0);
    ButtonClass b;
    const bool ok = ZUX_CreateButtonEx(b, "x", ZUX_GetDefaultIcon(), 0, 0, -1, true);
    // The results are gathered first and tested after the flag and the directory are put back. A
    // failing assertion in between would leave both changed for the tests that follow.
    std::string log;
    const bool logged = ReadWholeFile(ZUX_ERROR_LOG, log);
    const bool flagged = ZUX_Context().errorLogged;
    ZUX_Context().errorLogged = false;  // no notice at shutdown
    std::filesystem::current_path(old);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(flagged);
    ASSERT_TRUE(logged);
    EXPECT_NE(log.find(">ZUX_CreateButtonEx: Seperator buttons must have an icon\n"),
              std::string::npos);
}

TEST_F(ButtonTest, FaceIsDrawnAndShiftsWhenHovered) {
    ButtonClass b;
    ASSERT_TRUE(b.Create("T", "no such icon", 300, 300, -1));
    // The icon starts (60 - tw - 34) / 2 from the left, so with a caption 8 wide it begins at 309.
    // Pixel 305 therefore shows the face and not the white placeholder.
    b.MakeTextButton(60, 40);
    glClear(GL_COLOR_BUFFER_BIT);
    b.Update();
    EXPECT_EQ(ReadPixel(305, 305), (Pixel{147, 147, 147}));
    EXPECT_EQ(ReadPixel(300, 320), (Pixel{147, 147, 147}));
    input->Move(310, 310);
    // Cleared again because the edge is blended: over the old face it would come out near (107 +
    // 147) / 2 = 127, not near 53.
    glClear(GL_COLOR_BUFFER_BIT);
    b.Update();
    EXPECT_EQ(ReadPixel(305, 305), (Pixel{55, 55, 255}));
    // Column 300 is now the half-transparent dark edge of the sunken look.
    EXPECT_NEAR(ReadPixel(300, 320).r, 107 / 2, 2);
}

}  // namespace
