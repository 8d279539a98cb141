// The network session: ENet start and shutdown, the server host, and the
// client's connect sequence.
#pragma once
#include "net/packets.h"
#include <enet/enet.h>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kMaxPlayers = 8;
// The data of a disconnect the server sends: why it let a peer go.
constexpr enet_uint32 kDisconnectServerFull = 1;
// The host removed the player, or refuses an address it removed a player of.
constexpr enet_uint32 kDisconnectRemoved = 2;
// How long the host refuses the address of a player it removed.
constexpr int64_t kRemovedRefusalMs = 5 * 60 * 1000;

// The server host has more ENet peers than a full game's seven clients take:
// the spares hold connects in their handshake and refused peers being told,
// so that neither can keep a player out. A handshake the other side never
// completes is given up at ENet's first resend past kHandshakeTimeoutMs (about
// 3.5 s; ENet's own limits would hold it for 15 to 30 s).
constexpr size_t kSparePeers = 25;
constexpr size_t kServerPeers = (kMaxPlayers - 1) + kSparePeers;
constexpr enet_uint32 kHandshakeTimeoutMs = 3000;
// A player who has its number but has not named itself in this time is let go.
constexpr int64_t kNameWaitMs = 10000;

// A player of the server's who has not named itself yet, and when it got its number.
struct NameWaitInfo {
    int id = -1;
    int64_t sinceMs = 0;
};

// A player's colour slot (net/colours.*), as every copy of the game holds it.
struct PlayerColourInfo {
    int id = -1;
    int slot = 0;
};

// The server's count of a player's recent chat lines (net/chat.*).
struct ChatRateInfo {
    int id = -1;
    std::vector<int64_t> sentMs;  // the lines let through in the last window
    bool warned = false;          // told of a dropped line since the last one let through
};

// An address the server refuses, and until when (net/removal.*).
struct RefusedAddressInfo {
    enet_uint32 host = 0;
    int64_t untilMs = 0;
};

struct NetSession {
    bool networkInitialised = false;
    int savedSwitchMode = 0;
    ENetHost* host = nullptr;
    ENetPeer* serverPeer = nullptr;
    ENetPeer* peerTable[kMaxPlayers + 1] = {};
    // The server's socket that answers game searches (net/discovery.*), while a game is served.
    ENetSocket discoverySocket = ENET_SOCKET_NULL;
    // The server's players who have not named themselves yet: each names itself once.
    std::vector<NameWaitInfo> awaitingNames;
    // Every player's colour slot, on the server and (as told) on a client.
    std::vector<PlayerColourInfo> colourSlots;
    // The server's chat lines per player, for the rate limit.
    std::vector<ChatRateInfo> chatRates;
    // The addresses of players the host removed, refused for a while.
    std::vector<RefusedAddressInfo> refusedAddresses;
    // On a client: the server ended the game because the host removed this player.
    bool removedByHost = false;
    // The one-shot broadcast exclusion: the next NP_SendPacket takes it.
    int broadcastExcludeId = -1;
    // The packet schema, one row per type, built from the constant rows by NP_BuildSchema.
    SchemaRow schema[kPacketTypeCount];
};

extern NetSession gNet;

// What one peer may make a host hold: no message of ours exceeds
// kMaxPacketBytes, so a larger packet is refused rather than reassembled, and
// the packets received but not yet handled stay within a few thousand small
// messages (ENet holds back the rest by not acknowledging them).
constexpr size_t kHostMaxPacketBytes = 2048;
constexpr size_t kHostMaxWaitingBytes = 65536;
void NET_LimitHost(ENetHost* host);
// Gives every peer of the host still in its handshake the short time-out
// above; a connected peer gets ENet's own back (enet_peer_timeout 0, 0, 0).
void NET_LimitHandshakes(ENetHost* host);

bool NET_InitNetwork();
void NET_ShutdownNetwork();
// Hosts on the port the text names (see NET_PortFromText).
bool NET_StartServer(const char* portText);
// Ports are text: converted with a text-to-integer conversion, cut to 16 bits.
unsigned short NET_PortFromText(const char* text);
// A port as a person types it: a whole number from 1 to 65535 (blanks around
// it allowed); false for anything else.
bool NET_ParsePort(const std::string& text, unsigned short& port);
