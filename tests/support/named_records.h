// Catalogues of plain records for tests that only need distinct entries:
// every category gets `entries` records named "KEY i" with model "KEYi.ms3d".
#pragma once
#include "game/categories.h"
#include "game/game_data.h"
#include <string>

inline void FillNamedRecords(GameData& game, int entries) {
    static const char* const kKeys[kCategoryCount] = {"body",  "eyes",  "ears", "nose", "mouth",
                                                      "brows", "tache", "feet", "hat"};
    for (int c = 0; c < kCategoryCount; ++c) {
        const std::string key = kKeys[c];
        VisitCatalogue(game, static_cast<PartCategory>(c), [&](auto& records) {
            records.resize(static_cast<size_t>(entries));
            for (int i = 0; i < entries; ++i) {
                records[static_cast<size_t>(i)].modelFile = key + std::to_string(i) + ".ms3d";
                records[static_cast<size_t>(i)].name = key + " " + std::to_string(i);
            }
        });
    }
}
