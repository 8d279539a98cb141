// The player roster on gGame.roster: lookup by ID, resizing, the local player
// and removal. Plain roster work: nothing here touches the network.
#pragma once
#include <cstdint>

// The roster index of the player with this ID, or -1 (logged as a warning).
int GetPlayerNumber(int id);
// The same lookup without the warning, for callers that expect a miss.
int FindPlayer(int id);
int GetPlayerCount();
void SetPlayerCount(int count, bool reestablish);
void SetLocalPlayer(int index);
void SetFirstPlayerName(const char* name);
void DeletePlayer(int index);
