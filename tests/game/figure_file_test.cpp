// Saved figures: the text round trip, damaged texts, and finding entries
// again in catalogues that changed since the save.
#include <gtest/gtest.h>
#include "game/figure_file.h"

namespace {

// Plain records: only their model files and names matter here.
class FigureFileTest : public ::testing::Test {
protected:
    // The part catalogues other than eyes and hats stay empty. All parts start at -1, so a test
    // sets just the choices it is about and the rest must come back as none.
    void SetUp() override {
        game.characters.resize(2);
        game.characters[0].modelFile = "blobby.ms3d";
        game.characters[0].name = "Blobby";
        game.characters[1].modelFile = "pear.ms3d";
        game.characters[1].name = "Pear";
        game.eyes.resize(2);
        game.eyes[0].modelFile = "round_l.ms3d";
        game.eyes[0].name = "Round";
        game.eyes[1].modelFile = "cat_l.ms3d";
        game.eyes[1].name = "Cat";
        game.hats.resize(3);
        // Two hats share cap.ms3d and differ by name, so the model file alone cannot tell index 1
        // from index 2.
        const char* hats[][2] = {{"top.ms3d", "Top hat"}, {"cap.ms3d", "Cap"}, {"cap.ms3d", "Red cap"}};
        for (int i = 0; i < 3; ++i) {
            game.hats[static_cast<size_t>(i)].modelFile = hats[i][0];
            game.hats[static_cast<size_t>(i)].name = hats[i][1];
        }
        for (int32_t& p : player.partIndex) p = -1;
    }
    GameData game;
    PlayerInfo player;
};

TEST_F(FigureFileTest, TextRoundTripKeepsEveryChoice) {
    player.bodyIndex = 1;
    player.Part(CategoryEyes) = 1;
    player.Part(CategoryHat) = 2;
    // Carries the choices as model files and names, not as indices, which is what lets a figure
    // survive a changed catalogue. The figure's own name and date are filled in by the caller.
    FigureRecord saved = DescribeFigure(game, player);
    saved.name = "Sunday best";
    saved.date = "2026-12-21 14:30:05";
    const std::string text = FigureText(saved);
    EXPECT_NE(text.find("[figure]\n"), std::string::npos);
    EXPECT_NE(text.find("character = pear.ms3d\n"), std::string::npos);
    EXPECT_NE(text.find("hat_name = Red cap\n"), std::string::npos);
    // A part set to none is written as a key with an empty value. It reads back as -1 and is not
    // reported as missing.
    EXPECT_NE(text.find("nose = \n"), std::string::npos);

    FigureRecord loaded;
    std::string error;
    ASSERT_TRUE(ParseFigure(text, loaded, error)) << error;
    EXPECT_EQ(loaded.name, "Sunday best");
    EXPECT_EQ(loaded.date, "2026-12-21 14:30:05");
    const ResolvedFigure resolved = ResolveFigure(game, loaded);
    EXPECT_TRUE(resolved.missing.empty());
    EXPECT_EQ(resolved.index[CategoryCharacter], 1);
    EXPECT_EQ(resolved.index[CategoryEyes], 1);
    EXPECT_EQ(resolved.index[CategoryHat], 2) << "same model, told apart by name";
    EXPECT_EQ(resolved.index[CategoryNose], -1);
}

TEST_F(FigureFileTest, ReorderedCatalogueStillFindsEveryEntry) {
    player.bodyIndex = 0;
    player.Part(CategoryEyes) = 0;
    player.Part(CategoryHat) = 1;
    const FigureRecord saved = DescribeFigure(game, player);
    std::swap(game.characters[0], game.characters[1]);
    std::swap(game.eyes[0], game.eyes[1]);
    // The Red cap now comes first and has the same model as the saved Cap. A search that stopped
    // at the first matching model would give 0 instead of 1.
    std::swap(game.hats[0], game.hats[2]);  // Cap stays at 1, Red cap moves to 0
    const ResolvedFigure resolved = ResolveFigure(game, saved);
    EXPECT_TRUE(resolved.missing.empty());
    EXPECT_EQ(resolved.index[CategoryCharacter], 1);
    EXPECT_EQ(resolved.index[CategoryEyes], 1);
    EXPECT_EQ(resolved.index[CategoryHat], 1);
}

TEST_F(FigureFileTest, RenamedEntryIsFoundByModelAndAMissingOneBecomesNone) {
    player.bodyIndex = 1;
    player.Part(CategoryEyes) = 1;
    player.Part(CategoryHat) = 0;
    // Three outcomes follow from this record: the eyes still match by model, the hat matches by
    // neither model nor name and becomes -1, and the lost body becomes 0, since a figure cannot be
    // without a body.
    const FigureRecord saved = DescribeFigure(game, player);
    game.eyes[1].name = "Cat's eyes";  // renamed: same model
    game.hats.erase(game.hats.begin());  // the top hat is gone
    game.characters.pop_back();          // and so is the Pear
    const ResolvedFigure resolved = ResolveFigure(game, saved);
    EXPECT_EQ(resolved.index[CategoryEyes], 1);
    EXPECT_EQ(resolved.index[CategoryHat], -1);
    EXPECT_EQ(resolved.index[CategoryCharacter], 0);
    ASSERT_EQ(resolved.missing.size(), 2u);
    // The text is the category, the entry's name and its model in brackets, with the body ahead of
    // the parts.
    EXPECT_EQ(resolved.missing[0], "character Pear (pear.ms3d)");
    EXPECT_EQ(resolved.missing[1], "hat Top hat (top.ms3d)");
}

TEST_F(FigureFileTest, ModelAndNameOfDifferentEntriesResolveByTheModel) {
    // Round's model under Cat's name: the model says what is drawn.
    FigureRecord saved;
    // In each choice the model and the name point at different entries. For the hat, top.ms3d is
    // index 0 and "Red cap" is index 2, and the model wins. Nothing counts as missing, because an
    // entry was found.
    saved.choices[CategoryCharacter] = FigureChoice{"pear.ms3d", "Blobby"};
    saved.choices[CategoryEyes] = FigureChoice{"round_l.ms3d", "Cat"};
    saved.choices[CategoryHat] = FigureChoice{"top.ms3d", "Red cap"};
    const ResolvedFigure resolved = ResolveFigure(game, saved);
    EXPECT_TRUE(resolved.missing.empty());
    EXPECT_EQ(resolved.index[CategoryCharacter], 1);
    EXPECT_EQ(resolved.index[CategoryEyes], 0);
    EXPECT_EQ(resolved.index[CategoryHat], 0);
    // With no entry of that model, the name finds it.
    saved.choices[CategoryEyes] = FigureChoice{"gone.ms3d", "Cat"};
    // The order of the search is thus model and name together, then the model alone, then the name
    // alone.
    EXPECT_EQ(ResolveFigure(game, saved).index[CategoryEyes], 1);
}

TEST_F(FigureFileTest, LooksRoundTripWithEveryKey) {
    player.bodyIndex = 1;
    player.Part(CategoryEyes) = 1;
    player.Part(CategoryHat) = 0;
    // One colour per category. -1 means the colour as made and writes no line, while 0x000000 is
    // real black and must be written, so zero cannot stand for "not set".
    const int32_t colours[kCategoryCount] = {0xFFE0C4, 0x1E88E5, 0x000000, 0xE53935, -1, 0x3B2A20, 0xFFFFFF, 0x43A047, 0x8E24AA};
    for (int c = 0; c < kCategoryCount; ++c) {
        PartLook look;
        look.colour = colours[c];
        // Gives a different size to each part: eyes (1) 0.75, feet (7) 1.05, hat (8) 1.1. Raise is
        // the number minus 4, so eyes get -3 and the hat 4, but just where LookRangeOf allows it.
        look.size = c == CategoryCharacter ? 1.2f : 0.7f + 0.05f * static_cast<float>(c);
        look.raise = LookRangeOf(c).raises ? static_cast<float>(c - 4) : 0.0f;
        look.spacing = LookRangeOf(c).spaces ? -static_cast<float>(c) : 0.0f;
        // Sums such as 0.7 + 0.05 * c are not exact in floating point. Clamping first puts them on
        // the steps that loading also uses, so the looks can be compared with == below.
        player.looks[c] = ClampLook(c, look);
    }
    const std::string text = FigureText(DescribeFigure(game, player));
    for (const char* line : {"characterColour = FFE0C4\n", "characterSize = 1.2\n", "eyesColour = 1E88E5\n",
                             "earsColour = 000000\n", "eyesSize = 0.75\n", "eyesRaise = -3\n", "eyesSpacing = -1\n",
                             "hatSize = 1.1\n", "hatRaise = 4\n", "feetSize = 1.05\n", "eyebrowsSpacing = -5\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("mouthColour"), std::string::npos) << "as made writes nothing";
    EXPECT_EQ(text.find("feetRaise"), std::string::npos);

    FigureRecord loaded;
    std::string error;
    ASSERT_TRUE(ParseFigure(text, loaded, error)) << error;
    const ResolvedFigure resolved = ResolveFigure(game, loaded);
    EXPECT_TRUE(resolved.clamped.empty());
    for (int c = 0; c < kCategoryCount; ++c) EXPECT_EQ(resolved.looks[c], player.looks[c]) << c;
    EXPECT_EQ(FigureText(loaded), text) << "written again the same";
}

TEST_F(FigureFileTest, AFigureWithoutLooksIsAsMadeAndWritesAsBefore) {
    player.Part(CategoryEyes) = 0;
    const std::string text = FigureText(DescribeFigure(game, player));
    // Searches for the endings of the look keys, so one of them under any category would be found.
    for (const char* key : {"Colour", "Size", "Raise", "Spacing"}) EXPECT_EQ(text.find(key), std::string::npos) << key;
    FigureRecord loaded;
    std::string error;
    ASSERT_TRUE(ParseFigure("[figure]\ncharacter = blobby.ms3d\n", loaded, error)) << error;
    const ResolvedFigure resolved = ResolveFigure(game, loaded);
    for (const PartLook& look : resolved.looks) EXPECT_TRUE(look.AsMade());
    EXPECT_TRUE(resolved.clamped.empty());
}

TEST_F(FigureFileTest, LookValuesOutsideTheirRangeAreClampedAndNamed) {
    // Mixes values that are too large, not numbers, not colours, or not allowed for the category.
    // One bad value must not make ParseFigure refuse the figure: the limits are applied when it is
    // resolved.
    const std::string text =
        "[figure]\ncharacter = blobby.ms3d\ncharacterSize = 3\neyesSize = 1.13\neyesRaise = -99\n"
        "feetRaise = 4\nhatColour = blue\nnoseColour = #00ff7f\nmouthSize = huge\nearsSpacing = nan\n"
        "eyebrowsSpacing = 1e30\nmoustacheRaise = 2.6\n";
    FigureRecord loaded;
    std::string error;
    ASSERT_TRUE(ParseFigure(text, loaded, error)) << error;
    const ResolvedFigure resolved = ResolveFigure(game, loaded);
    EXPECT_EQ(resolved.looks[CategoryCharacter].size, 1.2f);
    EXPECT_EQ(resolved.looks[CategoryEyes].size, 1.15f) << "snapped, in range: not named";
    EXPECT_EQ(resolved.looks[CategoryEyes].raise, -12.0f);
    // Feet cannot be raised, so 4 becomes 0 and the key is named, although 4 is a raise the hat
    // accepts.
    EXPECT_EQ(resolved.looks[CategoryFeet].raise, 0.0f);
    EXPECT_EQ(resolved.looks[CategoryHat].colour, -1);
    EXPECT_EQ(resolved.looks[CategoryNose].colour, 0x00FF7F);
    EXPECT_EQ(resolved.looks[CategoryMouth].size, 1.0f);
    // nan compares false with both ends of a range, so plain limit checks would let it through. It
    // must become the value as made.
    EXPECT_EQ(resolved.looks[CategoryEars].spacing, 0.0f);
    EXPECT_EQ(resolved.looks[CategoryEyebrows].spacing, 8.0f);
    // 2.6 is within the range and rounds to the whole step 3, so it is not named.
    EXPECT_EQ(resolved.looks[CategoryMoustache].raise, 3.0f);
    // The keys come in category order, not in the order of the file, where feetRaise stands before
    // mouthSize.
    EXPECT_EQ(resolved.clamped, (std::vector<std::string>{"characterSize", "eyesRaise", "earsSpacing", "mouthSize",
                                                          "eyebrowsSpacing", "feetRaise", "hatColour"}));
}

TEST(FigureText, DamagedTextsAreRefused) {
    struct Case {
        std::string text;
        const char* error;
    };
    // The text with a zero byte is built with its length, 24, because a C string would end at that
    // byte and the case would lose it.
    const Case cases[] = {
        {"", "no [figure] section"},
        {"character = blobby.ms3d\n", "no [figure] section"},
        {"[figures]\ncharacter = blobby.ms3d\n", "no [figure] section"},
        {"[figure]\nname = x\n", "no body"},
        {"[figure]\ncharacter =\n", "no body"},
        {std::string("[figure]\ncharacter = a\0b\n", 24), "the file is not text"},
        {"[figure]\ncharacter = a\n" + std::string(70000, '#'), "the file is too long"},
    };
    for (const Case& c : cases) {
        // Shortened so that the text of 70000 signs does not fill a failure message.
        SCOPED_TRACE(c.text.substr(0, 40));
        FigureRecord figure;
        std::string error;
        EXPECT_FALSE(ParseFigure(c.text, figure, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(FigureText, OtherSectionsCommentsAndLineEndingsAreTolerated) {
    FigureRecord figure;
    std::string error;
    // The character key under [other] comes first and must not be taken. The lines mix both kinds
    // of line ending, and the unknown key and the line without an equals sign are passed over.
    ASSERT_TRUE(ParseFigure("; saved\r\n[other]\ncharacter = wrong.ms3d\r\n[figure]\r\n"
                            "  character =  pip.ms3d  \r\nhat = cap.ms3d\nunknown = 1\nno equals\n",
                            figure, error))
        << error;
    EXPECT_EQ(figure.choices[CategoryCharacter].model, "pip.ms3d");
    EXPECT_EQ(figure.choices[CategoryHat].model, "cap.ms3d");
}

TEST(FigureText, AByteOrderMarkAtTheStartIsSkipped) {
    FigureRecord figure;
    std::string error;
    // The three mark bytes stand directly before the bracket. If they were kept, the first line
    // would not read as [figure] and the text would be refused.
    ASSERT_TRUE(ParseFigure("\xEF\xBB\xBF[figure]\r\nname = Marked\r\ncharacter = pip.ms3d\r\n", figure, error))
        << error;
    EXPECT_EQ(figure.name, "Marked");
    EXPECT_EQ(figure.choices[CategoryCharacter].model, "pip.ms3d");
}

TEST(FigureText, LineBreaksInANameCannotAddKeys) {
    FigureRecord figure;
    // Written as it stands, the second half would become a line of its own and set the hat.
    // FigureText puts a space in place of the break, so it stays part of the name.
    figure.name = "x\nhat = evil.ms3d";
    figure.choices[CategoryCharacter].model = "pip.ms3d";
    FigureRecord back;
    std::string error;
    ASSERT_TRUE(ParseFigure(FigureText(figure), back, error));
    EXPECT_EQ(back.choices[CategoryHat].model, "");
    EXPECT_EQ(back.name, "x hat = evil.ms3d");
}

}  // namespace
