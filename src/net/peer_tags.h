// Player tags on the server's ENet peers: the decimal text of the player's ID
// in the peer's user data, allocated when set and freed when released.
#pragma once
#include <enet/enet.h>

// The ID a peer's tag names; false for a peer without a tag (a refused one).
bool NET_PeerTagId(const ENetPeer* peer, int& id);
void NET_ReleasePeerTag(ENetPeer* peer);
// Frees the tag of every peer of the host (at shutdown, before the host goes).
void NET_ReleaseAllPeerTags(ENetHost* host);
