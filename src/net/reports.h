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

// Installs the game's hooks that send these reports.
void NET_InstallGameHooks(GameData& game);
