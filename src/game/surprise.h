// Surprise Me: a random figure from the loaded catalogues.
#pragma once
#include "game/figure_choices.h"

// One in this many parts comes out as none.
constexpr int kSurpriseNoneChance = 8;
// One in this many looks keeps the colour as made; sizes go from 85 % to
// 115 %, places up to 2 units up or down and 1 apart or together.
constexpr int kSurpriseAsMadeChance = 3;
constexpr int kSurpriseSizeSteps = 7;  // 85, 90, ..., 115 %
constexpr int kSurpriseRaise = 2;
constexpr int kSurpriseSpacing = 1;

// A random body, then for each part category in order a random entry or,
// one time in kSurpriseNoneChance, none. Draws with rand(): one for the
// body, then per part one for the none chance and one for the entry when it
// is not none. An empty catalogue gives body 0 or none without a draw.
// Then for each category with entries, in order, its look: one draw for the
// as-made chance and one for the swatch when it is not as made, one for the
// size, one for the raise and one for the spacing where the category moves so.
FigureChoices SurpriseChoices(const GameData& game);
