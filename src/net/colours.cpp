// The players' colour slots: handed out by the server, mirrored by the clients.
#include "net/colours.h"
#include "game/game_data.h"
#include "net/roster.h"
#include "net/session.h"
#include <allegro.h>
#include <algorithm>

static_assert(kColourSlots >= kMaxPlayers, "every player of a full game has a colour of its own");

const ColourRgbInfo kPlayerColours[kColourSlots] = {
    {220, 30, 30},   // red
    {20, 60, 210},   // blue
    {150, 30, 180},  // purple
    {190, 70, 0},    // orange
    {0, 130, 40},    // green
    {200, 0, 130},   // magenta
    {120, 70, 20},   // brown
    {0, 115, 125},   // teal
};

namespace {

PlayerColourInfo* Find(int id) {
    for (PlayerColourInfo& entry : gNet.colourSlots)
        if (entry.id == id) return &entry;
    return nullptr;
}

// The entries of players who are no longer in the roster go.
void ForgetDeparted() {
    auto& slots = gNet.colourSlots;
    slots.erase(std::remove_if(slots.begin(), slots.end(),
                               [](const PlayerColourInfo& entry) { return FindPlayer(entry.id) == -1; }),
                slots.end());
}

}  // namespace

int NET_SlotColour(int slot) {
    const ColourRgbInfo& c = kPlayerColours[((slot % kColourSlots) + kColourSlots) % kColourSlots];
    return makecol(c.r, c.g, c.b);
}

int NET_PlayerColourSlot(int id) {
    if (FindPlayer(id) == -1) return -1;  // a player who has gone has no colour
    const PlayerColourInfo* entry = Find(id);
    return entry ? entry->slot : -1;
}

int NET_PlayerColour(int id) {
    const int slot = NET_PlayerColourSlot(id);
    if (slot >= 0) return NET_SlotColour(slot);
    return NET_SlotColour(std::max(FindPlayer(id), 0));
}

void NET_SetPlayerColourSlot(int id, int slot) {
    if (slot < 0 || slot >= kColourSlots) return;
    ForgetDeparted();
    if (PlayerColourInfo* entry = Find(id))
        entry->slot = slot;
    else
        gNet.colourSlots.push_back({id, slot});
}

int NET_AssignColourSlot(int id) {
    ForgetDeparted();
    bool taken[kColourSlots] = {};
    for (const PlayerColourInfo& entry : gNet.colourSlots)
        if (entry.id != id) taken[entry.slot] = true;
    int slot = 0;
    while (slot < kColourSlots - 1 && taken[slot]) ++slot;
    NET_SetPlayerColourSlot(id, slot);
    return slot;
}

void NET_SendPlayerColours(int newId) {
    // The earlier players first, in joining order: the host's own player
    // takes its slot when the first client comes.
    for (const PlayerInfo& player : gGame.roster) {
        if (player.id == newId) continue;
        int slot = NET_PlayerColourSlot(player.id);
        if (slot < 0) slot = NET_AssignColourSlot(player.id);
        NP_SendPacket(newId, PT_UpdatePlayerColour, "%d,%d", player.id, slot);
    }
    NP_SendPacket(-2, PT_UpdatePlayerColour, "%d,%d", newId, NET_AssignColourSlot(newId));
}

void NET_ApplyPlayerColour(const PacketFields& fields) {
    if (fields.fields.size() < 2) return;
    const int id = static_cast<int>(NP_TextToInt(fields.fields[0]));
    if (GetPlayerNumber(id) == -1) return;
    NET_SetPlayerColourSlot(id, static_cast<int>(NP_TextToInt(fields.fields[1])));
}
