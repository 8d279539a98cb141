// Roster operations on gGame.roster.
#include "net/roster.h"
#include "game/game_data.h"
#include "gui/zux_log.h"

int GetPlayerNumber(int id) {
    for (size_t i = 0; i < gGame.roster.size(); ++i)
        if (gGame.roster[i].id == id) return static_cast<int>(i);
    ZUX_Log("Warning GetPlayerNumber failed to resolve player ID %d", id);
    return -1;
}

int GetPlayerCount() { return static_cast<int>(gGame.roster.size()); }

void SetPlayerCount(int count, bool) {
    if (count < 0) count = 0;
    gGame.roster.resize(static_cast<size_t>(count));
}

void SetLocalPlayer(int index) { gGame.localPlayerIndex = index; }

void SetFirstPlayerName(const char* name) {
    if (!gGame.roster.empty()) gGame.roster[0].name = name;
}

void DeletePlayer(int index) {
    if (index == gGame.localPlayerIndex) {
        ZUX_Log("DeletePlayer: Not deleting local player %d", index);
        return;
    }
    if (index < 0 || index >= GetPlayerCount()) return;
    gGame.roster.erase(gGame.roster.begin() + index);
    if (index < gGame.localPlayerIndex) --gGame.localPlayerIndex;
}
