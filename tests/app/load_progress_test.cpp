// The loading screen: its text, its bar, when it draws, and that a real
// catalogue load drives it through the game's hook.
#include <gtest/gtest.h>
#include "app/load_progress.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "platform/user_files.h"
#include "support/fake_input.h"
#include "support/fixture_catalogue.h"
#include "support/gl_env.h"
#include <GL/gl.h>
#include <allegro.h>
#include <algorithm>

namespace {

TEST(LoadProgress, TextAndFraction) {
    EXPECT_EQ(LoadProgressText("hats", 120, 3000), "Loading hats 120/3000");
    EXPECT_EQ(LoadProgressText("eyes", 5, 0), "Loading eyes 5") << "an unreadable count shows no total";
    EXPECT_EQ(LoadProgressText(nullptr, 1, 2), "Loading  1/2");
    EXPECT_FLOAT_EQ(LoadProgressFraction(120, 3000), 0.04f);
    EXPECT_FLOAT_EQ(LoadProgressFraction(5, 0), 0.0f);
    EXPECT_FLOAT_EQ(LoadProgressFraction(9, 4), 1.0f);
    EXPECT_FLOAT_EQ(LoadProgressFraction(-3, 4), 0.0f);
}

// After the first frame, a frame comes when the next report (as far off as
// the last, and at least 20 ms) would be more than 100 ms after the last frame.
TEST(LoadProgress, DrawsOnlyAfterHalfASecondAndThenBeforeATenthOfASecondHasGone) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    ScopedFakeInput input;
    input->advancePerClockRead = 0;
    GameData game;
    LoadProgressScreen screen(game);
    ASSERT_TRUE(game.hooks.loadProgress);
    EXPECT_FALSE(screen.Update("hats", 1, 10));
    input->Advance(499);
    EXPECT_FALSE(screen.Update("hats", 2, 10));
    input->Advance(101);
    EXPECT_TRUE(screen.Update("hats", 3, 10));
    input->Advance(50);
    EXPECT_FALSE(screen.Update("hats", 4, 10));
    input->Advance(50);
    EXPECT_TRUE(screen.Update("hats", 5, 10));
    for (int t = 10; t <= 80; t += 10) {
        input->Advance(10);
        EXPECT_FALSE(screen.Update("hats", 6, 10)) << t << " ms after the frame";
    }
    input->Advance(10);
    EXPECT_TRUE(screen.Update("hats", 6, 10)) << "the next report would come 110 ms after the frame";
    input->Advance(60);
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
    glReadBuffer(GL_FRONT);  // what the flip showed
    const int y = SCREEN_H / 2 + 9;
    const int left = (SCREEN_W - 400) / 2;
    const Pixel done = ReadPixel(left + 100, y);
    const Pixel todo = ReadPixel(left + 390, y);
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
    gGame.hooks.loadProgress = nullptr;
    UnloadAllCatalogues(gGame);
    ASSERT_EQ(seen.size(), 27u);
    EXPECT_EQ(seen.front(), "characters 1/3");
    EXPECT_EQ(seen.back(), "hats 3/3");
}

// The fake clock's time at every frame's end.
class FrameClock : public FakeInput {
public:
    std::vector<int64_t> frames;
    void endFrame() override {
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
    fixture::WriteModel(dir + "/extras/hats/own.ms3d", hat);
    std::string extras = "[info]\ncount = 150\n";
    for (int i = 0; i < 150; ++i) extras += "[hat" + std::to_string(i) + "]\nmodel = own.ms3d\n";
    fixture::WriteText(dir + "/extras/hats.ini", extras);
    fixture::ScopedChdir cd(dir);
    SetUserFilesRoot("");
    gGame.sound.available = false;

    FrameClock clock;
    clock.advancePerClockRead = 4;
    ZUX_SetInput(&clock);
    std::vector<std::string> drawn;  // the text of every report that drew
    std::string last;
    bool loaded = false;
    int64_t start = 0, end = 0;
    {
        start = clock.mono;
        LoadProgressScreen screen(gGame);
        const auto draw = gGame.hooks.loadProgress;
        gGame.hooks.loadProgress = [&](const char* what, int done, int total) {
            const size_t frames = clock.frames.size();
            draw(what, done, total);
            last = LoadProgressText(what, done, total);
            if (clock.frames.size() > frames) drawn.push_back(last);
        };
        loaded = LoadAllCatalogues(gGame);
        end = clock.mono;
    }
    ZUX_SetInput(nullptr);
    EXPECT_EQ(gGame.hats.size(), 153u);
    UnloadAllCatalogues(gGame);
    ASSERT_TRUE(loaded) << gGame.loadError;

    EXPECT_EQ(last, "Loading your hats 150/150");
    ASSERT_GE(clock.frames.size(), 5u) << "the load took " << end - start << " ms of fake time";
    EXPECT_GE(clock.frames.front() - start, 500) << "nothing is drawn for the first half second";
    for (size_t i = 1; i < clock.frames.size(); ++i)
        EXPECT_LE(clock.frames[i] - clock.frames[i - 1], 100) << "between frames " << i - 1 << " and " << i;
    EXPECT_LE(end - clock.frames.back(), 100) << "from the last frame to the end of the load";
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                            [](const std::string& text) { return text.rfind("Loading your hats ", 0) == 0; }));
}

}  // namespace
