// The front end's game starts: roster, mode and IDs for each kind of game,
// the menus driven by keys and by the mouse (frames going on while it is
// held), Options between Multiplayer and Help, and Help without a readme.
#include <gtest/gtest.h>  // before the toolkit: X11 defines None
#include "app/main_menu.h"
#include "app/options_screen.h"
#include "app/settings.h"
#include "game/game_data.h"
#include "gui/zux.h"
#include "platform/quit_request.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What the fake editor saw of the game each time it ran.
struct EditorVisit {
    GameMode mode;
    size_t rosterSize;
    int localPlayerIndex;
    std::string name;
    int id;
};

std::vector<EditorVisit> gVisits;
std::vector<std::string> gCalls;
bool gDialogAnswer = true;
bool gNetAnswer = true;

void FakeEditor(GameData& game) {
    const PlayerInfo* local = game.LocalPlayer();
    ASSERT_NE(local, nullptr);
    gVisits.push_back({game.mode, game.roster.size(), game.localPlayerIndex, local->name, local->id});
    gCalls.push_back("editor");
    // Leaving the editor empties the roster and ends the mode.
    game.roster.clear();
    game.mode = ModeNone;
}
bool FakeHostDialog() { gCalls.push_back("host dialog"); return gDialogAnswer; }
bool FakeJoinDialog() { gCalls.push_back("join dialog"); return gDialogAnswer; }
bool FakeStartServer() { gCalls.push_back("start server"); return gNetAnswer; }
bool FakeConnect() { gCalls.push_back("connect"); return gNetAnswer; }
void FakeShutdown() { gCalls.push_back("shutdown"); }

const FrontEndHooks kFakes{FakeEditor, FakeHostDialog, FakeJoinDialog,
                           FakeStartServer, FakeConnect, FakeShutdown};

class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        gVisits.clear();
        gCalls.clear();
        gDialogAnswer = gNetAnswer = true;
        gGame.roster.clear();
        gGame.mode = ModeNone;
        gGame.nextPlayerId = 5;
        gGame.localPlayerIndex = 0;
        gSettings.playerName = "Robin";
    }
};

TEST_F(GameStartTest, TwoSinglePlayerGamesGetConsecutiveIds) {
    StartSinglePlayerGame(kFakes);
    StartSinglePlayerGame(kFakes);
    ASSERT_EQ(gVisits.size(), 2u);
    for (const EditorVisit& v : gVisits) {
        EXPECT_EQ(v.mode, ModeSingle);
        EXPECT_EQ(v.rosterSize, 1u);
        EXPECT_EQ(v.localPlayerIndex, 0);
        EXPECT_EQ(v.name, "Player") << "not the settings' name";
    }
    EXPECT_EQ(gVisits[0].id, 5);
    EXPECT_EQ(gVisits[1].id, 6);
    EXPECT_EQ(gGame.nextPlayerId, 7);
}

TEST_F(GameStartTest, SinglePlayerCutsALongerRosterToOne) {
    gGame.roster.resize(3);
    gGame.localPlayerIndex = 2;
    StartSinglePlayerGame(kFakes);
    ASSERT_EQ(gVisits.size(), 1u);
    EXPECT_EQ(gVisits[0].rosterSize, 1u);
    EXPECT_EQ(gVisits[0].localPlayerIndex, 0);
}

TEST_F(GameStartTest, CancelledHostDialogChangesNothing) {
    gDialogAnswer = false;
    gGame.roster.resize(2);
    gGame.roster[1].name = "kept";
    HostGame(kFakes);
    EXPECT_EQ(gCalls, std::vector<std::string>{"host dialog"});
    EXPECT_EQ(gGame.mode, ModeNone);
    ASSERT_EQ(gGame.roster.size(), 2u);
    EXPECT_EQ(gGame.roster[1].name, "kept");
    EXPECT_EQ(gGame.nextPlayerId, 5);
}

TEST_F(GameStartTest, HostThatCannotStartTheServerStaysInTheMenu) {
    gNetAnswer = false;
    HostGame(kFakes);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"host dialog", "start server"}));
    EXPECT_EQ(gGame.mode, ModeNone);
    EXPECT_TRUE(gGame.roster.empty());
}

TEST_F(GameStartTest, HostRunsTheEditorWithTheSettingsNameThenShutsDown) {
    HostGame(kFakes);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"host dialog", "start server", "editor", "shutdown"}));
    ASSERT_EQ(gVisits.size(), 1u);
    EXPECT_EQ(gVisits[0].mode, ModeServer);
    EXPECT_EQ(gVisits[0].name, "Robin");
    EXPECT_EQ(gVisits[0].id, 5);
    EXPECT_EQ(gGame.nextPlayerId, 6);
}

TEST_F(GameStartTest, JoinGivesNoIdAndRunsTheEditorOnlyWhenConnected) {
    JoinGame(kFakes);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"join dialog", "connect", "editor", "shutdown"}));
    ASSERT_EQ(gVisits.size(), 1u);
    EXPECT_EQ(gVisits[0].mode, ModeClient);
    EXPECT_EQ(gVisits[0].name, "Robin");
    EXPECT_EQ(gGame.nextPlayerId, 5);
}

TEST_F(GameStartTest, FailedJoinLeavesTheAttemptAndNewGameStillWorks) {
    gNetAnswer = false;
    JoinGame(kFakes);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"join dialog", "connect"}));
    EXPECT_EQ(gGame.mode, ModeClient);
    EXPECT_EQ(gGame.roster.size(), 1u);
    StartSinglePlayerGame(kFakes);
    ASSERT_EQ(gVisits.size(), 1u);
    EXPECT_EQ(gVisits[0].mode, ModeSingle);
    EXPECT_EQ(gVisits[0].rosterSize, 1u);
    EXPECT_EQ(gVisits[0].name, "Player");
    EXPECT_EQ(gVisits[0].id, 5);
}

TEST_F(GameStartTest, CancelledJoinDialogChangesNothing) {
    gDialogAnswer = false;
    JoinGame(kFakes);
    EXPECT_EQ(gCalls, std::vector<std::string>{"join dialog"});
    EXPECT_EQ(gGame.mode, ModeNone);
    EXPECT_TRUE(gGame.roster.empty());
}

// The screens themselves, driven through the input seam.
class MainMenuScreenTest : public GameStartTest {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        GameStartTest::SetUp();
        input->Move(SCREEN_W - 1, SCREEN_H - 60);  // over no item
        input->onIdlePoll = [](FakeInput& f) {
            // A script that runs out leaves a screen waiting: end it, failed.
            if (f.polls > 3000000 || f.frameEnds > 5000) {
                ADD_FAILURE() << "the menu never ended";
                std::abort();
            }
        };
    }
    void Keys(std::initializer_list<int> codes) {
        for (int c : codes) input->Type(c, 0);
    }
    ScopedFakeInput input;
};

TEST_F(MainMenuScreenTest, KeysWalkThroughBothMenusUntilExit) {
    gNetAnswer = false;
    Keys({KEY_ENTER,                       // New Game
          KEY_ENTER,                       // New Game again
          KEY_DOWN, KEY_ENTER,             // Multiplayer
          KEY_DOWN, KEY_ENTER,             // Join: the connection fails
          KEY_UP, KEY_ENTER,               // still the multiplayer menu: Host
          KEY_DOWN, KEY_DOWN, KEY_ENTER,   // Back
          KEY_UP, KEY_ENTER,               // New Game
          KEY_ESC,                         // does nothing
          KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER});  // past Options and Help: Exit
    RunMainMenu(kFakes);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"editor", "editor", "join dialog", "connect",
                                                 "host dialog", "start server", "editor"}));
    ASSERT_EQ(gVisits.size(), 3u);
    EXPECT_EQ(gVisits[0].id, 5);
    EXPECT_EQ(gVisits[1].id, 6);
    EXPECT_EQ(gVisits[2].id, 7);
    EXPECT_EQ(gVisits[2].mode, ModeSingle);
    EXPECT_EQ(gVisits[2].rosterSize, 1u);
    EXPECT_TRUE(input->queue.empty());
}

// A client's game that ends (the host went, or removed the player) leaves it in
// the multiplayer menu, as it was when the game began.
TEST_F(MainMenuScreenTest, AJoinedGameThatEndsReturnsToTheMultiplayerMenu) {
    Keys({KEY_DOWN, KEY_ENTER,              // Multiplayer
          KEY_DOWN, KEY_ENTER,              // Join: the editor runs and ends
          KEY_UP, KEY_ENTER,                // still the multiplayer menu: Host
          KEY_DOWN, KEY_DOWN, KEY_ENTER,    // Back
          KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER});  // from Multiplayer past Options and Help to Exit
    RunMainMenu(kFakes);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"join dialog", "connect", "editor", "shutdown", "host dialog",
                                                 "start server", "editor", "shutdown"}));
    ASSERT_EQ(gVisits.size(), 2u);
    EXPECT_EQ(gVisits[0].mode, ModeClient);
    EXPECT_EQ(gVisits[1].mode, ModeServer);
}

// The pointer on "New Game" (item 0) with button 1 held from the first frame:
// the frames go on, and the window's close request is heard.
TEST_F(MainMenuScreenTest, FramesGoOnWhileTheButtonIsHeldOnAnItem) {
    const int rowH = std::max(32, ZUX_TextHeight());
    input->Move(40, text_height(ZUX_SmallFont()) + 10 + rowH / 2);
    input->Press();
    const int start = input->frameEnds;
    input->onIdlePoll = [start](FakeInput& f) {
        if (f.frameEnds - start == 30) ZUX_RequestQuit();
        if (f.polls - f.pollsAtFrameEnd > 100000) {
            ADD_FAILURE() << "a frame waited for the release";
            std::abort();
        }
    };
    RunMainMenu(kFakes);
    const bool quitHeard = ZUX_QuitRequested();
    ZUX_ClearQuitRequest();
    EXPECT_TRUE(quitHeard);
    EXPECT_GE(input->frameEnds - start, 30);
    EXPECT_TRUE(gCalls.empty()) << "held, never let go: nothing started";
    EXPECT_EQ(input->mb, 1);
}

TEST_F(MainMenuScreenTest, AClickLetGoOnNewGameStartsIt) {
    const int rowH = std::max(32, ZUX_TextHeight());
    input->Move(40, text_height(ZUX_SmallFont()) + 10 + rowH / 2);
    const int start = input->frameEnds;
    input->onIdlePoll = [start](FakeInput& f) {
        const int frame = f.frameEnds - start;
        if (frame == 2) f.Press();
        if (frame == 12) f.Release();
        if (frame == 14) f.Move(SCREEN_W - 1, SCREEN_H - 60);
        if (frame == 16) ZUX_RequestQuit();
        if (f.polls > 3000000) std::abort();
    };
    RunMainMenu(kFakes);
    ZUX_ClearQuitRequest();
    EXPECT_EQ(gCalls, std::vector<std::string>{"editor"});
}

TEST_F(MainMenuScreenTest, HelpWithoutTheReadmeReturnsAfterTheReport) {
    const std::string dir = MakeTempDir();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // The report's OK button fires on Enter held and released.
    input->onIdlePoll = [](FakeInput& f) {
        if (f.polls == 300) f.KeyDown(KEY_ENTER);
        if (f.polls == 500) f.KeyUp(KEY_ENTER);
        if (f.polls > 3000000) std::abort();
    };
    ShowReadme();
    const int polls = input->polls;
    const bool logged = access(ZUX_ERROR_LOG, F_OK) == 0;
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_GT(polls, 500) << "returned before the report was confirmed";
    EXPECT_TRUE(logged);
}

// Down, Down, Enter opens Options (the third item); Esc leaves it without a
// change and the menu is back on Options: Down, Down, Enter is Exit.
TEST_F(MainMenuScreenTest, OptionsIsTheThirdItemAndEscComesBackToTheMenu) {
    const std::string file = MakeTempDir() + "/Gimbly3D.ini";
    const Settings kept = gSettings;
    gSettings.fileName = file;
    const int start = input->frameEnds;
    const OptionsLayout panel = LayOutOptions();
    Pixel title{};
    input->onIdlePoll = [&](FakeInput& f) {
        const int frame = f.frameEnds - start;
        const int typed[] = {2, 3, 4};  // Down, Down, Enter
        for (int k = 0; k < 3; ++k)
            if (frame == typed[k] && f.pollsAtFrameEnd + 1 == f.polls) f.Type(k < 2 ? KEY_DOWN : KEY_ENTER, 0);
        if (frame >= 10 && frame < 12) f.KeyDown(KEY_ESC);
        if (frame == 12) f.KeyUp(KEY_ESC);
        if (frame == 8 && f.pollsAtFrameEnd + 1 == f.polls) title = ReadPixel(panel.x + 5, panel.y + 3);
        const int back[] = {20, 21, 22};
        for (int k = 0; k < 3; ++k)
            if (frame == back[k] && f.pollsAtFrameEnd + 1 == f.polls) f.Type(k < 2 ? KEY_DOWN : KEY_ENTER, 0);
        if (frame > 400) {
            ADD_FAILURE() << "the menu never ended";
            std::abort();
        }
    };
    RunMainMenu(kFakes);
    const bool written = access(file.c_str(), F_OK) == 0;
    gSettings = kept;
    EXPECT_EQ(title, (Pixel{3, 3, 255})) << "the Options panel's title bar";
    EXPECT_TRUE(gCalls.empty()) << "no game started";
    EXPECT_FALSE(written) << "Esc writes nothing";
    EXPECT_GE(input->frameEnds - start, 23) << "ended by Exit, after Options";
}

}  // namespace
