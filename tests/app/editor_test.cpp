// The editor screen driven through the input seam: entry, view keys, the
// figure row, the toolbar actions, the picker choices, reload and leaving.
#include "editor_fixture.h"
#include "app/editor.h"
#include "app/editor_session.h"
#include "app/editor_view.h"
#include "app/settings.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "support/fake_input.h"
#include "support/fixture_catalogue.h"
#include "support/gl_env.h"
#include <GL/gl.h>
#include <allegro.h>
#include <algorithm>
#include <memory>

namespace {

// Positions passed to RunToolbarAction, the same numbers that index toolbar.buttons: 10 is the
// button with F5 as its hotkey, 12 the one captioned "Exit". A button put in before them would
// shift both.
constexpr int kReload = 10;
constexpr int kExit = 12;

// Holds a key down on every turn of a busy wait within [from, to) of each
// period of polls, so that frame loops see it go down and come up again.
void HoldKeyPeriodically(FakeInput& input, int key, int period = 120, int from = 40, int to = 80) {
    // The lambda copies its settings because it goes on running after this function has returned.
    // With the defaults the key is up for polls 0 to 39 of each 120, down for 40 to 79 and up
    // again for 80 to 119.
    input.onIdlePoll = [=](FakeInput& f) {
        const int phase = f.polls % period;
        f.keys[key] = phase >= from && phase < to;
    };
}

// Runs each test on two small bodies in a temporary folder, loaded into the global gGame with one
// local player in single mode. The session belongs to the test, but gGame, the log and the ZUX
// context outlive it, so SetUp and TearDown have to put those back by hand.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp here, but TearDown still runs, so it has to cope with a cd that
        // was never made.
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        dir = MakeTempDir();
        content = std::make_unique<fixture::Catalogue>(dir);
        content->WriteAll(2);
        content->WriteCatalogue(0, 3);
        // Body 0 gets CameraZ -400 and TargetY 20, body 1 gets CameraZ -600. The tests recognise
        // by these numbers whose camera is in use.
        content->WriteIni(0, "[info]\ncount = 2\n" + fixture::Catalogue::EntryText(0, 0) +
                                 "CameraZ = -400\nTargetY = 20\n" +
                                 fixture::Catalogue::EntryText(0, 1) + "CameraZ = -600\n");
        // The load below is given no folder, so the working directory has to be the fixture's by
        // then.
        cd = std::make_unique<fixture::ScopedChdir>(dir);
        // With sound off, a request to play a sample leaves a log line instead, and the tests look
        // for that line to know that the character sound was asked for.
        gGame.sound.available = false;
        ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
        gGame.roster.assign(1, PlayerInfo());
        gGame.roster[0].name = "Me";
        gGame.roster[0].id = 4;
        gGame.localPlayerIndex = 0;
        gGame.mode = ModeSingle;
        // Parks the pointer low on the right, away from the toolbar at the top and the picker at
        // the left, so that a frame finds nothing under it.
        input->Move(600, 400);
        // Loading has already logged lines of its own. They are dropped so that Logged answers for
        // what the test itself did.
        ZUX_GetLog().lines.clear();
    }
    void TearDown() override {
        // The context is global, so a 2D mode left on by one test would carry over into the next.
        if (ZUX_Context().in2D) ZUX_Leave2D();
        UnloadAllCatalogues(gGame);
        gGame.roster.clear();
        session.toolbar.Clear();
        session.pickers.Clear();
        gGame.mode = ModeNone;
        cd.reset();
    }
    // Compares whole lines, so a part of a line is not found, and neither is a line that newer
    // ones have pushed out of the log.
    bool Logged(const std::string& text) const {
        const auto& lines = ZUX_GetLog().lines;
        return std::any_of(lines.begin(), lines.end(),
                           [&](const LogLine& l) { return l.text == text; });
    }
    // Dereferences without a check, so the roster must still hold the local player's entry when
    // this is called.
    PlayerInfo& Local() { return *gGame.LocalPlayer(); }
    // A press on slot `slot` of the current category's picker in a frame,
    // let go during its wait: the next frame chooses it.
    void PressPickerSlot(int slot) {
        const PickerBar& bar = session.pickers.bars[session.currentCategory];
        // Slots are thumbHeight + 2 pixels apart, and the 10 moves the pointer inside the thumb.
        // Slot 2 gives slotsTop + 2 * (thumbHeight + 2) + 10, ten pixels into the third slot.
        input->Move(20, bar.slotsTop + slot * (bar.thumbHeight + 2) + 10);
        input->Press();
        // The release is queued instead of made here, because this frame must still see the button
        // down. A caller has to run another EditorFrame before it checks the choice.
        input->pollScript.push_back([](FakeInput& f) { f.Release(); });
        EditorFrame(gGame, session);
    }

    ScopedFakeInput input;
    std::string dir;
    std::unique_ptr<fixture::Catalogue> content;
    std::unique_ptr<fixture::ScopedChdir> cd;
    EditorSession session;
};

TEST_F(EditorTest, EntryShowsBodyZeroWithEveryFirstPart) {
    // Body 1, parts of -1 and category 5 are all different from what is expected below, so the
    // zeros can only come from EnterEditor.
    Local().bodyIndex = 1;
    for (int32_t& p : Local().partIndex) p = -1;
    session.currentCategory = 5;
    ASSERT_TRUE(EnterEditor(gGame, session));
    EXPECT_EQ(Local().bodyIndex, 0);
    for (int32_t p : Local().partIndex) EXPECT_EQ(p, 0);
    EXPECT_EQ(session.currentCategory, 0);
    EXPECT_FALSE(session.spin);
    EXPECT_FALSE(session.quit);
    EXPECT_TRUE(Logged("Not playing sample - sound is disabled"));  // the character sound
    EXPECT_EQ(session.toolbar.buttons.size(), 22u);  // with the saved-figure, screenshot and export buttons
    EXPECT_EQ(session.toolbar.buttons[12].caption, "Exit");
    EXPECT_EQ(session.toolbar.buttons[12].hotkey, KEY_ESC);
    EXPECT_EQ(session.toolbar.buttons[10].hotkey, KEY_F5);
    EXPECT_EQ(session.toolbar.buttons[9].kind, 1);
    EXPECT_EQ(session.toolbar.title, "Body 0");
    // On this 640 x 480 screen the bar goes on in a second row; the pickers stand under it.
    ASSERT_EQ(SCREEN_W, 640);
    EXPECT_EQ(session.toolbar.height, ZUX_TextHeight() + 48 + 36);
    EXPECT_EQ(session.pickers.bars[0].y, session.toolbar.height);

    // These values are those of body 0 in the ini text that SetUp wrote.
    const ViewCamera camera = EditorCamera(gGame, session);
    EXPECT_FLOAT_EQ(camera.eye.z, -400.0f);
    EXPECT_FLOAT_EQ(camera.target.y, 20.0f);
    EXPECT_FLOAT_EQ(gGame.cameraZTarget, 0.0f);
}

// On this 640 x 480 screen at 1x every button of the toolbar, in its two
// rows, shows its face on the screen, and a click there through the seam is
// that button's.
TEST_F(EditorTest, EveryToolbarButtonIsOnTheScreenAndClickable) {
    ASSERT_TRUE(EnterEditor(gGame, session));
    ASSERT_EQ(SCREEN_W, 640);
    ASSERT_EQ(ZUX_InterfaceScale(), 1);
    ToolbarClass& bar = session.toolbar;
    const Pixel face{147, 147, 147};
    int clicked = 0;
    for (size_t i = 0; i < bar.buttons.size(); ++i) {
        // Entries of kind 1 give no click, so they are passed over and not counted.
        if (bar.buttons[i].kind == 1) continue;
        SCOPED_TRACE(i);
        ZUX_BeginFrame();
        // This first Update draws the bar with the pointer parked, so the pixels counted below are
        // those of a button that is neither hovered nor pressed.
        EXPECT_EQ(bar.Update(), -1);
        const ButtonClass& b = bar.buttons[i];
        EXPECT_GE(b.x, 0);
        EXPECT_LT(b.x + b.width, SCREEN_W);
        EXPECT_LT(b.y + b.height, SCREEN_H);
        int faces = 0;
        for (int y = b.y; y < b.y + b.height; ++y)
            for (int x = b.x; x < b.x + b.width; ++x) faces += ReadPixel(x, y) == face;
        EXPECT_GT(faces, 20) << "its face shows around its icon";
        input->Move(b.x + b.width / 2, b.y + b.height / 2);
        input->Press();
        // A click takes two updates: the one that sees the button down still answers -1, and the
        // one after the release answers the index.
        EXPECT_EQ(bar.Update(), -1);
        input->Release();
        EXPECT_EQ(bar.Update(), static_cast<int>(i));
        ++clicked;
        // The pointer goes back and the tooltips are dropped before the next turn, so that no
        // hover or tip from this button covers the face of the next one.
        input->Move(600, 400);
        ZUX_Context().tooltips.clear();
        ZUX_EndFrame();
    }
    // The bar has 22 entries and four of them are of kind 1, which leaves 18 clicks.
    EXPECT_EQ(clicked, 18);
    EXPECT_EQ(bar.rowCount, 2);
}

TEST_F(EditorTest, TitleNamesTheNetworkMode) {
    gGame.mode = ModeServer;
    // ResetView writes the title from the mode, so the mode has to be set before the call.
    ResetView(gGame, session);
    EXPECT_EQ(session.toolbar.title, "Body 0 (server mode)");
    gGame.mode = ModeClient;
    ResetView(gGame, session);
    EXPECT_EQ(session.toolbar.title, "Body 0 (connected to server)");
}

TEST_F(EditorTest, OpposingKeysTurnOneWayOnly) {
    // When both keys of a pair are held, the first one wins: Left with Right turns y by +2, while
    // Right alone turns it by -2. A second of 0 means that one key is held by itself.
    struct Case {
        int first, second;
        float x, y, z;
    };
    const Case cases[] = {
        {KEY_LEFT, KEY_RIGHT, 0, 2, 0}, {KEY_RIGHT, 0, 0, -2, 0}, {KEY_UP, KEY_DOWN, -2, 0, 0},
        {KEY_DOWN, 0, 2, 0, 0},         {KEY_Z, KEY_X, 0, 0, 2},  {KEY_X, 0, 0, 0, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        gGame.viewRotation = Vector3();
        for (bool& k : input->keys) k = false;
        input->KeyDown(c.first);
        if (c.second) input->KeyDown(c.second);
        ReadViewKeys(gGame, session);
        EXPECT_EQ(gGame.viewRotation.x, c.x);
        EXPECT_EQ(gGame.viewRotation.y, c.y);
        EXPECT_EQ(gGame.viewRotation.z, c.z);
    }
}

TEST_F(EditorTest, SpinTogglesWhenAIsReleased) {
    // The switch comes with the release, so the session has to remember between calls that A was
    // down. Three calls with the key held must change nothing.
    input->KeyDown(KEY_A);
    for (int frame = 0; frame < 3; ++frame) {
        ReadViewKeys(gGame, session);  // returns at once while A is held
        EXPECT_FALSE(session.spin) << frame;
    }
    input->KeyUp(KEY_A);
    ReadViewKeys(gGame, session);
    EXPECT_TRUE(session.spin);
    ReadViewKeys(gGame, session);
    EXPECT_TRUE(session.spin) << "one release flips it once";
    input->KeyDown(KEY_A);
    ReadViewKeys(gGame, session);
    input->KeyUp(KEY_A);
    ReadViewKeys(gGame, session);
    EXPECT_FALSE(session.spin);
}

TEST_F(EditorTest, RResetsTheViewAfterRelease) {
    ASSERT_TRUE(EnterEditor(gGame, session));
    // Rotation, sway and eye all start away from their resting values, so each check after the
    // release shows that this one was really reset.
    gGame.viewRotation = Vector3(10, 20, 30);
    gGame.sway = 5;
    gGame.cameraEye.z = -123;
    input->KeyDown(KEY_R);
    ReadViewKeys(gGame, session);
    EXPECT_EQ(gGame.viewRotation.x, 10.0f) << "nothing happens while R is held";
    input->KeyUp(KEY_R);
    ReadViewKeys(gGame, session);
    EXPECT_EQ(gGame.viewRotation.x, 0.0f);
    EXPECT_EQ(gGame.viewRotation.z, 0.0f);
    EXPECT_EQ(gGame.sway, 0.0f);
    EXPECT_FLOAT_EQ(gGame.cameraEye.z, -400.0f);
}

TEST_F(EditorTest, ViewKeysThatAWidgetTookTurnNothing) {
    ASSERT_TRUE(EnterEditor(gGame, session));
    for (int key : {KEY_UP, KEY_DOWN, KEY_Z, KEY_X, KEY_R, KEY_A}) {
        SCOPED_TRACE(key);
        // Starting from 1 tells the possible mistakes apart: a turn would give 3 or -1, and a
        // reset by R would give 0.
        gGame.viewRotation = Vector3(1, 1, 1);
        input->KeyDown(key);
        // Marks the key as used by a widget before ReadViewKeys sees it. Both the held key and its
        // release have to be ignored, or R and A would still act when they come up.
        ZUX_TakeKey(key);
        ReadViewKeys(gGame, session);
        input->KeyUp(key);
        ReadViewKeys(gGame, session);
        EXPECT_EQ(gGame.viewRotation.x, 1.0f);
        EXPECT_EQ(gGame.viewRotation.z, 1.0f);
        EXPECT_FALSE(session.spin);
        ZUX_DropUnusedKeys();
        ZUX_DropUnusedKeys();  // taken keys count until the end of the frame after
    }
}

TEST_F(EditorTest, FiguresStandInARowWithTheCameraBehind) {
    // Figures stand 170 apart around 0, the first at the greatest x. Three give 170, 0 and -170;
    // two give 85 and -85; one stands at 0.
    EXPECT_EQ(RowFigureX(0, 3), 170);
    EXPECT_EQ(RowFigureX(1, 3), 0);
    EXPECT_EQ(RowFigureX(2, 3), -170);
    EXPECT_EQ(RowFigureX(0, 2), 85);
    EXPECT_EQ(RowFigureX(1, 2), -85);
    EXPECT_EQ(RowFigureX(0, 1), 0);
    ASSERT_TRUE(EnterEditor(gGame, session));
    // In single mode the camera is the body's own, at -400 for body 0. In server mode it is placed
    // to take in the whole roster, which is what the loop checks.
    gGame.mode = ModeServer;
    float lastZ = 0.0f;
    for (int count = 1; count <= 8; ++count) {
        gGame.roster.resize(static_cast<size_t>(count));
        const ViewCamera camera = EditorCamera(gGame, session);
        // Straight along +z from in front of the row, centred on it...
        EXPECT_FLOAT_EQ(camera.eye.x, 0.0f) << count;
        EXPECT_FLOAT_EQ(camera.target.x, 0.0f) << count;
        EXPECT_FLOAT_EQ(camera.target.y, camera.eye.y) << count;
        EXPECT_GT(camera.target.z, camera.eye.z) << count;
        // ...shown right of the picker and below the toolbar...
        EXPECT_GT(camera.shiftX, 0.0f) << count;
        EXPECT_LT(camera.shiftY, 0.0f) << count;
        // ...from further away the longer it is.
        EXPECT_LT(camera.eye.z, lastZ) << count;
        lastZ = camera.eye.z;
    }
}

TEST_F(EditorTest, ToolbarPositionsChooseCategoriesAndExit) {
    ASSERT_TRUE(EnterEditor(gGame, session));
    for (int position = 0; position < 9; ++position) {
        RunToolbarAction(gGame, session, position);
        EXPECT_EQ(session.currentCategory, position);
    }
    // -1 is what the toolbar answers when nothing was clicked, and 9, 11 and 13 are positions
    // without an action. The category must stay at 8, where the loop left it.
    for (int nothing : {-1, 9, 11, 13}) RunToolbarAction(gGame, session, nothing);
    EXPECT_EQ(session.currentCategory, 8);
    EXPECT_FALSE(session.quit);
    RunToolbarAction(gGame, session, kExit);
    EXPECT_TRUE(session.quit);
}

TEST_F(EditorTest, ReloadIsRefusedWhileHosting) {
    ASSERT_TRUE(EnterEditor(gGame, session));
    gGame.mode = ModeServer;
    // The list base, the loaded flag, the hat and the rotation are compared afterwards to show
    // that the refusal comes before anything is unloaded or reset.
    const GLuint list = gGame.characters[0].model.listBase;
    Local().Part(CategoryHat) = 1;
    gGame.viewRotation.y = 8;
    RunToolbarAction(gGame, session, kReload);
    EXPECT_TRUE(Logged("Cannot reload data while hosting a server"));
    EXPECT_EQ(gGame.characters[0].model.listBase, list);
    EXPECT_TRUE(gGame.characters[0].model.loaded);
    EXPECT_EQ(Local().Part(CategoryHat), 1);
    EXPECT_EQ(gGame.viewRotation.y, 8.0f);
    EXPECT_FALSE(session.quit);
}

TEST_F(EditorTest, ReloadKeepsTheChoicesAndResetsTheView) {
    ASSERT_TRUE(EnterEditor(gGame, session));
    Local().bodyIndex = 1;
    Local().Part(CategoryHat) = 1;
    gGame.viewRotation.y = 8;
    // EnterEditor has already logged the sound line. Without this the check at the end would pass
    // even if the reload asked for no sound.
    ZUX_GetLog().lines.clear();
    RunToolbarAction(gGame, session, kReload);
    EXPECT_FALSE(session.quit);
    EXPECT_EQ(Local().bodyIndex, 1);
    EXPECT_EQ(Local().Part(CategoryHat), 1);
    EXPECT_EQ(gGame.viewRotation.y, 0.0f);
    // The reload kept body 1, so the view goes back to that body's CameraZ and not to the -400 of
    // body 0.
    EXPECT_FLOAT_EQ(gGame.cameraEye.z, -600.0f);
    EXPECT_TRUE(Logged("Loaded 2 hats"));  // the log keeps only its newest lines
    EXPECT_TRUE(Logged("Not playing sample - sound is disabled"));
}

TEST_F(EditorTest, FailedReloadWithoutBodiesEndsTheEditorSafely) {
    ASSERT_TRUE(EnterEditor(gGame, session));
    std::filesystem::remove(content->Path("characters.ini"));
    // The message box runs a loop of its own inside RunToolbarAction, so the key has to come from
    // the poll hook. The hook stays in place and also confirms the message of RunEditor further
    // down.
    HoldKeyPeriodically(input.fake, KEY_ENTER);  // confirms the message box
    RunToolbarAction(gGame, session, kReload);
    EXPECT_EQ(gGame.loadError, "No characters found in characters.ini");
    EXPECT_TRUE(session.quit);
    EXPECT_TRUE(gGame.characters.empty());
    EXPECT_EQ(gGame.CharacterOf(Local()), nullptr);
    LeaveEditor(gGame, session);
    EXPECT_EQ(gGame.mode, ModeNone);
    // Starting the editor again with no body ends at once after telling the user.
    gGame.roster.assign(1, PlayerInfo());
    gGame.mode = ModeSingle;
    RunEditor(gGame);
    EXPECT_EQ(gGame.mode, ModeNone);
    EXPECT_TRUE(gGame.roster.empty());
}

TEST_F(EditorTest, ReloadThatShrinksAPartCatalogueStillDraws) {
    ASSERT_TRUE(EnterEditor(gGame, session));
    gGame.roster.resize(2);
    gGame.roster[1].bodyIndex = 1;
    gGame.roster[1].Part(CategoryHat) = 1;
    Local().Part(CategoryEyes) = 1;
    // Both files now hold one entry, so the index 1 kept by the second player's body and by the
    // local player's eyes points past the end after the reload.
    content->WriteCatalogue(0, 1);
    content->WriteCatalogue(1, 1);
    RunToolbarAction(gGame, session, kReload);
    ASSERT_FALSE(session.quit);
    EXPECT_EQ(gGame.eyes.size(), 1u);
    EXPECT_EQ(gGame.CharacterOf(gGame.roster[1]), nullptr);  // no such body any more
    // Frames with the stale indices draw what fits and skip the rest.
    for (gGame.mode = ModeSingle; gGame.mode <= ModeServer;
         gGame.mode = static_cast<GameMode>(gGame.mode + 1))
        EditorFrame(gGame, session);
    // The loop leaves gGame.mode one past ModeServer; TearDown sets it back to ModeNone.
    EXPECT_FALSE(session.quit);
}

TEST_F(EditorTest, PickerChoicesGoThroughTheSetters) {
    ASSERT_TRUE(EnterEditor(gGame, session));
    session.currentCategory = CategoryEyes;
    PressPickerSlot(0);
    EditorFrame(gGame, session);
    EXPECT_EQ(Local().Part(CategoryEyes), -1);  // the first entry is none
    // Slot 0 of a part picker stands for none, so a slot chooses the index one below it, and slot
    // 2 gives part 1.
    PressPickerSlot(2);
    EditorFrame(gGame, session);
    EXPECT_EQ(Local().Part(CategoryEyes), 1);

    session.currentCategory = CategoryCharacter;
    gGame.viewRotation = Vector3(6, 6, 6);
    // The character picker has no entry for none, so here slot 1 is body 1 itself.
    PressPickerSlot(1);
    EditorFrame(gGame, session);
    EXPECT_EQ(Local().bodyIndex, 1);
    EXPECT_EQ(session.toolbar.title, "Body 1");
    EXPECT_EQ(gGame.viewRotation.x, 0.0f);
}

TEST_F(EditorTest, SpinTurnsEveryAxisEachFrame) {
    ASSERT_TRUE(EnterEditor(gGame, session));
    session.spin = true;
    EditorFrame(gGame, session);
    EditorFrame(gGame, session);
    // Two frames at 2 a frame make 4 on each axis.
    EXPECT_EQ(gGame.viewRotation.x, 4.0f);
    EXPECT_EQ(gGame.viewRotation.y, 4.0f);
    EXPECT_EQ(gGame.viewRotation.z, 4.0f);
}

TEST_F(EditorTest, IdleSwayAndDriftMoveByFixedSteps) {
    ASSERT_TRUE(EnterEditor(gGame, session));
    gGame.cameraZTarget = -400.0f;
    gGame.cameraEye.z = -401.0f;
    gGame.swayTarget = 0.0f;
    // AdvanceIdle draws its targets from rand(), so the fixed seed makes the 400 frames the same
    // on each run of one C library.
    srand(5);
    for (int frame = 0; frame < 400; ++frame) {
        const float sway = gGame.sway, target = gGame.swayTarget, eye = gGame.cameraEye.z;
        AdvanceIdle(gGame);
        const float moved = gGame.sway - sway;
        if (target == gGame.swayTarget && sway == target)
            EXPECT_EQ(moved, 0.0f);
        else
            EXPECT_EQ(std::abs(moved), 0.25f) << frame;
        // The eye moves by 0.05 in each frame and never rests, unlike the sway, which may stand
        // still once it has reached its target.
        EXPECT_NEAR(std::abs(gGame.cameraEye.z - eye), 0.05f, 1e-3) << frame;
        EXPECT_GE(gGame.swayTarget, -15.0f);
        EXPECT_LE(gGame.swayTarget, 44.0f);
        // The drift target stays around the -400 set above, at most 32 below it and 31 above it.
        EXPECT_GE(gGame.cameraZTarget, -432.0f);
        EXPECT_LE(gGame.cameraZTarget, -369.0f);
    }
    // Network games have no idle sway and draw nothing for it.
    gGame.mode = ModeServer;
    srand(9);
    // This is the first number after seed 9. If AdvanceIdle drew one in server mode, the rand()
    // after it would give the second number instead.
    const int expected = rand();
    srand(9);
    const float sway = gGame.sway;
    AdvanceIdle(gGame);
    EXPECT_EQ(rand(), expected);
    EXPECT_EQ(gGame.sway, sway);
}

TEST_F(EditorTest, ClientWithoutServerShowsShutdownAndLeaves) {
    ASSERT_TRUE(EnterEditor(gGame, session));
    gGame.mode = ModeClient;  // no connection: the client pump reports the game over
    HoldKeyPeriodically(input.fake, KEY_ENTER);
    EditorFrame(gGame, session);
    EXPECT_TRUE(session.quit);
    // A lost game is told as an error.
    session.quit = false;
    EXPECT_TRUE(ShowsTheWarningSign(input.fake, "Server shutdown", 0, [&] { EditorFrame(gGame, session); }));
    EXPECT_TRUE(session.quit);
}

TEST_F(EditorTest, EscLeavesAndTidiesUp) {
    // Switched on beforehand, so that finding it off at the end shows RunEditor did it.
    glEnable(GL_LIGHTING);
    // RunEditor returns only once the editor is left, so the Esc that ends it has to come from the
    // poll hook set up first.
    HoldKeyPeriodically(input.fake, KEY_ESC);
    RunEditor(gGame);
    EXPECT_EQ(gGame.mode, ModeNone);
    EXPECT_TRUE(gGame.roster.empty());
    EXPECT_TRUE(session.toolbar.buttons.empty());
    EXPECT_GE(input->clearKeybufCalls, 1);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
}

}  // namespace
