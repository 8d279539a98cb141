// Roster operations on gGame.roster: lookup by ID, resizing, the local player
// and removal. The network's side of a departure is net/player_left.*.
#include "net/roster.h"
#include "game/game_data.h"
#include "gui/zux_log.h"

namespace {

bool ValidIndex(int index) { return index >= 0 && index < GetPlayerCount(); }

}  // namespace

int FindPlayer(int id) {
    for (size_t i = 0; i < gGame.roster.size(); ++i)
        if (gGame.roster[i].id == id) return static_cast<int>(i);
    return -1;
}

int GetPlayerNumber(int id) {
    const int index = FindPlayer(id);
    if (index == -1) ZUX_Log("Warning GetPlayerNumber failed to resolve player ID %d", id);
    return index;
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
