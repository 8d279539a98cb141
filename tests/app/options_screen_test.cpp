// The Options screen through the input seam: every row by its keys and by
// the mouse, OK applying and writing every value, Cancel changing nothing,
// the name taking typing only on its row, the volume's sample as the slider
// moves (not one a frame), and what cannot change now told for the next start.
#include <gtest/gtest.h>  // before the toolkit: X11 defines None
#include "app/options_screen.h"
#include "app/settings.h"
#include "game/game_data.h"
#include "gui/zux.h"
#include "gui/zux_context.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include "support/panel_pixels.h"
#include <allegro.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Input by frames: what happens when the screen has ended so many frames.
class FrameScript {
public:
    // Actions of one frame run in the order they were added.
    void At(int frame, std::function<void(FakeInput&)> action) { actions_[frame].push_back(std::move(action)); }
    // Typed (queued) in that frame.
    void Type(int frame, int scancode, int ascii = 0) {
        // Copies are captured: the action runs long after this call has returned.
        At(frame, [=](FakeInput& in) { in.Type(scancode, ascii); });
    }
    // Held down in that frame and let go two frames later: a button's hotkey.
    void Hold(int frame, int key) {
        At(frame, [=](FakeInput& in) { in.KeyDown(key); });
        // The release comes in a later frame so that the screen sees the key down before it sees
        // it up: Hold(7, key) presses in frame 7 and lets go in frame 9.
        At(frame + 2, [=](FakeInput& in) { in.KeyUp(key); });
    }
    // Frames count from the moment of this call, whatever the input had counted before. The
    // callback keeps a pointer to this script, so the script must live as long as the input may
    // poll.
    void Install(FakeInput& input) {
        const int start = input.frameEnds;
        input.onIdlePoll = [this, start](FakeInput& in) {
            const int frame = in.frameEnds - start;
            // The map is ordered by frame, so its first entry is the earliest due. "<=" also
            // catches a frame in which no poll came. Each entry is erased once run, as a frame can
            // poll many times and would otherwise repeat its keys.
            for (auto it = actions_.begin(); it != actions_.end() && it->first <= frame;) {
                for (auto& action : it->second) action(in);
                it = actions_.erase(it);
            }
            // A script that closes nothing would leave the screen's loop running for good. A
            // failed check can't break out of that loop, so the process is ended after the
            // message. The longest script here needs fewer than 100 frames.
            if (frame > 2000) {
                ADD_FAILURE() << "the screen never closed";
                std::abort();
            }
        };
    }

private:
    std::map<int, std::vector<std::function<void(FakeInput&)>>> actions_;
};

// Runs the real screen on settings of its own, with hooks that only note what they were asked. A
// test fills the script, calls Run, then looks at the settings, the written file, the notes and
// the log.
class OptionsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        ASSERT_EQ(SCREEN_W, 640);
        ASSERT_TRUE(ZUX_Windowed());
        settings.fileName = MakeTempDir() + "/Gimbly3D.ini";
        // The same mode as the screen that is open, so a reopen is asked for only when a test
        // changes the mode.
        settings.width = 640;
        settings.height = 480;
        settings.window = true;
        settings.playerName = "Sam";
        settings.soundEnabled = true;
        settings.soundVolume = 192;
        settings.interfaceScale = 0;
        // The game's volume is global and outlives a test. It starts equal to the setting, so a
        // change left behind by Cancel would show.
        gGame.sound.volume = 192;
        hooks.sizes = {{640, 480}, {800, 600}, {1024, 768}};
        // 1000 x 700 is in this list and not in the full screen one; the tests of the mouse and of
        // full screen rely on that difference.
        hooks.windowSizes = {{640, 480}, {800, 600}, {1000, 700}, {1024, 768}};
        hooks.desktop = {1024, 768};
        // The mode is noted and the real screen stays 640 x 480. The reason is filled in even on
        // success; the result alone tells which it was. The flag is read when the hook is called,
        // so a test can still change it after SetUp.
        hooks.reopenScreen = [this](const VideoMode& mode, std::string& why) {
            reopened.push_back(mode);
            why = "refused";
            return reopenWorks;
        };
        hooks.switchSound = [this](bool on, std::string& why) {
            switched.push_back(on);
            why = "no card";
            return soundWorks;
        };
        hooks.playVolume = [this](int volume) { played.push_back(volume); };
        // Outside the screen, so the pointer rests on no row while keys are typed.
        input->Move(-100, -100);
        ZUX_GetLog().lines.clear();
    }
    void TearDown() override {
        // OK applies the interface size to the whole toolkit, so the next test needs it put back.
        ZUX_SetInterfaceScale(1);
        ZUX_GetLog().lines.clear();
    }
    // Returns true when the screen was left by OK and false by Cancel. Frame numbers in the script
    // count from here.
    bool Run() {
        script.Install(input.fake);
        return RunOptionsScreen(settings, hooks);
    }
    // A file that doesn't exist gives an empty text, which is how the Cancel test sees that
    // nothing was written.
    std::string FileText() const {
        std::ifstream file(settings.fileName);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    bool Logged(const std::string& part) const {
        for (const LogLine& line : ZUX_GetLog().lines)
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
    // The middle of a row's value, or its left end ("<").
    void Click(FrameScript& s, int frame, int x, int y) {
        // A click takes three frames: pressed, let go, moved away. Clicks in one script therefore
        // start at least three frames apart.
        s.At(frame, [=](FakeInput& in) {
            in.Move(x, y);
            in.Press();
        });
        s.At(frame + 1, [](FakeInput& in) { in.Release(); });
        s.At(frame + 2, [](FakeInput& in) { in.Move(-100, -100); });
    }

    Settings settings;
    OptionsHooks hooks;
    std::vector<VideoMode> reopened;
    std::vector<bool> switched;
    std::vector<int> played;
    bool reopenWorks = true;
    bool soundWorks = true;
    // Declared before the input, so it is destroyed after it: the input's callback points into the
    // script.
    FrameScript script;
    ScopedFakeInput input;
};

// One key goes in each frame, and the row reached depends on every Down before it, so a row added
// to the screen shifts all that follows.
TEST_F(OptionsScreenTest, EveryRowByItsKeysAndOKAppliesAndWritesThemAll) {
    int f = 3;
    script.Type(f++, KEY_X, 'x');          // the name's row is current at first: "Samx"
    script.Type(f++, KEY_DOWN);            // Screen
    script.Type(f++, KEY_RIGHT);           // Full screen
    script.Type(f++, KEY_DOWN);            // Resolution
    script.Type(f++, KEY_RIGHT);           // 800 x 600
    script.Type(f++, KEY_DOWN);            // Sound
    script.Type(f++, KEY_LEFT);            // Off
    script.Type(f++, KEY_DOWN);            // Volume
    for (int i = 0; i < 3; ++i) script.Type(f++, KEY_LEFT);  // 192 - 3 x 16
    script.Type(f++, KEY_DOWN);            // Interface size
    // From 0 the first step gives 1 and the second gives 2.
    script.Type(f++, KEY_RIGHT);
    script.Type(f++, KEY_RIGHT);           // 2x
    script.Type(f++, KEY_DOWN);            // stays on the last row
    script.Hold(f + 2, KEY_ENTER);         // OK
    EXPECT_TRUE(Run());

    EXPECT_EQ(settings.playerName, "Samx");
    EXPECT_FALSE(settings.window);
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
    EXPECT_FALSE(settings.soundEnabled);
    EXPECT_EQ(settings.soundVolume, 144);
    EXPECT_EQ(settings.interfaceScale, 2);
    const std::string file = FileText();
    for (const char* line : {"PlayerName = Samx", "window = 0", "width = 800", "height = 600", "enabled = 0",
                             "SoundVolume = 144", "InterfaceScale = 2"})
        EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;
    // Applied at once: the sound, its volume, the screen in its new mode.
    EXPECT_EQ(switched, std::vector<bool>{false});
    EXPECT_EQ(gGame.sound.volume, 144);
    ASSERT_EQ(reopened.size(), 1u);
    EXPECT_EQ(reopened[0].width, 800);
    EXPECT_EQ(reopened[0].height, 600);
    EXPECT_FALSE(reopened[0].window);
    // The Sound row was set to Off before the volume was stepped.
    EXPECT_TRUE(played.empty()) << "no sample with the sound switched off";
    // 2x does not fit 640 x 480 (the fake reopen left the screen as it was): 1x.
    EXPECT_EQ(ZUX_InterfaceScale(), 1);
}

TEST_F(OptionsScreenTest, CancelLeavesEverythingAsItWas) {
    int f = 3;
    script.Type(f++, KEY_X, 'x');
    // Row 0 is the name, changed by the typed x; the loop goes on from row 1 and steps each of the
    // others once.
    for (int row = 1; row < kOptionsRows; ++row) {
        script.Type(f++, KEY_DOWN);
        script.Type(f++, KEY_RIGHT);
    }
    script.Hold(f + 2, KEY_ESC);
    // Copied before the run, since the screen is given the settings themselves to change.
    const Settings before = settings;
    EXPECT_FALSE(Run());
    EXPECT_EQ(settings.playerName, before.playerName);
    EXPECT_EQ(settings.window, before.window);
    EXPECT_EQ(settings.width, before.width);
    EXPECT_EQ(settings.soundVolume, before.soundVolume);
    EXPECT_EQ(settings.interfaceScale, before.interfaceScale);
    EXPECT_EQ(FileText(), "") << "nothing written";
    EXPECT_TRUE(reopened.empty());
    EXPECT_TRUE(switched.empty());
    EXPECT_EQ(gGame.sound.volume, 192);
    EXPECT_EQ(ZUX_InterfaceScale(), 1);
}

TEST_F(OptionsScreenTest, OKWithNothingChangedKeepsTheScreenAndWritesTheFile) {
    script.Hold(3, KEY_ENTER);
    EXPECT_TRUE(Run());
    EXPECT_TRUE(reopened.empty()) << "the same mode is not opened again";
    // The sound is switched on OK even when its value is the same, unlike the screen.
    EXPECT_EQ(switched, std::vector<bool>{true});
    EXPECT_NE(FileText().find("InterfaceScale = 0"), std::string::npos);
    // The line's end is part of the search, so a longer name such as "Samx" would not pass.
    EXPECT_NE(FileText().find("PlayerName = Sam\n"), std::string::npos);
}

TEST_F(OptionsScreenTest, TheNameTakesTypingOnlyOnItsRow) {
    int f = 3;
    script.Type(f++, KEY_BACKSPACE, 8);   // "Sa"
    // Typing still goes on at the end after this. Had Left moved the insertion point before the
    // "a", the m would give "Sma" and the final name would be "Smaz".
    script.Type(f++, KEY_LEFT);           // the box's, not a value's
    script.Type(f++, KEY_M, 'm');         // "Sam"
    script.Type(f++, KEY_DOWN);           // Screen: letters are nobody's now
    // Were this letter kept, the name would end as "Samqz".
    script.Type(f++, KEY_Q, 'q');
    script.Type(f++, KEY_UP);             // the name again
    script.Type(f++, KEY_Z, 'z');         // "Samz"
    script.Hold(f + 2, KEY_ENTER);
    EXPECT_TRUE(Run());
    EXPECT_EQ(settings.playerName, "Samz");
    EXPECT_TRUE(reopened.empty()) << "Left on the name's row changed no screen";
}

TEST_F(OptionsScreenTest, TheMouseStepsTheValuesAndMakesARowCurrent) {
    // Worked out before the run, at the same screen size and scale, so the points clicked are
    // those the screen uses.
    const OptionsLayout layout = LayOutOptions();
    EXPECT_GE(layout.x, 0);
    EXPECT_LE(layout.x + layout.width, ZUX_ScreenWidth() - 1);
    const auto middle = [&](int row) { return layout.RowY(row) + layout.rowHeight / 2; };
    // Four pixels inside either end of the value: the right end steps forward, the left end back.
    const int right = layout.valueX + layout.valueWidth - 4, left = layout.valueX + 4;
    Click(script, 3, right, middle(RowResolution));      // 800 x 600 (windows offer 1000 x 700 next)
    Click(script, 7, right, middle(RowResolution));      // 1000 x 700
    Click(script, 11, left, middle(RowResolution));      // back to 800 x 600
    Click(script, 15, right, middle(RowInterfaceSize));  // 1x
    Click(script, 19, layout.x + 20, middle(RowVolume)); // the label: the row becomes current
    // The last click ends in frame 21, so the key finds the Volume row current and no button held.
    script.Type(24, KEY_RIGHT);                          // 192 + 16
    script.Hold(27, KEY_ENTER);
    EXPECT_TRUE(Run());
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
    EXPECT_TRUE(settings.window);
    EXPECT_EQ(settings.interfaceScale, 1);
    EXPECT_EQ(settings.soundVolume, 208);
    // Three sizes were passed through, yet only the one standing at OK is opened.
    ASSERT_EQ(reopened.size(), 1u);
    EXPECT_TRUE(reopened[0].window);
}

TEST_F(OptionsScreenTest, FullScreenOffersTheDisplaysSizesOnly) {
    int f = 3;
    script.Type(f++, KEY_DOWN);
    script.Type(f++, KEY_DOWN);       // Resolution, in a window
    script.Type(f++, KEY_RIGHT);
    script.Type(f++, KEY_RIGHT);      // 1000 x 700: a window's size only
    script.Type(f++, KEY_UP);
    // 1024 x 768 is larger than 1000 x 700, so the choice falls to 800 x 600.
    script.Type(f++, KEY_RIGHT);      // Full screen: the largest offered below it
    script.Hold(f + 2, KEY_ENTER);
    EXPECT_TRUE(Run());
    ASSERT_EQ(reopened.size(), 1u);
    EXPECT_FALSE(reopened[0].window);
    EXPECT_EQ(reopened[0].width, 800);
    EXPECT_EQ(reopened[0].height, 600);
}

TEST_F(OptionsScreenTest, DraggingTheVolumePlaysItsSampleNowAndThenAndLastWhereItStops) {
    const OptionsLayout layout = LayOutOptions();
    const int y = layout.RowY(RowVolume) + layout.rowHeight / 2;
    const int x0 = layout.valueX + 10;
    constexpr int kFrames = 40;
    script.At(3, [=](FakeInput& in) {
        in.Move(x0 + 200, y);
        in.Press();
    });
    // Five pixels to the left in each frame: from x0 + 200 down to x0 at k = 40, so the volume can
    // only fall.
    for (int k = 1; k <= kFrames; ++k) script.At(3 + k, [=](FakeInput& in) { in.Move(x0 + 200 - 5 * k, y); });
    // Let go in frame 44 with the pointer still on the slider; it moves away two frames later, so
    // the end position is x0.
    script.At(4 + kFrames, [](FakeInput& in) { in.Release(); });
    script.At(6 + kFrames, [](FakeInput& in) { in.Move(-100, -100); });
    script.Hold(20 + kFrames, KEY_ENTER);
    EXPECT_TRUE(Run());
    EXPECT_LT(settings.soundVolume, 192);
    ASSERT_FALSE(played.empty());
    EXPECT_GE(played.size(), 2u) << "heard while it moves";
    // 40 frames allow at most 13 samples.
    EXPECT_LE(played.size(), static_cast<size_t>(kFrames / 3)) << "not a sample a frame";
    EXPECT_EQ(played.back(), settings.soundVolume) << "the last position is heard";
}

TEST_F(OptionsScreenTest, WhatCannotChangeNowIsToldToTakeEffectAtTheNextStart) {
    reopenWorks = false;
    soundWorks = false;
    // Starts off, so that Right on the Sound row asks for a switch on, which the hook then
    // refuses.
    settings.soundEnabled = false;
    int f = 3;
    script.Type(f++, KEY_DOWN);
    script.Type(f++, KEY_RIGHT);   // Full screen
    script.Type(f++, KEY_DOWN);
    script.Type(f++, KEY_DOWN);
    script.Type(f++, KEY_RIGHT);   // Sound on
    script.Hold(f + 2, KEY_ENTER); // OK
    // The message box runs on the same script. The first Enter is down in frame 10 and up in 12;
    // this one is down in 16, a press of its own for the box.
    script.Hold(f + 8, KEY_ENTER); // and the message box's OK
    // Still true: a refused screen or sound doesn't undo OK, and the new values are kept and
    // written.
    EXPECT_TRUE(Run());
    EXPECT_FALSE(settings.window) << "written for the next start";
    EXPECT_TRUE(settings.soundEnabled);
    EXPECT_NE(FileText().find("window = 0"), std::string::npos);
    EXPECT_TRUE(Logged("Unable to open a full screen of 640 x 480 now (refused): it takes effect at the next start"));
    EXPECT_TRUE(Logged("Sound cannot start now (no card): it takes effect at the next start"));
}

TEST_F(OptionsScreenTest, WithoutAReopenTheScreenChangesAtTheNextStart) {
    // With no hook there is nothing to try and no reason to give, so the message differs from that
    // of a refused reopen.
    hooks.reopenScreen = nullptr;
    script.Type(3, KEY_DOWN);
    script.Type(4, KEY_RIGHT);
    script.Hold(7, KEY_ENTER);
    script.Hold(13, KEY_ENTER);
    EXPECT_TRUE(Run());
    EXPECT_TRUE(Logged("The screen changes to a full screen of 640 x 480 at the next start"));
}

TEST_F(OptionsScreenTest, ThePanelLiesWholeOnA640x480Screen) {
    PanelPixels panel;
    script.At(3, [&](FakeInput& in) {
        // True only at the first poll after a frame's end, when the frame just drawn can be read.
        // The action runs once, so at a later poll nothing would be read and the test would fail
        // below.
        if (in.pollsAtFrameEnd + 1 == in.polls) panel = FindPanelPixels();
    });
    script.Hold(5, KEY_ESC);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(panel.found) << panel.why;
    const OptionsLayout layout = LayOutOptions();
    EXPECT_EQ(panel.left, layout.x);
    EXPECT_EQ(panel.top, layout.y);
    // The right and bottom edges are the last pixels of the panel, not one past them, so they must
    // be less than the screen's size.
    EXPECT_EQ(panel.right, layout.x + layout.width);
    EXPECT_EQ(panel.bottom, layout.y + layout.height);
    EXPECT_GE(panel.left, 0);
    EXPECT_GE(panel.top, 0);
    EXPECT_LT(panel.right, SCREEN_W);
    EXPECT_LT(panel.bottom, SCREEN_H);
}

}  // namespace
