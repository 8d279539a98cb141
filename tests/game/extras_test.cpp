// The user's own entries in the extras folder, following the README's guide:
// a hat and a body added there load after the shipped ones, pass the
// inspection tool, and can never replace a shipped file.
#include <gtest/gtest.h>
#include "game/catalogue.h"
#include "game/game_data.h"
#include "platform/user_files.h"
#include "gui/zux_log.h"
#include "support/fixture_catalogue.h"
#include "support/gl_env.h"
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ExtrasTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        dir = MakeTempDir();
        shipped = std::make_unique<fixture::Catalogue>(dir);
        shipped->WriteAll(2);
        cd = std::make_unique<fixture::ScopedChdir>(dir);
        SetUserFilesRoot("");  // run from the program's folder: extras/ beside the settings
        gGame.sound.available = false;
        ZUX_GetLog().lines.clear();
    }
    void TearDown() override {
        UnloadAllCatalogues(gGame);
        cd.reset();
    }
    bool Logged(const std::string& text) const {
        const auto& lines = ZUX_GetLog().lines;
        return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
    }
    // A model file of the guide's steps: a quad written with the repo's MS3D writer.
    void WriteModel(const std::string& path, float half) {
        msModel model;
        fixture::MakeQuad(model, 0, 0, 0, half, true);
        fixture::WriteModel(dir + "/" + path, model);
    }

    std::string dir;
    std::unique_ptr<fixture::Catalogue> shipped;
    std::unique_ptr<fixture::ScopedChdir> cd;
};

// The README's walkthrough, step by step.
TEST_F(ExtrasTest, AHatAndABodyFromTheGuideLoadAfterTheShippedOnes) {
    // 1. A hat: its model and thumbnail in extras/hats/, its entry in extras/hats.ini.
    WriteModel("extras/hats/wizard.ms3d", 6);
    fixture::WriteTga(dir + "/extras/hats/wizard_thumb.tga", 128, 96, 90, 20, 160);
    fixture::WriteText(dir + "/extras/hats.ini",
                       "[info]\ncount = 1\n\n[hat0]\nmodel = wizard.ms3d\nthumb = wizard_thumb.tga\n"
                       "name = Wizard hat\nOffsetY = 4\n");
    // 2. A body: extras/characters/ and extras/characters.ini.
    WriteModel("extras/characters/robot.ms3d", 40);
    fixture::WriteText(dir + "/extras/characters.ini",
                       "[info]\ncount = 1\n\n[character0]\nmodel = robot.ms3d\nname = Robot\n"
                       "CameraZ = -450\nHatY = 40\n");
    // 3. The inspection tool's check passes for both models.
    for (const char* model : {"extras/hats/wizard.ms3d", "extras/characters/robot.ms3d"}) {
        const std::string command = std::string(GIMBLY_DIST_DIR) + "/gimbly3d-modelinfo " + model + " >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << model;
    }
    // 4. The next start loads them after the shipped entries.
    ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
    ASSERT_EQ(gGame.hats.size(), 3u);
    EXPECT_EQ(gGame.hats[2].name, "Wizard hat");
    EXPECT_EQ(gGame.hats[2].modelFile, "wizard.ms3d");
    EXPECT_FLOAT_EQ(gGame.hats[2].offset.y, 4.0f);
    EXPECT_TRUE(gGame.hats[2].model.loaded);
    EXPECT_EQ(gGame.hats[2].thumbnail.width, 128);
    ASSERT_EQ(gGame.characters.size(), 3u);
    EXPECT_EQ(gGame.characters[2].name, "Robot");
    EXPECT_FLOAT_EQ(gGame.characters[2].attach[Hat].y, 40.0f);
    EXPECT_TRUE(Logged("Loaded 1 of your own hat"));
    EXPECT_TRUE(Logged("Loaded 2 hats")) << "the shipped count is reported as before";
    EXPECT_EQ(gGame.loadError, "");
}

TEST_F(ExtrasTest, ANameTakenByAShippedFileIsRefusedAndBrokenEntriesAreSkipped) {
    WriteModel("extras/noses/part.ms3d", 3);  // the shipped noses' model file name
    WriteModel("extras/noses/long.ms3d", 3);
    fixture::WriteText(dir + "/extras/noses.ini",
                       "[info]\ncount = 4\n[nose0]\nmodel = part.ms3d\nname = Mine\n"
                       "[nose1]\nmodel = missing.ms3d\nname = Lost\n"
                       "[nose2]\nmodel = long.ms3d\nname = Long\n"
                       "[nose3]\nname = no model\n");
    ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
    ASSERT_EQ(gGame.noses.size(), 3u);
    EXPECT_EQ(gGame.noses[2].name, "Long");
    EXPECT_TRUE(Logged("Skipped nose0 in extras/noses.ini: part.ms3d is the name of a shipped file; rename it"));
    EXPECT_EQ(gGame.noses[0].name, "nose 0") << "the shipped entry is untouched";
    EXPECT_TRUE(Logged("Loaded 1 of your own nose"));
    EXPECT_EQ(gGame.loadError, "") << "a user's mistake is not a load failure";
}

// Every section of the user's catalogue that is looked at, loaded or
// skipped, is reported as the user's own; the first missing one ends it.
TEST_F(ExtrasTest, EverySectionLookedAtIsReportedAsTheUsersOwn) {
    WriteModel("extras/noses/long.ms3d", 3);
    fixture::WriteText(dir + "/extras/noses.ini",
                       "[info]\ncount = 5\n[nose0]\nmodel = PART.MS3D\n"  // the shipped part.ms3d
                       "[nose1]\nmodel = missing.ms3d\n[nose2]\nmodel = long.ms3d\n[nose3]\nname = no model\n");
    std::vector<std::string> noses;
    gGame.hooks.loadProgress = [&](const char* what, int done, int total) {
        const std::string name = what;
        if (name.find("noses") != std::string::npos)
            noses.push_back(name + " " + std::to_string(done) + "/" + std::to_string(total));
    };
    const bool loaded = LoadAllCatalogues(gGame);
    gGame.hooks.loadProgress = nullptr;
    ASSERT_TRUE(loaded) << gGame.loadError;
    EXPECT_EQ(noses, (std::vector<std::string>{"noses 1/2", "noses 2/2", "your noses 1/5", "your noses 2/5",
                                               "your noses 3/5"}));
    EXPECT_TRUE(Logged("Skipped nose0 in extras/noses.ini: PART.MS3D is the name of a shipped file; rename it"));
    EXPECT_EQ(gGame.noses.size(), 3u);
}

TEST_F(ExtrasTest, NoExtrasFolderChangesNothing) {
    ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
    EXPECT_EQ(gGame.hats.size(), 2u);
    EXPECT_EQ(gGame.characters.size(), 2u);
}

}  // namespace
