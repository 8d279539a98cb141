// The editor's nine picker bars, one per category, filled from the loaded
// catalogues: the none entry first (parts only), then every entry in order.
#pragma once
#include "app/picker_bar.h"
#include "game/game_data.h"

struct CategoryPickers {
    PickerBar bars[kCategoryCount];

    // Clears the bars, then fills each from its catalogue; a category with
    // no entries keeps an empty bar. The bars reach from top (in interface
    // pixels; by default under a toolbar of one row) to the screen's bottom.
    void Fill(GameData& game);
    void Fill(GameData& game, int top);
    void Clear();
    PickerBar* Find(int category);
    // Frames in each bar the entry the player wears: the body, each part,
    // the none entry for a part not worn.
    void MarkChoices(const PlayerInfo& player);
};
