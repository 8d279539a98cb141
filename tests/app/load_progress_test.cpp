// The loading screen: its text, its bar, when it draws, and that a real
// catalogue load drives it through the game's hook.
#include <gtest/gtest.h>
#include "app/load_progress.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "platform/quit_request.h"
#include "platform/user_files.h"
#include "support/fake_input.h"
#include "support/fixture_catalogue.h"
#include "support/gl_env.h"
#include <GL/gl.h>
#include <allegro.h>
#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// Checks how loading reports its progress and how it runs behind the menu. A catalogue load calls
// the game's loadProgress hook for each entry, and LoadProgressScreen puts itself on that hook and
// decides from the clock whether a report is worth a frame. BackgroundContentLoad shows no such
// screen while it works in the frame waits, until Finish is called for the rest. The timing tests
// run on a fake clock, so their milliseconds are exact. gGame, the log and the quit request are
// shared by the tests, so what one leaves there must be cleared for the next.
TEST(LoadProgress, TextAndFraction) {
    EXPECT_EQ(LoadProgressText("hats", 120, 3000), "Loading hats 120/3000");
    EXPECT_EQ(LoadProgressText("eyes", 5, 0), "Loading eyes 5") << "an unreadable count shows no total";
    EXPECT_EQ(LoadProgressText(nullptr, 1, 2), "Loading  1/2");
    EXPECT_FLOAT_EQ(LoadProgressFraction(120, 3000), 0.04f);
    // A total of 0 gives an empty bar instead of a division by zero, and the two lines below hold
    // the fraction to the range 0 to 1.
    EXPECT_FLOAT_EQ(LoadProgressFraction(5, 0), 0.0f);
    EXPECT_FLOAT_EQ(LoadProgressFraction(9, 4), 1.0f);
    EXPECT_FLOAT_EQ(LoadProgressFraction(-3, 4), 0.0f);
}

// After the first frame, a frame comes when the next report (as far off as
// the last, and at least 20 ms) would be more than 100 ms after the last frame.
TEST(LoadProgress, DrawsOnlyAfterHalfASecondAndThenBeforeATenthOfASecondHasGone) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    ScopedFakeInput input;
    // Reading the clock now costs no time, so only the Advance calls move it.
    input->advancePerClockRead = 0;
    GameData game;
    LoadProgressScreen screen(game);
    ASSERT_TRUE(game.hooks.loadProgress);
    EXPECT_FALSE(screen.Update("hats", 1, 10));
    input->Advance(499);
    EXPECT_FALSE(screen.Update("hats", 2, 10));
    input->Advance(101);
    // The clock stands at 600 ms, past the half second, and this first frame starts the count for
    // the next.
    EXPECT_TRUE(screen.Update("hats", 3, 10));
    input->Advance(50);
    // 50 ms after the frame, with the next report expected 50 ms later: that makes exactly 100,
    // which is not yet too late.
    EXPECT_FALSE(screen.Update("hats", 4, 10));
    input->Advance(50);
    // Now 100 ms after the frame, and waiting for the next report would make it 150.
    EXPECT_TRUE(screen.Update("hats", 5, 10));
    // Reports 10 ms apart count as 20, so at 80 ms the next is expected at 100 and can still be
    // waited for; at 90 ms it would be 110.
    for (int t = 10; t <= 80; t += 10) {
        input->Advance(10);
        EXPECT_FALSE(screen.Update("hats", 6, 10)) << t << " ms after the frame";
    }
    input->Advance(10);
    EXPECT_TRUE(screen.Update("hats", 6, 10)) << "the next report would come 110 ms after the frame";
    input->Advance(60);
    // 60 ms since the frame and 60 more to the next report make 120, over the limit.
    EXPECT_TRUE(screen.Update("hats", 7, 10)) << "reports 60 ms apart: a frame at each";
}

TEST(LoadProgress, TheBarShowsHowFarTheLoadIs) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    ScopedFakeInput input;
    input->advancePerClockRead = 0;
    GameData game;
    LoadProgressScreen screen(game);
    input->Advance(1000);
    ASSERT_TRUE(screen.Update("hats", 3, 4));
    // After a flip the content of the back buffer is undefined, so the pixels are read from the
    // front.
    glReadBuffer(GL_FRONT);  // what the flip showed
    const int y = SCREEN_H / 2 + 9;
    const int left = (SCREEN_W - 400) / 2;
    // At 3 of 4 the bar is filled for 300 of its 400 pixels: 100 lies well inside that part and
    // 390 well outside.
    const Pixel done = ReadPixel(left + 100, y);
    const Pixel todo = ReadPixel(left + 390, y);
    // The read buffer is GL state that outlives this test, so it goes back to the back buffer.
    glReadBuffer(GL_BACK);
    EXPECT_GT(done.r, 200);
    EXPECT_GT(done.g, 200);
    EXPECT_LT(done.b, 80) << "the filled part is yellow";
    EXPECT_FALSE(todo.r > 200 && todo.g > 200 && todo.b < 80) << "the rest is not";
}

TEST(LoadProgress, ALoadReportsEveryEntryThroughTheHook) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    const std::string dir = MakeTempDir();
    fixture::Catalogue content(dir);
    content.WriteAll(3);
    fixture::ScopedChdir cd(dir);
    gGame.sound.available = false;
    std::vector<std::string> seen;
    gGame.hooks.loadProgress = [&](const char* what, int done, int total) {
        seen.push_back(std::string(what) + " " + std::to_string(done) + "/" + std::to_string(total));
    };
    ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
    // The hook holds a reference to the local list, and gGame outlives it.
    gGame.hooks.loadProgress = nullptr;
    UnloadAllCatalogues(gGame);
    // Nine catalogues of three entries each, with one report an entry.
    ASSERT_EQ(seen.size(), 27u);
    EXPECT_EQ(seen.front(), "characters 1/3");
    EXPECT_EQ(seen.back(), "hats 3/3");
}

// The fake clock's time at every frame's end.
class FrameClock : public FakeInput {
public:
    std::vector<int64_t> frames;
    void endFrame() override {
        // The time is noted before the base class handles the end of the frame, so nothing it does
        // to the clock can shift the record.
        frames.push_back(mono);
        FakeInput::endFrame();
    }
};

// A content author's 150 hats after the shipped content, every clock reading
// 4 ms of fake time (a few readings an entry): frames come from half a second
// on and never more than a tenth of a second apart, to the end of the load,
// and the extras show as the user's own.
TEST(LoadProgress, ALongLoadIsDrawnAtLeastEveryTenthOfASecondAndNamesTheExtras) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    const std::string dir = MakeTempDir();
    fixture::Catalogue content(dir);
    content.WriteAll(3);
    msModel hat;
    fixture::MakeQuad(hat, 0, 0, 0, 5, true);
    // One model file serves all 150 entries, which differ only in their section names.
    fixture::WriteModel(dir + "/extras/hats/own.ms3d", hat);
    std::string extras = "[info]\ncount = 150\n";
    for (int i = 0; i < 150; ++i) extras += "[hat" + std::to_string(i) + "]\nmodel = own.ms3d\n";
    fixture::WriteText(dir + "/extras/hats.ini", extras);
    fixture::ScopedChdir cd(dir);
    SetUserFilesRoot("");
    gGame.sound.available = false;

    FrameClock clock;
    clock.advancePerClockRead = 4;
    // The clock must be in place before the screen is made and the load starts, so that both run
    // on its time.
    ZUX_SetInput(&clock);
    std::vector<std::string> drawn;  // the text of every report that drew
    std::string last;
    bool loaded = false;
    int64_t start = 0, end = 0;
    {
        start = clock.mono;
        LoadProgressScreen screen(gGame);
        // A copy of the screen's own hook, taken before the next line replaces it. The wrapper
        // calls it, so the screen still decides when to draw.
        const auto draw = gGame.hooks.loadProgress;
        gGame.hooks.loadProgress = [&](const char* what, int done, int total) {
            const size_t frames = clock.frames.size();
            draw(what, done, total);
            last = LoadProgressText(what, done, total);
            // A report drew if the number of ended frames grew during the call.
            if (clock.frames.size() > frames) drawn.push_back(last);
        };
        loaded = LoadAllCatalogues(gGame);
        end = clock.mono;
    }
    // The clock is a local object, so the toolkit must let go of it before the test returns.
    ZUX_SetInput(nullptr);
    // Three shipped hats and the 150 extras share one list, although the progress counts the
    // extras on their own, up to 150/150.
    EXPECT_EQ(gGame.hats.size(), 153u);
    // Unloading comes before the ASSERT, which would leave the test at once and keep the
    // catalogues in gGame.
    UnloadAllCatalogues(gGame);
    ASSERT_TRUE(loaded) << gGame.loadError;

    EXPECT_EQ(last, "Loading your hats 150/150");
    // This also guards front() and back() below, which need at least one frame.
    ASSERT_GE(clock.frames.size(), 5u) << "the load took " << end - start << " ms of fake time";
    EXPECT_GE(clock.frames.front() - start, 500) << "nothing is drawn for the first half second";
    for (size_t i = 1; i < clock.frames.size(); ++i)
        EXPECT_LE(clock.frames[i] - clock.frames[i - 1], 100) << "between frames " << i - 1 << " and " << i;
    EXPECT_LE(end - clock.frames.back(), 100) << "from the last frame to the end of the load";
    // The last report need not have drawn, so it is enough that some frame named the user's hats.
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                            [](const std::string& text) { return text.rfind("Loading your hats ", 0) == 0; }));
}

// The start's load behind the menu, on fixture content of three entries a
// catalogue, with frames as a screen runs them.
class BackgroundLoadTest : public ::testing::Test {
protected:
    // Without a display the skip leaves before content and cd are made. TearDown still runs then,
    // and resetting an empty cd does nothing.
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        dir = MakeTempDir();
        content = std::make_unique<fixture::Catalogue>(dir);
        content->WriteAll(3);
        cd = std::make_unique<fixture::ScopedChdir>(dir);
        SetUserFilesRoot("");
        gGame.sound.available = false;
        gGame.loadError.clear();
        ZUX_GetLog().lines.clear();
    }
    void TearDown() override {
        // The quit request is global: left standing, it would be there when the next test starts.
        ZUX_ClearQuitRequest();
        UnloadAllCatalogues(gGame);
        cd.reset();
    }
    // Sums the catalogue sizes over all categories: 0 before any is loaded and 27 when the nine
    // hold three entries each.
    static int TotalEntries() {
        int total = 0;
        for (int c = 0; c < kCategoryCount; ++c) total += gGame.CatalogueSize(static_cast<PartCategory>(c));
        return total;
    }
    // Runs frames until the load has finished (or 1000 frames); how many.
    static int FramesUntilFinished(const BackgroundContentLoad& load) {
        int frames = 0;
        for (; frames < 1000 && !load.Finished(); ++frames) {
            ZUX_BeginFrame();
            ZUX_WaitFrame();
            ZUX_EndFrame();
        }
        return frames;
    }
    static std::vector<std::string> LogTexts() {
        std::vector<std::string> texts;
        for (const LogLine& line : ZUX_GetLog().lines) texts.push_back(line.text);
        return texts;
    }

    std::string dir;
    std::unique_ptr<fixture::Catalogue> content;
    std::unique_ptr<fixture::ScopedChdir> cd;
};

TEST_F(BackgroundLoadTest, TheImagesLoadAtOnceAndTheRestInTheFrameWaits) {
    BackgroundContentLoad load(gGame);
    // Start reads the two images before it returns and leaves the catalogues as work for the frame
    // waits.
    ASSERT_TRUE(load.Start()) << gGame.loadError;
    EXPECT_TRUE(gGame.menuBackground.loaded);
    EXPECT_TRUE(gGame.connectingImage.loaded);
    EXPECT_EQ(TotalEntries(), 0) << "the catalogues wait for the frames";
    EXPECT_TRUE(ZUX_HasFrameWaitWork());
    EXPECT_FALSE(gGame.hooks.loadProgress) << "no loading screen over the menu";
    const int frames = FramesUntilFinished(load);
    EXPECT_TRUE(load.Finished());
    EXPECT_FALSE(load.Failed());
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 1000);
    EXPECT_EQ(TotalEntries(), 27);
    EXPECT_FALSE(ZUX_HasFrameWaitWork());
    EXPECT_FALSE(ZUX_QuitRequested());
    const std::vector<std::string> logged = LogTexts();
    // One line for each catalogue and nothing else, since SetUp emptied the log.
    ASSERT_EQ(logged.size(), 9u);
    EXPECT_EQ(logged.front(), "Loaded 3 characters");
    EXPECT_EQ(logged.back(), "Loaded 3 hats");
    EXPECT_TRUE(load.Finish()) << "nothing left to do";
}

// A game start finishes the load at once.
TEST_F(BackgroundLoadTest, FinishLoadsWhatIsLeft) {
    BackgroundContentLoad load(gGame);
    ASSERT_TRUE(load.Start());
    // One frame gives the load a turn, so Finish has to go on from wherever that left it.
    ZUX_BeginFrame();
    ZUX_WaitFrame();
    ZUX_EndFrame();
    EXPECT_TRUE(load.Finish()) << gGame.loadError;
    EXPECT_TRUE(load.Finished());
    EXPECT_EQ(TotalEntries(), 27);
    EXPECT_FALSE(ZUX_HasFrameWaitWork());
    EXPECT_FALSE(gGame.hooks.loadProgress) << "the loading screen went with the load";
}

TEST_F(BackgroundLoadTest, AFailureBehindTheMenuEndsTheScreensWithTheReason) {
    // File 2 is ears.ini, and a count of 0 fails its catalogue. It is rewritten before Start, so
    // the load can only meet this version.
    content->WriteIni(2, "[info]\ncount = 0\n");
    BackgroundContentLoad load(gGame);
    ASSERT_TRUE(load.Start());
    FramesUntilFinished(load);
    EXPECT_TRUE(load.Failed());
    EXPECT_EQ(gGame.loadError, "No ears found in ears.ini");
    EXPECT_TRUE(ZUX_QuitRequested());
    // The quit request ends the screens, and AskedToQuit tells that the load made it, not the
    // user.
    EXPECT_TRUE(load.AskedToQuit());
    EXPECT_FALSE(load.Finish());
}

TEST_F(BackgroundLoadTest, AFailureInFinishEndsTheScreensToo) {
    // File 8 is hats.ini, the last catalogue to load. No frame runs here, so the failure comes up
    // inside Finish.
    content->WriteIni(8, "[info]\ncount = 0\n");
    BackgroundContentLoad load(gGame);
    ASSERT_TRUE(load.Start());
    EXPECT_FALSE(load.Finish());
    EXPECT_EQ(gGame.loadError, "No hats found in hats.ini");
    EXPECT_TRUE(ZUX_QuitRequested());
    EXPECT_TRUE(load.AskedToQuit());
}

// A quit asked for already is the user's: the load does not take it as its own.
TEST_F(BackgroundLoadTest, AQuitRequestedBeforeTheFailureIsNotTheLoadsOwn) {
    content->WriteIni(8, "[info]\ncount = 0\n");
    BackgroundContentLoad load(gGame);
    ASSERT_TRUE(load.Start());
    // The order matters: the request already stands when the load fails, so the load must not
    // claim it, though the failure still shows in what Finish returns.
    ZUX_RequestQuit();
    EXPECT_FALSE(load.Finish());
    EXPECT_TRUE(ZUX_QuitRequested());
    EXPECT_FALSE(load.AskedToQuit());
}

TEST_F(BackgroundLoadTest, AMissingImageFailsTheStartAndLeavesTheFramesAlone) {
    std::filesystem::remove(content->Path("menuback.tga"));
    BackgroundContentLoad load(gGame);
    // A missing image is reported by the return value alone. No work is left for the frames and no
    // quit is requested, so the caller decides what happens next.
    EXPECT_FALSE(load.Start());
    EXPECT_EQ(gGame.loadError, "Unable to load bitmap from data\\menuback.tga");
    EXPECT_FALSE(ZUX_HasFrameWaitWork());
    EXPECT_FALSE(ZUX_QuitRequested());
    EXPECT_FALSE(load.AskedToQuit());
}

// Leaving before the load is done stops it; what was loaded unloads as usual.
TEST_F(BackgroundLoadTest, AScreenLeftEarlyTakesTheLoadAlong) {
    {
        // The inner block destroys the load while its work still waits, and that must take the
        // work off the frame wait.
        BackgroundContentLoad load(gGame);
        ASSERT_TRUE(load.Start());
        EXPECT_FALSE(load.Finished());
    }
    EXPECT_FALSE(ZUX_HasFrameWaitWork());
    // Runs a whole frame to show that nothing of the load is left to fill a catalogue.
    ZUX_BeginFrame();
    ZUX_WaitFrame();
    ZUX_EndFrame();
    EXPECT_EQ(TotalEntries(), 0);
}

}  // namespace
