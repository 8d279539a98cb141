// The loading screen: its text, its bar, when it draws, and that a real
// catalogue load drives it through the game's hook.
#include <gtest/gtest.h>
#include "app/load_progress.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "support/fake_input.h"
#include "support/fixture_catalogue.h"
#include "support/gl_env.h"
#include <GL/gl.h>
#include <allegro.h>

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

TEST(LoadProgress, DrawsOnlyAfterHalfASecondAndAtMostTenTimesASecond) {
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

}  // namespace
