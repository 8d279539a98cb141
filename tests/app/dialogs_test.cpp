// The host and join dialogs, driven by keys only, and their panel geometry;
// the connecting screen's spinning picture.
#include <gtest/gtest.h>  // before the toolkit: X11 defines None
#include "app/dialogs.h"
#include "app/settings.h"
#include "game/game_data.h"
#include "gui/zux.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

// A timeline in busy-wait turns (a frame spins a couple of dozen of them).
struct Timeline {
    std::map<int, std::function<void(FakeInput&)>> at;
    void Install(FakeInput& f) {
        f.onIdlePoll = [this](FakeInput& in) {
            auto it = at.find(in.polls);
            if (it != at.end()) it->second(in);
            if (in.polls > 3000000) {
                ADD_FAILURE() << "the dialog never closed";
                std::abort();
            }
        };
    }
    // Types a character, then holds and releases a key, from turn t on.
    void TypeThenTap(int t, int scancode, int ascii, int key) {
        at[t] = [=](FakeInput& in) { in.Type(scancode, ascii); };
        at[t + 200] = [=](FakeInput& in) { in.KeyDown(key); };
        at[t + 400] = [=](FakeInput& in) { in.KeyUp(key); };
    }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        ZUX_ResetFocus();
        saved = gSettings;
        gSettings.playerName = "Sam";
        gSettings.localServerPort = "8030";
        gSettings.remoteServerAddress = "10.0.0.2";
        gSettings.remoteServerPort = "8030";
        input->Move(0, 0);
    }
    void TearDown() override { gSettings = saved; }
    void Run(Timeline& t) { t.Install(input.fake); }
    Settings saved;
    ScopedFakeInput input;
};

TEST_F(DialogTest, EnterConfirmsTheHostDialogWithTheEditedName) {
    Timeline t;
    t.TypeThenTap(100, KEY_Y, 'y', KEY_ENTER);
    Run(t);
    EXPECT_TRUE(ShowHostDialog());
    EXPECT_EQ(gSettings.playerName, "Samy");
    EXPECT_EQ(gSettings.localServerPort, "8030");
}

TEST_F(DialogTest, EscapeCancelsAndKeepsTheOldSettings) {
    for (bool host : {true, false}) {
        ZUX_ResetFocus();
        input->polls = 0;
        Timeline t;
        t.TypeThenTap(100, KEY_Y, 'y', KEY_ESC);
        Run(t);
        EXPECT_FALSE(host ? ShowHostDialog() : ShowJoinDialog());
        EXPECT_EQ(gSettings.playerName, "Sam") << (host ? "host" : "join");
        EXPECT_EQ(gSettings.remoteServerAddress, "10.0.0.2");
    }
}

TEST_F(DialogTest, TabMovesToTheAddressAndTheJoinDialogWritesIt) {
    Timeline t;
    t.at[100] = [](FakeInput& in) { in.Type(KEY_TAB, 9); };
    t.TypeThenTap(200, KEY_9, '9', KEY_ENTER);
    Run(t);
    EXPECT_TRUE(ShowJoinDialog());
    EXPECT_EQ(gSettings.playerName, "Sam");
    EXPECT_EQ(gSettings.remoteServerAddress, "10.0.0.29");
    EXPECT_EQ(gSettings.remoteServerPort, "8030");
}

TEST_F(DialogTest, ConfirmedHostNameStartsTheNextJoinDialog) {
    Timeline host;
    host.TypeThenTap(100, KEY_Y, 'y', KEY_ENTER);
    Run(host);
    ASSERT_TRUE(ShowHostDialog());
    ZUX_ResetFocus();
    input->polls = 0;
    Timeline join;
    join.TypeThenTap(100, KEY_Z, 'z', KEY_ENTER);
    Run(join);
    EXPECT_TRUE(ShowJoinDialog());
    EXPECT_EQ(gSettings.playerName, "Samyz");
}

// Each dialog with a port that is no port: Enter brings up a message box (the
// panel's middle changes), Enter closes it, the dialog stays open and Escape
// then cancels it, leaving the settings as they were.
TEST_F(DialogTest, PortThatIsNoPortIsRefusedAndTheDialogStaysOpen) {
    for (const char* bad : {"abc", "0", "65536", "80a", "", "-5", "8 030"}) {
        for (bool host : {true, false}) {
            ZUX_ResetFocus();
            input->polls = 0;
            gSettings.localServerPort = bad;
            gSettings.remoteServerPort = bad;
            Pixel before{}, during{};
            Timeline t;
            t.at[100] = [&](FakeInput&) { before = ReadPixel(SCREEN_W / 2, SCREEN_H / 2 - 20); };
            t.at[150] = [](FakeInput& in) { in.KeyDown(KEY_ENTER); };
            t.at[350] = [](FakeInput& in) { in.KeyUp(KEY_ENTER); };
            t.at[600] = [&](FakeInput&) { during = ReadPixel(SCREEN_W / 2, SCREEN_H / 2 - 20); };
            t.at[650] = [](FakeInput& in) { in.KeyDown(KEY_ENTER); };
            t.at[850] = [](FakeInput& in) { in.KeyUp(KEY_ENTER); };
            t.at[1100] = [](FakeInput& in) { in.KeyDown(KEY_ESC); };
            t.at[1300] = [](FakeInput& in) { in.KeyUp(KEY_ESC); };
            Run(t);
            EXPECT_FALSE(host ? ShowHostDialog() : ShowJoinDialog()) << bad << (host ? " host" : " join");
            EXPECT_FALSE(before == during) << "a message box over the panel: " << bad;
            EXPECT_EQ(host ? gSettings.localServerPort : gSettings.remoteServerPort, bad);
        }
    }
}

TEST_F(DialogTest, PortsAreKeptAsTyped) {
    for (const char* good : {"1", "65535", " 8031 "}) {
        for (bool host : {true, false}) {
            ZUX_ResetFocus();
            input->polls = 0;
            gSettings.localServerPort = good;
            gSettings.remoteServerPort = good;
            Timeline t;
            t.TypeThenTap(100, KEY_Y, 'y', KEY_ENTER);
            Run(t);
            EXPECT_TRUE(host ? ShowHostDialog() : ShowJoinDialog()) << good;
            EXPECT_EQ(host ? gSettings.localServerPort : gSettings.remoteServerPort, good);
        }
    }
}

TEST_F(DialogTest, PanelAndButtonsOnA640x480Screen) {
    ASSERT_EQ(SCREEN_W, 640);
    ASSERT_EQ(SCREEN_H, 480);
    Pixel title{}, outside{}, buttonEdge{}, pastButton{}, panelBelow{};
    Timeline t;
    // Read the back buffer while a frame waits for its tick.
    t.at[150] = [&](FakeInput&) {
        title = ReadPixel(25, 43);
        outside = ReadPixel(19, 43);
        buttonEdge = ReadPixel(610, 420);  // Cancel's right edge, x0 + 590
        pastButton = ReadPixel(612, 420);
        panelBelow = ReadPixel(600, 435);  // between the buttons and the panel's bottom
    };
    t.at[200] = [](FakeInput& in) { in.KeyDown(KEY_ESC); };
    t.at[400] = [](FakeInput& in) { in.KeyUp(KEY_ESC); };
    Run(t);
    EXPECT_FALSE(ShowHostDialog());
    EXPECT_EQ(title, (Pixel{3, 3, 255})) << "title bar fill inside (20, 40)";
    EXPECT_FALSE(outside == (Pixel{3, 3, 255}));
    // A raised text button: dark edge (107) at alpha 204 over the face (147).
    EXPECT_NEAR(buttonEdge.r, 115, 4);
    EXPECT_EQ(pastButton, (Pixel{147, 147, 147}));
    EXPECT_EQ(panelBelow, (Pixel{147, 147, 147}));
}

TEST_F(DialogTest, ConnectingScreenShowsItsPhaseTexts) {
    // Without a connecting picture loaded the screen still draws its texts.
    for (int phase : {1, 2}) {
        Pixel text{};
        int frame = 0;
        input->onIdlePoll = [&](FakeInput&) {
            if (frame++ == 0) {
                int white = 0;
                for (int x = 10; x < 200; ++x)
                    for (int y = 10; y < 10 + ZUX_TextHeight(); ++y)
                        if (ReadPixel(x, y) == Pixel{255, 255, 255}) ++white;
                text.r = white;
            }
        };
        DrawConnectingScreen(phase, 0);
        EXPECT_GT(text.r, 20) << "phase " << phase;
    }
}

}  // namespace
