// Roster operations on gGame.roster: lookup by ID, resizing, the local
// player, removal, and a player's departure with the server's peer bookkeeping.
#include "net/roster.h"
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "net/packets.h"
#include "net/peer_tags.h"
#include "net/session.h"

namespace {

bool ValidIndex(int index) { return index >= 0 && index < GetPlayerCount(); }

// Keeps the peer table parallel to the roster after entry `index` went.
void RemovePeerSlot(int index) {
    for (int i = index; i < kMaxPlayers; ++i) gNet.peerTable[i] = gNet.peerTable[i + 1];
    gNet.peerTable[kMaxPlayers] = nullptr;
}

}  // namespace

int GetPlayerNumber(int id) {
    for (size_t i = 0; i < gGame.roster.size(); ++i)
        if (gGame.roster[i].id == id) return static_cast<int>(i);
    ZUX_Log("Warning GetPlayerNumber failed to resolve player ID %d", id);
    return -1;
}

int GetPlayerCount() { return static_cast<int>(gGame.roster.size()); }

// localPlayer is looked up from localPlayerIndex on every use
// (GameData::LocalPlayer), so re-establishing it needs no step of its own.
void SetPlayerCount(int count, bool) {
    if (count < 0) count = 0;
    gGame.roster.resize(static_cast<size_t>(count));
}

void SetLocalPlayer(int index) {
    if (ValidIndex(index)) gGame.localPlayerIndex = index;
}

void SetFirstPlayerName(const char* name) {
    if (!gGame.roster.empty() && name) gGame.roster[0].name = name;
}

void DeletePlayer(int index) {
    if (index == gGame.localPlayerIndex) {
        ZUX_Log("DeletePlayer: Not deleting local player %d", index);
        return;
    }
    if (!ValidIndex(index)) return;
    gGame.roster.erase(gGame.roster.begin() + index);
    if (index < gGame.localPlayerIndex) --gGame.localPlayerIndex;
}

void NET_PlayerLeft(int index) {
    if (!ValidIndex(index)) return;
    ZUX_Log("%s has left the game", gGame.roster[static_cast<size_t>(index)].name.c_str());
    ZUX_SetLogColour(ColourWhite);
    const int id = gGame.roster[static_cast<size_t>(index)].id;
    const bool removable = index != gGame.localPlayerIndex;
    DeletePlayer(index);
    if (gGame.mode != ModeServer || !removable || index > kMaxPlayers) return;

    if (ENetPeer* peer = gNet.peerTable[index]) {
        NET_ReleasePeerTag(peer);
        enet_peer_reset(peer);
    }
    RemovePeerSlot(index);
    NET_FreePeerTags();
    for (int i = 1; i < GetPlayerCount(); ++i) NET_SetPeerTag(i);
    NP_SendPacket(-2, PT_UpdateQuit, "%d", id);
}
