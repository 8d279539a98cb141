// The setters: range checks, what is stored, the announcement of reported
// choices, and the sound log lines.
#include <gtest/gtest.h>
#include "game/choosing.h"
#include "game/game_data.h"
#include "gui/zux_log.h"
#include "support/gl_env.h"
#include <algorithm>
#include <vector>

namespace {

// Catalogues of plain records: the setters only look at their sizes.
class ChoosingTest : public ::testing::Test {
protected:
    // The records live in the global gGame, so they are set afresh for each test. The catalogues
    // have different sizes (3 bodies, 2 eyes, 5 hats, 1 nose), so a check against the wrong
    // catalogue gives a different answer. The log is emptied because LogCount counts from its
    // start.
    void SetUp() override {
        gGame.characters.assign(3, CharacterInfo());
        gGame.eyes.assign(2, PairedPartInfo());
        gGame.hats.assign(5, HatInfo());
        gGame.noses.assign(1, PartInfo());
        gGame.mode = ModeSingle;
        gGame.sound.available = false;
        player = PlayerInfo();
        ZUX_GetLog().lines.clear();
    }
    // gGame outlives the test, so leftover records would reach later tests. Hooks, sample slots
    // and the volume are not put back here: a test that changes those must restore them itself.
    void TearDown() override {
        gGame.characters.clear();
        gGame.eyes.clear();
        gGame.hats.clear();
        gGame.noses.clear();
        gGame.mode = ModeNone;
        gGame.sound.available = false;
    }
    // Compares the whole text of a line, so a message with anything added to it is not counted.
    int LogCount(const std::string& text) const {
        const auto& lines = ZUX_GetLog().lines;
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const LogLine& l) { return l.text == text; }));
    }
    PlayerInfo player;
};

TEST_F(ChoosingTest, PartIndexRange) {
    struct Case {
        int index;
        int stored;
    };
    // With two eyes, 0 and 1 are entries and -1 means no part, so all three are stored. 2 is one
    // past the end, and -2 and 1000 are further out: these are refused and the marker 7 stays.
    const Case cases[] = {{1, 1}, {0, 0}, {-1, -1}, {2, 7}, {-2, 7}, {1000, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        player.Part(CategoryEyes) = 7;  // a marker: unchanged when refused
        SetPlayerPart(player, CategoryEyes, c.index, true);
        EXPECT_EQ(player.Part(CategoryEyes), c.stored);
    }
}

TEST_F(ChoosingTest, NetworkModesStoreLikeSinglePlayer) {
    for (GameMode mode : {ModeServer, ModeClient}) {
        gGame.mode = mode;  // no session: the report goes nowhere, the choice stays
        player = PlayerInfo();
        SetPlayerPart(player, CategoryHat, 3, true);
        // 9 is outside the three bodies, so the fallback to body 0 must work in the network modes
        // too.
        SetPlayerCharacter(player, 9, true);
        EXPECT_EQ(player.Part(CategoryHat), 3);
        EXPECT_EQ(player.bodyIndex, 0);
    }
}

TEST_F(ChoosingTest, PartSetterTouchesOnlyItsOwnCategory) {
    SetPlayerPart(player, CategoryHat, 4, false);
    EXPECT_EQ(player.Part(CategoryHat), 4);
    // Checks the categories numbered below the hat, whose parts must still hold the 0 of a fresh
    // PlayerInfo.
    for (int c = CategoryEyes; c < CategoryHat; ++c)
        EXPECT_EQ(player.Part(static_cast<PartCategory>(c)), 0) << c;
    // Categories that are not parts are refused.
    SetPlayerPart(player, CategoryCharacter, 1, false);
    // 9 is one past the hat, the last category. Without the refusal it would index past the end of
    // the part array.
    SetPlayerPart(player, static_cast<PartCategory>(9), 1, false);
    EXPECT_EQ(player.bodyIndex, 0);
}

TEST_F(ChoosingTest, BodyOutsideTheCatalogueBecomesZeroAndResetsTheEyes) {
    // A part index out of range is refused, but a body index out of range is replaced by 0. The
    // values are below the range, one past the last of three bodies, and far beyond it.
    for (int index : {-5, 3, 1 << 30}) {
        SCOPED_TRACE(index);
        player.bodyIndex = 2;
        // Nonzero values, so that the zeros checked below can only come from the setter.
        player.eyeLook = Vector3(5, -3, 0);
        player.eyeLookTarget = Vector3(1, 2, 0);
        player.eyebrowRaise = 1.25f;
        SetPlayerCharacter(player, index, false);
        EXPECT_EQ(player.bodyIndex, 0);
        // Compares addresses: CharacterOf must point at the catalogue's own record, not at a copy.
        EXPECT_EQ(gGame.CharacterOf(player), &gGame.characters[0]);
        EXPECT_EQ(player.eyeLook.x, 0.0f);
        EXPECT_EQ(player.eyeLook.y, 0.0f);
        EXPECT_EQ(player.eyeLookTarget.y, 0.0f);
        EXPECT_EQ(player.eyebrowRaise, 0.0f);
    }
    SetPlayerCharacter(player, 2, false);
    EXPECT_EQ(player.bodyIndex, 2);
    EXPECT_EQ(gGame.CharacterOf(player), &gGame.characters[2]);
}

TEST_F(ChoosingTest, ChoiceByCategory) {
    SetPlayerChoice(player, CategoryCharacter, 1, false);
    // -1 goes through the general setter as "no nose", while the body choice beside it lands in
    // bodyIndex rather than in a part.
    SetPlayerChoice(player, CategoryNose, -1, false);
    SetPlayerChoice(player, CategoryHat, 3, false);
    EXPECT_EQ(player.bodyIndex, 1);
    EXPECT_EQ(player.Part(CategoryNose), -1);
    EXPECT_EQ(player.Part(CategoryHat), 3);
}

TEST_F(ChoosingTest, ResetGivesBodyZeroAndEveryFirstPart) {
    player.bodyIndex = 2;
    // Starts from "none" everywhere, so the zeros below come from the reset. The fixture leaves
    // most part catalogues unfilled, yet those parts must become 0 as well.
    for (int32_t& p : player.partIndex) p = -1;
    ResetPlayerParts(player);
    EXPECT_EQ(player.bodyIndex, 0);
    for (int32_t p : player.partIndex) EXPECT_EQ(p, 0);
}

TEST_F(ChoosingTest, SoundOffLogsEveryChoiceButNotARefusedOne) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    // Cleared again so that lines logged while the toolkit starts are not counted.
    ZUX_GetLog().lines.clear();
    const std::string disabled = "Not playing sample - sound is disabled";
    // With sound off, each attempt to play a sample leaves one log line, so counting these lines
    // counts the attempts. Choosing "none" is a stored choice and makes its sound too.
    SetPlayerPart(player, CategoryEyes, -1, true);
    EXPECT_EQ(LogCount(disabled), 1);
    SetPlayerPart(player, CategoryEyes, 2, true);  // one past the end
    EXPECT_EQ(LogCount(disabled), 1);
    // This index is replaced by 0 rather than refused, so it counts as a choice and the total goes
    // from 1 to 2.
    SetPlayerCharacter(player, -5, false);
    EXPECT_EQ(LogCount(disabled), 2);
    ResetPlayerParts(player);  // one sound: the body's
    EXPECT_EQ(LogCount(disabled), 3);
}

TEST_F(ChoosingTest, MissingSampleIsLogged) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    ZUX_GetLog().lines.clear();
    gGame.sound.available = true;
    // Sound is on but no sample is loaded, so the log must name the missing sample and not the
    // disabled sound.
    for (SAMPLE*& s : gGame.sounds) s = nullptr;
    SetPlayerPart(player, CategoryHat, 1, false);
    EXPECT_EQ(LogCount("Not playing sample - sample is NULL"), 1);
    EXPECT_EQ(LogCount("Not playing sample - sound is disabled"), 0);
}

TEST_F(ChoosingTest, OnlyReportedChoicesThatAreStoredAreAnnounced) {
    struct Heard {
        PartCategory category;
        int index;
    };
    std::vector<Heard> heard;
    gGame.hooks.choiceReported = [&](const PlayerInfo& p, PartCategory category, int index) {
        EXPECT_EQ(&p, &player);
        // The hook runs after the store, so the player already holds the reported index. For body
        // 9 that is the stored 0, not the number asked for.
        EXPECT_EQ(category == CategoryCharacter ? p.bodyIndex : p.Part(category), index)
            << "announced after it is stored";
        heard.push_back({category, index});
    };
    SetPlayerPart(player, CategoryHat, 3, true);
    SetPlayerPart(player, CategoryHat, 4, false);   // not reported
    SetPlayerPart(player, CategoryHat, 5, true);    // refused: one past the end
    SetPlayerCharacter(player, 9, true);            // out of range: becomes 0
    SetPlayerChoice(player, CategoryEyes, -1, true);
    ResetPlayerParts(player);                       // never reported
    // The hook holds references to locals of this test, so it must be cleared before they go. It
    // is done ahead of the ASSERT below, which leaves the test at once when it fails.
    gGame.hooks.choiceReported = nullptr;
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].category, CategoryHat);
    EXPECT_EQ(heard[0].index, 3);
    EXPECT_EQ(heard[1].category, CategoryCharacter);
    EXPECT_EQ(heard[1].index, 0);
    EXPECT_EQ(heard[2].category, CategoryEyes);
    EXPECT_EQ(heard[2].index, -1);
}

TEST_F(ChoosingTest, SamplesPlayCentredAtAVolumeTheMixerTakes) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    SAMPLE* sample = create_sample(8, FALSE, 22050, 16);
    ASSERT_NE(sample, nullptr);
    gGame.sound.available = true;
    gGame.sounds[CategoryHat] = sample;
    struct Call {
        SAMPLE* sample;
        int volume, pan, frequency;
    };
    std::vector<Call> calls;
    // Takes the place of real playback and records the arguments that would reach the mixer.
    gGame.sound.play = [&](SAMPLE* s, int volume, int pan, int frequency) {
        calls.push_back({s, volume, pan, frequency});
    };
    // Pairs of the volume set and the volume expected. Allegro takes 0 to 255, so -40 becomes 0
    // and 999 becomes 255, while values in range pass unchanged.
    const std::pair<int, int> volumes[] = {{192, 192}, {0, 0}, {255, 255}, {-40, 0}, {999, 255}};
    for (const auto& v : volumes) {
        gGame.sound.volume = v.first;
        SetPlayerPart(player, CategoryHat, 1, false);
        // An ASSERT, because back() on an empty vector is undefined.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().sample, sample);
        EXPECT_EQ(calls.back().volume, v.second) << v.first;
        EXPECT_EQ(calls.back().pan, 128) << "the centre, not the left speaker";
        EXPECT_EQ(calls.back().frequency, 1000);
    }
    EXPECT_EQ(calls.size(), 5u);
    gGame.sound.play = nullptr;
    gGame.sound.volume = 192;
    // The slot is emptied before the sample is destroyed, so that gGame keeps no pointer to freed
    // memory.
    gGame.sounds[CategoryHat] = nullptr;
    destroy_sample(sample);
}

TEST_F(ChoosingTest, LooksAreClampedStoredAndReportedWithoutSound) {
    std::vector<std::pair<PartCategory, PartLook>> heard;
    gGame.hooks.lookReported = [&](const PlayerInfo&, PartCategory c, const PartLook& look) {
        heard.push_back({c, look});
    };
    // Values the eyes cannot take as they are: size 9 comes back as 1.4, raise 3.4 as 3 and
    // spacing 30 as 8.
    PartLook wild;
    wild.colour = 0xFF0000;
    wild.size = 9.0f;
    wild.raise = 3.4f;
    wild.spacing = 30.0f;
    SetPlayerLook(player, CategoryEyes, wild, true);
    EXPECT_EQ(player.looks[CategoryEyes].colour, 0xFF0000);
    EXPECT_EQ(player.looks[CategoryEyes].size, 1.4f);
    EXPECT_EQ(player.looks[CategoryEyes].raise, 3.0f);
    EXPECT_EQ(player.looks[CategoryEyes].spacing, 8.0f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, CategoryEyes);
    EXPECT_EQ(heard[0].second, player.looks[CategoryEyes]) << "the report carries the clamped look";
    SetPlayerLook(player, CategoryHat, wild, false);
    EXPECT_EQ(heard.size(), 1u) << "no report asked for";
    // 9 is past the last category, so it must be turned away before it is used as an index into
    // looks.
    SetPlayerLook(player, static_cast<PartCategory>(9), wild, true);
    EXPECT_EQ(heard.size(), 1u) << "no such category";
    EXPECT_EQ(LogCount("Not playing sample - sound is disabled"), 0) << "a look makes no sound";
    gGame.hooks.lookReported = nullptr;
}

TEST_F(ChoosingTest, AnotherEntryKeepsTheLookAndAResetForgetsIt) {
    PartLook bigger;
    bigger.size = 1.2f;
    // A look belongs to the category, not to the chosen entry, so choosing other eyes or another
    // body leaves it in place. ResetPlayerParts is what returns it to as made.
    SetPlayerLook(player, CategoryEyes, bigger, false);
    SetPlayerPart(player, CategoryEyes, 1, false);
    EXPECT_EQ(player.looks[CategoryEyes], bigger);
    SetPlayerCharacter(player, 2, false);
    EXPECT_EQ(player.looks[CategoryEyes], bigger);
    ResetPlayerParts(player);
    for (const PartLook& look : player.looks) EXPECT_TRUE(look.AsMade());
}

}  // namespace
