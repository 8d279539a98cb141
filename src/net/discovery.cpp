// Finding games on the local network over ENet's plain UDP sockets: the
// host's answering socket (serviced by the server pump) and the search.
#include "net/discovery.h"
#include "game/game_data.h"
#include "gui/zux_log.h"
#include "net/address_text.h"
#include "net/names.h"
#include "net/packets.h"
#include "net/roster.h"
#include "net/session.h"
#include <random>

namespace {

// Reads one datagram into buffer; its size, 0 when none waits, -1 for one
// that went wrong or did not fit (which is gone all the same).
int ReadDatagram(ENetSocket socket, ENetAddress& from, uint8_t* buffer, size_t size) {
    ENetBuffer b;
    b.data = buffer;
    b.dataLength = size;
    return enet_socket_receive(socket, &from, &b, 1);
}

void SendDatagram(ENetSocket socket, const ENetAddress& to, const std::vector<uint8_t>& bytes) {
    ENetBuffer b;
    b.data = const_cast<uint8_t*>(bytes.data());
    b.dataLength = bytes.size();
    enet_socket_send(socket, &to, &b, 1);
}

DiscoveryReply ThisGame(uint32_t nonce) {
    DiscoveryReply reply;
    reply.nonce = nonce;
    const int players = GetPlayerCount();
    reply.players = static_cast<uint8_t>(players < 0 ? 0 : players > 255 ? 255 : players);
    reply.maxPlayers = kMaxPlayers;
    reply.gamePort = gNet.host->address.port;
    if (!gGame.roster.empty()) reply.hostName = gGame.roster[0].name;
    reply.version = kVersionText;
    return reply;
}

}  // namespace

bool NET_StartDiscovery(unsigned short port) {
    NET_StopDiscovery();
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) {
        ZUX_Log("Unable to answer game searches: no UDP socket");
        return false;
    }
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    // Two hosts on one computer both hear a broadcast search.
    enet_socket_set_option(socket, ENET_SOCKOPT_REUSEADDR, 1);
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (enet_socket_bind(socket, &address) < 0) {
        ZUX_Log("Unable to answer game searches on UDP port %d", static_cast<int>(port));
        enet_socket_destroy(socket);
        return false;
    }
    gNet.discoverySocket = socket;
    // Port 0 lets the system choose: name the one really taken.
    if (enet_socket_get_address(socket, &address) == 0) port = address.port;
    ZUX_Log("Answering game searches on UDP port %d", static_cast<int>(port));
    return true;
}

void NET_StopDiscovery() {
    if (gNet.discoverySocket == ENET_SOCKET_NULL) return;
    enet_socket_destroy(gNet.discoverySocket);
    gNet.discoverySocket = ENET_SOCKET_NULL;
}

void NET_ServeDiscovery() {
    if (gNet.discoverySocket == ENET_SOCKET_NULL || !gNet.host) return;
    // One byte more than a query: a longer datagram reads as one that did not fit.
    uint8_t buffer[kDiscoveryQueryBytes + 1];
    int answered = 0;
    for (int reads = 0; reads < kMaxDiscoveryReadsPerFrame; ++reads) {
        ENetAddress from;
        const int size = ReadDatagram(gNet.discoverySocket, from, buffer, sizeof buffer);
        if (size == 0) break;
        uint32_t nonce = 0;
        if (size < 0 || !NET_ParseDiscoveryQuery(buffer, static_cast<size_t>(size), nonce)) continue;
        if (answered++ >= kMaxDiscoveryAnswersPerFrame) continue;
        SendDatagram(gNet.discoverySocket, from, NET_EncodeDiscoveryReply(ThisGame(nonce)));
    }
}

bool GameFinder::Start(unsigned short discoveryPort, int64_t nowMs, const char* address) {
    Stop();
    games_.clear();
    senders_.clear();
    if (enet_initialize() != 0) return false;
    socket_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket_ == ENET_SOCKET_NULL) {
        enet_deinitialize();
        return false;
    }
    enet_socket_set_option(socket_, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(socket_, ENET_SOCKOPT_BROADCAST, 1);
    ENetAddress to;
    to.port = discoveryPort;
    // Replies must answer this search, not an earlier one nor anybody else's.
    nonce_ = static_cast<uint32_t>(std::random_device{}());
    if (enet_address_set_host_ip(&to, address) != 0) {
        Stop();
        return false;
    }
    const std::vector<uint8_t> query = NET_EncodeDiscoveryQuery(nonce_);
    ENetBuffer b;
    b.data = const_cast<uint8_t*>(query.data());
    b.dataLength = query.size();
    if (enet_socket_send(socket_, &to, &b, 1) != static_cast<int>(query.size())) {
        ZUX_Log("Unable to send a game search to %s:%d", address, static_cast<int>(discoveryPort));
        Stop();
        return false;
    }
    endMs_ = nowMs + kDiscoverySearchMs;
    return true;
}

void GameFinder::Poll(int64_t nowMs) {
    if (socket_ == ENET_SOCKET_NULL) return;
    uint8_t buffer[kDiscoveryMaxReplyBytes + 1];
    for (int reads = 0; reads < kMaxDiscoveryReadsPerFrame; ++reads) {
        ENetAddress from;
        const int size = ReadDatagram(socket_, from, buffer, sizeof buffer);
        if (size == 0) break;
        DiscoveryReply reply;
        if (size < 0 || !NET_ParseDiscoveryReply(buffer, static_cast<size_t>(size), reply)) continue;
        if (reply.nonce != nonce_ || games_.size() >= kMaxFoundGames) continue;
        bool known = false;
        for (const ENetAddress& s : senders_) known |= s.host == from.host && s.port == reply.gamePort;
        if (known) continue;
        ENetAddress sender = from;
        sender.port = reply.gamePort;
        senders_.push_back(sender);
        FoundGame game;
        game.address = NET_HostText(from);
        game.port = reply.gamePort;
        game.hostName = NET_PrintableText(reply.hostName);
        game.players = reply.players;
        game.maxPlayers = reply.maxPlayers;
        game.version = NET_PrintableText(reply.version);
        games_.push_back(game);
    }
    if (nowMs >= endMs_) Stop();
}

void GameFinder::Stop() {
    if (socket_ == ENET_SOCKET_NULL) return;
    enet_socket_destroy(socket_);
    socket_ = ENET_SOCKET_NULL;
    enet_deinitialize();
}
