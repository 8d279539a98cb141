// The server's peer table and player tags: which roster entry an ENet peer
// belongs to, kept parallel to the roster as players come and go, and what
// ENet measures of each client's peer.
#include "net/peer_tags.h"
#include "game/game_data.h"
#include "net/roster.h"
#include "net/session.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

void NET_SetPeerTag(int slot) {
    if (slot < 1 || slot > kMaxPlayers || slot >= GetPlayerCount()) return;
    ENetPeer* peer = gNet.peerTable[slot];
    if (!peer) return;
    NET_ReleasePeerTag(peer);
    char text[16];
    snprintf(text, sizeof text, "%d", gGame.roster[static_cast<size_t>(slot)].id);
    char* tag = new char[std::strlen(text) + 1];
    std::strcpy(tag, text);
    peer->data = tag;
}

void NET_FreePeerTags() {
    const int count = GetPlayerCount();
    for (int i = 1; i < count && i <= kMaxPlayers; ++i)
        if (gNet.peerTable[i]) NET_ReleasePeerTag(gNet.peerTable[i]);
}

void NET_DropPeerSlot(int index) {
    if (index < 1 || index > kMaxPlayers) return;
    if (ENetPeer* peer = gNet.peerTable[index]) {
        NET_ReleasePeerTag(peer);
        enet_peer_reset(peer);
    }
    NET_ForgetPeerSlot(index);
}

void NET_ForgetPeerSlot(int index) {
    if (index < 1 || index > kMaxPlayers) return;
    for (int i = index; i < kMaxPlayers; ++i) gNet.peerTable[i] = gNet.peerTable[i + 1];
    gNet.peerTable[kMaxPlayers] = nullptr;
    NET_FreePeerTags();
    for (int i = 1; i < GetPlayerCount(); ++i) NET_SetPeerTag(i);
}

bool NET_PeerTagId(const ENetPeer* peer, int& id) {
    if (!peer || !peer->data) return false;
    id = static_cast<int>(std::strtol(static_cast<const char*>(peer->data), nullptr, 10));
    return true;
}

void NET_ReleasePeerTag(ENetPeer* peer) {
    if (!peer || !peer->data) return;
    delete[] static_cast<char*>(peer->data);
    // ENet reuses peer records for later connections: a stale pointer must not survive.
    peer->data = nullptr;
}

void NET_ReleaseAllPeerTags(ENetHost* host) {
    if (!host) return;
    for (size_t i = 0; i < host->peerCount; ++i) NET_ReleasePeerTag(&host->peers[i]);
}

int NET_RoundTripMs(int id) {
    if (gGame.mode != ModeServer) return -1;
    const int index = FindPlayer(id);
    if (index < 1 || index > kMaxPlayers || !gNet.peerTable[index]) return -1;
    return static_cast<int>(gNet.peerTable[index]->roundTripTime);
}
