// The setters every choice of a body or part goes through: range check,
// store, announce the choice when asked to report it, sound.
#pragma once
#include "game/game_data.h"

// The character setter: an index outside the catalogue becomes 0.
void SetPlayerCharacter(PlayerInfo& player, int index, bool report);
// The part setter of one category (eyes .. hat): -1 is none; other
// out-of-range indices are ignored.
void SetPlayerPart(PlayerInfo& player, PartCategory category, int index, bool report);
// Either of the two above by category (0 = character).
void SetPlayerChoice(PlayerInfo& player, PartCategory category, int index, bool report);
// Body 0 through the character setter, then every part index 0 directly.
void ResetPlayerParts(PlayerInfo& player);
// Plays a category's sound, or logs why it cannot.
void PlayCategorySound(PartCategory category);
