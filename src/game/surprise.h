// Surprise Me: a random figure from the loaded catalogues.
#pragma once
#include "game/figure_choices.h"

// One in this many parts comes out as none.
constexpr int kSurpriseNoneChance = 8;

// A random body, then for each part category in order a random entry or,
// one time in kSurpriseNoneChance, none. Draws with rand(): one for the
// body, then per part one for the none chance and one for the entry when it
// is not none. An empty catalogue gives body 0 or none without a draw.
FigureChoices SurpriseChoices(const GameData& game);
