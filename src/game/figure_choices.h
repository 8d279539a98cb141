// A figure as catalogue indices (the body, then each part, -1 for none) with
// the looks of each, and putting one on a player through the setters with a
// single sound.
#pragma once
#include "game/game_data.h"

struct FigureChoices {
    int32_t index[kCategoryCount] = {0, -1, -1, -1, -1, -1, -1, -1, -1};  // by PartCategory
    PartLook look[kCategoryCount];  // by PartCategory

    bool operator==(const FigureChoices& other) const;
    bool operator!=(const FigureChoices& other) const { return !(*this == other); }
};

FigureChoices ChoicesOf(const PlayerInfo& player);

// Makes every choice of `target` that differs from what the player wears,
// the body first, then the parts in category order, through the setters
// (reported when asked), then every look that differs. The setters stay
// quiet meanwhile; one sound plays at the end: the body's when the body
// changed, else the last changed category's (a batch of looks alone: its
// first category's). Returns the number of setter calls.
int ApplyChoices(PlayerInfo& player, const FigureChoices& target, bool report);
