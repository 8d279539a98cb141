// Surprise Me's random figures, and a batch of choices: every change goes
// through the setters and is reported, and one sound plays for all of them.
#include <gtest/gtest.h>
#include "game/figure_choices.h"
#include "game/surprise.h"
#include "gui/zux_log.h"
#include "support/gl_env.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Fills gGame's catalogues with blank entries, as only their number matters for drawing and
// setting choices. The sizes differ to cover the edge cases: one pair of ears allows just entry 0
// or none, and the eyebrows have no entry.
class SurpriseTest : public ::testing::Test {
protected:
    void SetUp() override {
        gGame.characters.assign(5, CharacterInfo());
        gGame.eyes.assign(3, PairedPartInfo());
        gGame.ears.assign(1, PairedPartInfo());
        gGame.noses.assign(6, PartInfo());
        gGame.mouths.assign(2, PartInfo());
        gGame.eyebrows.clear();  // an empty catalogue: always none
        gGame.moustaches.assign(4, PartInfo());
        gGame.feet.assign(2, PairedPartInfo());
        gGame.hats.assign(7, HatInfo());
        gGame.mode = ModeSingle;
        // With sound unavailable, an attempt to play one leaves a line in the log, and the tests
        // count those lines instead of listening.
        gGame.sound.available = false;
        gGame.hooks = GameHooks();
    }
    void TearDown() override {
        gGame.characters.clear();
        gGame.eyes.clear();
        gGame.ears.clear();
        gGame.noses.clear();
        gGame.mouths.clear();
        gGame.moustaches.clear();
        gGame.feet.clear();
        gGame.hats.clear();
        // The hooks set by the tests hold references to local variables, so they must not outlive
        // the test.
        gGame.hooks = GameHooks();
        gGame.mode = ModeNone;
    }
    // Counts the lines whose text matches exactly; a line with anything added is not counted.
    static int LogCount(const std::string& text) {
        const auto& lines = ZUX_GetLog().lines;
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
    }
};

TEST_F(SurpriseTest, EverySeedGivesLegalIndicesAndEveryEntryComesUp) {
    // One slot per entry and one more for none: index -1 is counted in slot 0 and entry i in slot
    // i + 1.
    std::vector<std::vector<int>> seen(kCategoryCount);
    for (int c = 0; c < kCategoryCount; ++c)
        seen[static_cast<size_t>(c)].assign(static_cast<size_t>(gGame.CatalogueSize(static_cast<PartCategory>(c)) + 1), 0);
    int nones = 0, parts = 0;
    for (unsigned seed = 1; seed <= 5000; ++seed) {
        srand(seed);
        const FigureChoices f = SurpriseChoices(gGame);
        for (int c = 0; c < kCategoryCount; ++c) {
            const int size = gGame.CatalogueSize(static_cast<PartCategory>(c));
            const int index = f.index[c];
            if (c == CategoryCharacter) {
                // A figure must have a body, so none is not allowed here as it is for the parts.
                ASSERT_GE(index, 0) << seed;
            } else {
                ASSERT_GE(index, -1) << seed;
                // An empty catalogue gives none every time and would push up the share measured
                // below, so it is left out.
                if (size > 0) {
                    ++parts;
                    nones += index == -1;
                }
            }
            // The floor of 1 keeps the limit meaningful for an empty catalogue, whose index must
            // be -1.
            ASSERT_LT(index, std::max(size, 1)) << "category " << c << " seed " << seed;
            // Counted only after the range checks, which end the test before a bad index could
            // reach outside the vector.
            ++seen[static_cast<size_t>(c)][static_cast<size_t>(index + 1)];
        }
        EXPECT_EQ(f.index[CategoryEyebrows], -1);
    }
    for (int c = 0; c < kCategoryCount; ++c) {
        const int size = gGame.CatalogueSize(static_cast<PartCategory>(c));
        for (int i = 0; i < size; ++i)
            EXPECT_GT(seen[static_cast<size_t>(c)][static_cast<size_t>(i + 1)], 0) << "category " << c << " entry " << i;
    }
    // None comes about once in kSurpriseNoneChance parts.
    const double share = static_cast<double>(nones) / parts;
    // Seven part categories with entries and 5000 seeds give 35000 draws, so a share outside half
    // to one and a half times the expected one is no chance result.
    EXPECT_GT(share, 0.5 / kSurpriseNoneChance);
    EXPECT_LT(share, 1.5 / kSurpriseNoneChance);
}

TEST_F(SurpriseTest, SameSeedSameFigure) {
    srand(77);
    const FigureChoices first = SurpriseChoices(gGame);
    srand(77);
    EXPECT_EQ(SurpriseChoices(gGame), first);
}

TEST_F(SurpriseTest, ABatchReportsEveryChangeAndPlaysOneSound) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";  // the log needs the toolkit
    std::vector<int> reported;
    gGame.hooks.choiceReported = [&](const PlayerInfo&, PartCategory category, int) { reported.push_back(category); };
    PlayerInfo player;
    FigureChoices target;
    target.index[CategoryCharacter] = 4;
    // A new player has entry 0 everywhere, so asking for 0 changes nothing, and only the body, the
    // eyebrows and the hat differ.
    for (int c = CategoryEyes; c < kCategoryCount; ++c) target.index[c] = c == CategoryEyebrows ? -1 : 0;
    target.index[CategoryHat] = 6;
    ZUX_GetLog().lines.clear();
    // The log must be long enough to keep every line of a batch, or the count of sound lines could
    // miss one. The limit is set back to 10 at the end.
    ZUX_GetLog().maxLines = 1000;
    EXPECT_EQ(ApplyChoices(player, target, true), 3);  // body, eyebrows (0 -> none), hat
    EXPECT_EQ(ChoicesOf(player), target);
    // Changes are reported in category order, not in the order in which the target was filled in.
    EXPECT_EQ(reported, (std::vector<int>{CategoryCharacter, CategoryEyebrows, CategoryHat}));
    EXPECT_EQ(LogCount("Not playing sample - sound is disabled"), 1);

    // However many choices change, one sound; none changed, no sound.
    for (unsigned seed = 1; seed < 200; ++seed) {
        ZUX_GetLog().lines.clear();
        srand(seed);
        const FigureChoices before = ChoicesOf(player);
        const int calls = ApplyChoices(player, SurpriseChoices(gGame), true);
        EXPECT_EQ(LogCount("Not playing sample - sound is disabled"), calls > 0 ? 1 : 0) << seed;
        // The returned count is zero exactly when the figure is the same as before; a random
        // figure may happen to equal the last one.
        EXPECT_EQ(calls > 0, ChoicesOf(player) != before);
    }
    ZUX_GetLog().lines.clear();
    // A player's own choices applied again must change nothing and stay silent.
    EXPECT_EQ(ApplyChoices(player, ChoicesOf(player), true), 0);
    EXPECT_EQ(LogCount("Not playing sample - sound is disabled"), 0);
    // The hold on sounds must be fully released after the batches, including the one that changed
    // nothing.
    EXPECT_EQ(gGame.sound.held, 0);
    ZUX_GetLog().maxLines = 10;
}

TEST_F(SurpriseTest, LooksAreDrawnWithinTheirRangesAfterTheChoices) {
    int asMade = 0, looks = 0;
    // One flag per size from 85 % to 115 % in steps of 5: 85 falls in slot 0, 100 in slot 3 and
    // 115 in slot 6.
    bool sizes[7] = {}, raised = false, spaced = false;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        srand(seed);
        const FigureChoices f = SurpriseChoices(gGame);
        for (int c = 0; c < kCategoryCount; ++c) {
            const PartLook& look = f.look[c];
            if (gGame.CatalogueSize(static_cast<PartCategory>(c)) <= 0) {
                EXPECT_TRUE(look.AsMade()) << "no entries, no look";
                continue;
            }
            // Clamping leaves a legal look alone, so an unchanged result proves it is in range and
            // on the steps.
            ASSERT_EQ(ClampLook(c, look), look) << "within the category's range";
            ++looks;
            asMade += look.colour == kAsMade;
            if (look.colour != kAsMade) {
                ASSERT_GE(SwatchIndex(look.colour), 0);
            }
            const int percent = SizePercent(look);
            ASSERT_GE(percent, 85);
            ASSERT_LE(percent, 115);
            sizes[(percent - 85) / 5] = true;
            // Random looks stay well inside what the editor allows, which lets a hat go down to
            // -12, for example.
            ASSERT_LE(std::fabs(look.raise), 2.0f);
            ASSERT_LE(std::fabs(look.spacing), 1.0f);
            raised = raised || look.raise != 0.0f;
            spaced = spaced || look.spacing != 0.0f;
        }
    }
    for (bool seen : sizes) EXPECT_TRUE(seen);
    EXPECT_TRUE(raised);
    EXPECT_TRUE(spaced);
    const double share = static_cast<double>(asMade) / looks;
    // Eight categories with entries and 3000 seeds give 24000 looks, enough for this narrower band
    // of a fifth either way.
    EXPECT_GT(share, 0.8 / kSurpriseAsMadeChance);
    EXPECT_LT(share, 1.2 / kSurpriseAsMadeChance);

    // The choices come out as they did before looks were drawn: the looks' draws follow them.
    srand(5);
    const FigureChoices f = SurpriseChoices(gGame);
    srand(5);
    // The first draw after seeding picks the body out of five. A look drawn ahead of it would use
    // up that number, and the same seed would give another figure.
    const int body = rand() % 5;
    EXPECT_EQ(f.index[CategoryCharacter], body);
}

TEST_F(SurpriseTest, ABatchOfLooksAloneIsReportedAndSoundsOnce) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    std::vector<int> reported;
    gGame.hooks.lookReported = [&](const PlayerInfo&, PartCategory category, const PartLook&) {
        reported.push_back(category);
    };
    PlayerInfo player;
    // Starts from the player's own choices, so the two looks set below are the only differences.
    FigureChoices target = ChoicesOf(player);
    target.look[CategoryNose].colour = 0xFF0000;
    // 1.1 lies on a 5 % step, so clamping leaves it alone and the player ends up equal to the
    // target.
    target.look[CategoryHat].size = 1.1f;
    ZUX_GetLog().lines.clear();
    EXPECT_EQ(ApplyChoices(player, target, true), 2);
    EXPECT_EQ(ChoicesOf(player), target);
    EXPECT_EQ(reported, (std::vector<int>{CategoryNose, CategoryHat}));
    // Two changed looks and no changed entry still make one sound, as a batch of choices does.
    EXPECT_EQ(LogCount("Not playing sample - sound is disabled"), 1);
}

}  // namespace
