// A player's departure on both sides: the roster loses the entry; the server
// also drops the player's peer from its table and tells the other clients.
#include "net/player_left.h"
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "net/packets.h"
#include "net/peer_tags.h"
#include "net/roster.h"

void NET_PlayerLeft(int index) {
    if (index < 0 || index >= GetPlayerCount()) return;
    const PlayerInfo& player = gGame.roster[static_cast<size_t>(index)];
    ZUX_Log("%s has left the game", player.name.c_str());
    ZUX_SetLogColour(ColourWhite);
    const int id = player.id;
    const bool removable = index != gGame.localPlayerIndex;
    DeletePlayer(index);
    if (gGame.mode != ModeServer || !removable) return;
    NET_DropPeerSlot(index);
    NP_SendPacket(-2, PT_UpdateQuit, "%d", id);
}
