// Surprise Me's random figure, and its looks.
#include "game/surprise.h"
#include <cstdlib>

// Builds a random figure in two passes over the categories: first the catalogue indices, then the
// looks. Each look starts as made, gets random values only where its category's range allows a
// move, and goes through ClampLook before it is stored.
FigureChoices SurpriseChoices(const GameData& game) {
    FigureChoices choices;
    const int bodies = game.CatalogueSize(CategoryCharacter);
    choices.index[CategoryCharacter] = bodies > 0 ? rand() % bodies : 0;
    for (int c = CategoryEyes; c < kCategoryCount; ++c) {
        const int entries = game.CatalogueSize(static_cast<PartCategory>(c));
        if (entries <= 0) continue;
        const bool none = rand() % kSurpriseNoneChance == 0;
        choices.index[c] = none ? -1 : rand() % entries;
    }
    for (int c = 0; c < kCategoryCount; ++c) {
        // Only an empty catalogue skips the look: a part that came out as none above still uses
        // its draws and gets one.
        if (game.CatalogueSize(static_cast<PartCategory>(c)) <= 0) continue;
        const LookRange& range = LookRangeOf(c);
        PartLook look;
        if (rand() % kSurpriseAsMadeChance != 0) look.colour = SwatchColour(rand() % SwatchCount());
        look.size = static_cast<float>(85 + kSizeStepPercent * (rand() % kSurpriseSizeSteps)) / 100.0f;
        // With kSurpriseRaise at 2, rand() % 5 gives 0 to 4, so the raise is -2 to 2.
        if (range.raises) look.raise = static_cast<float>(rand() % (2 * kSurpriseRaise + 1) - kSurpriseRaise);
        if (range.spaces) look.spacing = static_cast<float>(rand() % (2 * kSurpriseSpacing + 1) - kSurpriseSpacing);
        choices.look[c] = ClampLook(c, look);
    }
    return choices;
}
