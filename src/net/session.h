// The network session: ENet start and shutdown, the server host, and the
// client's connect sequence.
#pragma once
#include <enet/enet.h>

constexpr int kMaxPlayers = 8;

struct NetSession {
    bool networkInitialised = false;
    int savedSwitchMode = 0;
    ENetHost* host = nullptr;
    ENetPeer* serverPeer = nullptr;
    ENetPeer* peerTable[kMaxPlayers + 1] = {};
};

extern NetSession gNet;

bool NET_InitNetwork();
void NET_ShutdownNetwork();
bool NET_StartServer();
bool NET_ConnectToServer();
// Ports are text: converted with a text-to-integer conversion, cut to 16 bits.
unsigned short NET_PortFromText(const char* text);
