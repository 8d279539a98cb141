// A fixture for the tests that draw dressed figures: the toolkit at 1024x768,
// the shipped catalogues loaded from the program's folder with the program's
// GL settings, and everything put back afterwards.
#pragma once
#include <gtest/gtest.h>
#include "game/catalogue.h"
#include "game/game_data.h"
#include "support/fake_input.h"
#include "support/figure_frames.h"
#include "support/gl_env.h"
#include <filesystem>

class ShippedFiguresTest : public ::testing::Test {
protected:
    // Call from SetUp (with ASSERT, so a failure ends the test).
    ::testing::AssertionResult LoadShipped(const CatalogueOptions& options = CatalogueOptions()) {
        input->advancePerClockRead = 0;  // poses move only when the test says so
        cwd = std::filesystem::current_path();
        std::filesystem::current_path(DistDir());
        UseFigureSettings();
        if (!LoadAllCatalogues(gGame, options)) return ::testing::AssertionFailure() << gGame.loadError;
        loaded = true;
        return ::testing::AssertionSuccess();
    }
    void TearDown() override {
        if (loaded) UnloadAllCatalogues(gGame);
        gGame.roster.clear();
        gGame.mode = ModeNone;
        if (!cwd.empty()) std::filesystem::current_path(cwd);
    }

    ScopedFakeInput input;
    std::filesystem::path cwd;
    bool loaded = false;
};
