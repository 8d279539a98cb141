// The server's peer table and the player tags on its ENet peers: slot i holds
// the peer of roster entry i, whose tag is the decimal text of the player's ID
// in the peer's user data, allocated when set and freed when released.
#pragma once
#include <enet/enet.h>

// Gives the peer in slot i the tag of roster[i]'s ID.
void NET_SetPeerTag(int slot);
// Frees the tags of the peers in slots 1 to the roster size - 1.
void NET_FreePeerTags();
// The player of slot `index` has left the roster: its peer is dropped at once
// (no message to it), the later slots move down and every tag is set again.
void NET_DropPeerSlot(int index);
// The same bookkeeping for a peer that is let go some other way: the later
// slots move down and every tag is set again; the peer itself is left alone.
void NET_ForgetPeerSlot(int index);
// The ID a peer's tag names; false for a peer without a tag (a refused one).
bool NET_PeerTagId(const ENetPeer* peer, int& id);
void NET_ReleasePeerTag(ENetPeer* peer);
// The server's last measured round trip to the client player with this ID,
// in milliseconds; -1 for the host's own player and unknown IDs.
int NET_RoundTripMs(int id);
// Frees the tag of every peer of the host (at shutdown, before the host goes).
void NET_ReleaseAllPeerTags(ENetHost* host);
