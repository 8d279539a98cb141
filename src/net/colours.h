// Each player's colour in a network game. The server hands every new player
// the lowest of the eight colour slots that no player present holds, so the
// players present always have distinct colours and keep theirs while others
// come and go; the slot travels to every copy with "Update Player Colour".
#pragma once
#include "net/packets.h"

constexpr int kColourSlots = 8;

struct ColourRgbInfo {
    int r, g, b;
};
// The colours of the slots, in the order they are handed out: strong enough
// to read on the editor's light sky.
extern const ColourRgbInfo kPlayerColours[kColourSlots];

// The packed colour of a slot (taken modulo the slots).
int NET_SlotColour(int slot);
// The slot of the player with this ID, -1 when none is known.
int NET_PlayerColourSlot(int id);
// The packed colour of the player with this ID: its slot's, or, before its
// slot is known, the one of its place in the roster.
int NET_PlayerColour(int id);
// Records a player's slot (a slot outside the table is ignored).
void NET_SetPlayerColourSlot(int id, int slot);
// The server: gives the player the lowest slot no other player in the
// roster holds, and returns it.
int NET_AssignColourSlot(int id);
// The server, for a player who has just joined: every earlier player's slot
// to the new player, then the new player's own slot to every client.
void NET_SendPlayerColours(int newId);
// A client: "Update Player Colour" received.
void NET_ApplyPlayerColour(const PacketFields& fields);
