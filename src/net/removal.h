// The host removes a player: the player's client is let go with its own
// reason, everyone else is told, and the player's address is refused for a while.
#pragma once
#include "net/packets.h"
#include <enet/enet.h>
#include <cstdint>

// The server: removes the client player with this ID (never the host's own).
// False when there is no such client.
bool NET_RemovePlayer(int id);
// Whether the server refuses connections from this address (IPv4, any port)
// at this time.
bool NET_AddressRefused(enet_uint32 host, int64_t nowMs);
// Lets a peer go at once with a reason it can tell its user: it belongs to
// nobody, and one that never answers is given up within seconds.
void NET_TurnPeerAway(ENetPeer* peer, enet_uint32 reason);
// A client: "Update Removed" received (another player was removed).
void NET_ApplyRemoved(const PacketFields& fields);
// On a client: the game ended because the host removed this player.
bool NET_RemovedByHost();
