// Finding games on the local network: the host answers the discovery queries
// on a UDP port of its own while it serves a game; a joining player
// broadcasts one query and lists the hosts that answer.
#pragma once
#include "net/discovery_wire.h"
#include <enet/enet.h>
#include <cstdint>
#include <string>
#include <vector>

constexpr unsigned short kDefaultDiscoveryPort = 8031;
// A flood of queries costs the host no more than this each frame.
constexpr int kMaxDiscoveryReadsPerFrame = 64;
constexpr int kMaxDiscoveryAnswersPerFrame = 8;
constexpr int64_t kDiscoverySearchMs = 2000;
constexpr size_t kMaxFoundGames = 16;

// Opens the host's discovery socket; false (logged) when the port is taken or
// refused: the game is served all the same, only not found by searches.
bool NET_StartDiscovery(unsigned short port);
void NET_StopDiscovery();
// Reads the queries that wait (within the bounds above) and answers the sound
// ones. Never blocks; called by the server pump every frame.
void NET_ServeDiscovery();

struct FoundGame {
    std::string address;  // the sender of the reply
    unsigned short port = 0;
    std::string hostName;  // printable
    int players = 0;
    int maxPlayers = 0;
    std::string version;  // printable
};

// One search: a query sent, the replies read for two seconds.
class GameFinder {
public:
    GameFinder() = default;
    ~GameFinder() { Stop(); }
    GameFinder(const GameFinder&) = delete;
    GameFinder& operator=(const GameFinder&) = delete;

    // Forgets the last search and sends one query to the address (every host
    // on the local network unless told otherwise). False when it cannot be sent.
    bool Start(unsigned short discoveryPort, int64_t nowMs, const char* address = "255.255.255.255");
    // Takes in the replies that have come; closes the search once its time is up.
    void Poll(int64_t nowMs);
    bool Searching() const { return socket_ != ENET_SOCKET_NULL; }
    const std::vector<FoundGame>& Games() const { return games_; }
    void Stop();

private:
    ENetSocket socket_ = ENET_SOCKET_NULL;
    uint32_t nonce_ = 0;
    int64_t endMs_ = 0;
    std::vector<FoundGame> games_;
    std::vector<ENetAddress> senders_;  // host and game port of each game listed
};
