// Surprise Me's random figure.
#include "game/surprise.h"
#include <cstdlib>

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
    return choices;
}
