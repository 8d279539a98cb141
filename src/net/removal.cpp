// Removing a player: the server's side (the reason sent, the address refused,
// the others told) and the clients' (the line and the roster).
#include "net/removal.h"
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "net/peer_tags.h"
#include "net/roster.h"
#include "net/session.h"
#include "platform/input_seam.h"
#include <algorithm>

namespace {

void LogRemoved(const std::string& name) {
    ZUX_Log("%s was removed from the game", name.c_str());
    ZUX_SetLogColour(ColourWhite);
}

void RefuseAddress(enet_uint32 host) {
    const int64_t until = ZUX_NowMs() + kRemovedRefusalMs;
    for (RefusedAddressInfo& refused : gNet.refusedAddresses)
        if (refused.host == host) {
            refused.untilMs = until;
            return;
        }
    gNet.refusedAddresses.push_back({host, until});
}

}  // namespace

void NET_TurnPeerAway(ENetPeer* peer, enet_uint32 reason) {
    NET_ReleasePeerTag(peer);
    enet_peer_timeout(peer, 0, 2000, 2000);
    enet_peer_disconnect(peer, reason);
}

bool NET_RemovePlayer(int id) {
    if (gGame.mode != ModeServer) return false;
    const int index = FindPlayer(id);
    if (index < 1 || index == gGame.localPlayerIndex || index > kMaxPlayers) return false;
    const std::string name = gGame.roster[static_cast<size_t>(index)].name;
    if (ENetPeer* peer = gNet.peerTable[index]) {
        RefuseAddress(peer->address.host);
        // Told why rather than reset: its tag goes, so its going is nobody's departure.
        NET_TurnPeerAway(peer, kDisconnectRemoved);
    }
    auto& awaiting = gNet.awaitingNames;
    awaiting.erase(std::remove_if(awaiting.begin(), awaiting.end(), [id](const NameWaitInfo& w) { return w.id == id; }),
                   awaiting.end());
    DeletePlayer(index);
    NET_ForgetPeerSlot(index);
    LogRemoved(name);
    NP_SendPacket(-2, PT_UpdateRemoved, "%d", id);
    return true;
}

bool NET_AddressRefused(enet_uint32 host, int64_t nowMs) {
    auto& refused = gNet.refusedAddresses;
    refused.erase(std::remove_if(refused.begin(), refused.end(),
                                 [nowMs](const RefusedAddressInfo& r) { return nowMs >= r.untilMs; }),
                  refused.end());
    return std::any_of(refused.begin(), refused.end(), [host](const RefusedAddressInfo& r) { return r.host == host; });
}

void NET_ApplyRemoved(const PacketFields& fields) {
    if (fields.fields.empty()) return;
    const int index = GetPlayerNumber(static_cast<int>(NP_TextToInt(fields.fields[0])));
    // The host is never removed, and this copy's own player hears it as a disconnect.
    if (index < 1 || index == gGame.localPlayerIndex) return;
    LogRemoved(gGame.roster[static_cast<size_t>(index)].name);
    DeletePlayer(index);
}

bool NET_RemovedByHost() { return gNet.removedByHost; }
