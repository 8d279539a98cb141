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
// The look setter (category 0 the body): the look is clamped to the
// category's range, stored and, when asked, announced. Looks make no sound:
// a slider drag would make one every frame. A look stays when another entry
// of its category is chosen.
void SetPlayerLook(PlayerInfo& player, PartCategory category, const PartLook& look, bool report);
// Body 0 through the character setter, then every part index 0 directly,
// and every look as made.
void ResetPlayerParts(PlayerInfo& player);
// Plays a category's sound, or logs why it cannot.
void PlayCategorySound(PartCategory category);
