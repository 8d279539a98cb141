// The setters every choice of a body or part goes through: range check,
// store, report to the other side of a network game, sound.
#pragma once
#include "game/game_data.h"
#include "net/packets.h"
#include <string>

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

// Where and how a choice is reported: as a server "id,index" to every client
// (-2), as a client "index" to the server (-1); nothing in other modes.
struct ChoiceReport {
    bool send = false;
    int destination = 0;
    PacketType type = 0;
    std::string text;
};
ChoiceReport MakeChoiceReport(GameMode mode, PartCategory category, int playerId, int index);
