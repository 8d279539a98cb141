// The player roster: lookup by ID, resizing, the local player, removal, and
// the server's peer table with its player tags.
#pragma once
#include <cstdint>

int GetPlayerNumber(int id);
int GetPlayerCount();
void SetPlayerCount(int count, bool reestablish);
void SetLocalPlayer(int index);
void SetFirstPlayerName(const char* name);
void DeletePlayer(int index);
void NET_PlayerLeft(int index);
void NET_SetPeerTag(int slot);
void NET_FreePeerTags();
