// Placeholder network: every call gives its documented failure result until
// the real session, encoder and pumps replace this file.
#include "net/client.h"
#include "net/packets.h"
#include "net/server.h"
#include "net/session.h"
#include "game/game_data.h"

NetSession gNet;
int NP_BroadcastExcludeId = -1;
const char* const kVersionText = "Gimbly 3D v1.0";

bool NP_SendPacket(int, PacketType, const char*, ...) { return false; }
bool NET_InitNetwork() { return false; }
void NET_ShutdownNetwork() {}
bool NET_StartServer() { return false; }
bool NET_ConnectToServer() { return false; }
void NET_ServerUpdate() {}
bool NET_ClientUpdate() { return false; }
