// How the game's announcements become packets: a reported choice goes to the
// other side of a network game, a server's idle moves to every client.
#pragma once
#include "game/game_data.h"
#include "net/packets.h"
#include <string>

// Where and how a choice is reported: as a server "id,index" to every client
// (-2), as a client "index" to the server (-1); nothing in other modes.
struct ChoiceReport {
    bool send = false;
    int destination = 0;
    PacketType type = 0;
    std::string text;
};
ChoiceReport MakeChoiceReport(GameMode mode, PartCategory category, int playerId, int index);
// A look likewise: as a server "Update Look" with "id,category,colour,size,
// raise,spacing" to every client, as a client "Report Look" without the id.
ChoiceReport MakeLookReport(GameMode mode, PartCategory category, int playerId, const PartLook& look);
// The field text of a look after its category: "colour,size,raise,spacing".
std::string NP_LookText(const PartLook& look);
// The look of a received report (fields from `first`: category, colour,
// size, raise, spacing) clamped to its category's range; false for a
// category that does not exist or fields that are missing.
bool NP_ReadLook(const PacketFields& fields, size_t first, PartCategory& category, PartLook& look);

// Installs the game's hooks that send these reports.
void NET_InstallGameHooks(GameData& game);
