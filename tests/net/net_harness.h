// Test helpers for the network tests: raw ENet peers on 127.0.0.1 that speak
// the wire bytes, and bounded pumping loops.
#pragma once
#include <gtest/gtest.h>  // before the platform headers, whose macros clash with it
#include "app/settings.h"
#include "game/game_data.h"
#include "gui/zux_log.h"
#include "net/packets.h"
#include "net/roster.h"
#include "net/session.h"
#include <enet/enet.h>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The program's server on a port the system picks, with its host alone in
// the roster (named hostName when one is given); false when it does not start.
inline bool StartServedGame(const char* hostName = nullptr) {
    gGame.mode = ModeServer;
    gGame.roster.clear();
    SetPlayerCount(1, true);
    SetLocalPlayer(0);
    if (hostName) SetFirstPlayerName(hostName);
    gGame.roster[0].id = gGame.nextPlayerId++;
    return NET_StartServer("0");
}

// The program as a client about to join a raw server on 127.0.0.1 at this
// port: its one player, named `name`, and the settings the connect reads.
inline void PrepareClientGame(const std::string& name, enet_uint16 port) {
    gGame.mode = ModeClient;
    gGame.roster.clear();
    SetPlayerCount(1, true);
    SetLocalPlayer(0);
    gGame.roster[0].name = name;
    gSettings.playerName = name;
    gSettings.remoteServerAddress = "127.0.0.1";
    gSettings.remoteServerPort = std::to_string(port);
}

struct Received {
    PacketType type;
    PacketFields fields;
    enet_uint8 channel;
};

// One ENet host with a single peer: a client, or (with peers > 1) a bare server.
class RawHost {
public:
    explicit RawHost(enet_uint16 listenPort = 0, size_t peers = 1, bool server = false) {
        if (server) {
            ENetAddress address;
            enet_address_set_host_ip(&address, "127.0.0.1");
            address.port = listenPort;
            host = enet_host_create(&address, peers, 2, 0, 0);
        } else {
            host = enet_host_create(nullptr, peers, 2, 0, 0);
        }
    }
    ~RawHost() {
        if (host) enet_host_destroy(host);
    }
    RawHost(const RawHost&) = delete;
    RawHost& operator=(const RawHost&) = delete;

    bool Connect(enet_uint16 port) {
        ENetAddress address;
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        peer = enet_host_connect(host, &address, 2, 0);
        return peer != nullptr;
    }
    void Service() {
        ENetEvent event;
        while (host && enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                connected = true;
                peer = event.peer;
                if (onConnect) onConnect(*this);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                disconnected = true;
                disconnectData = event.data;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                Received r;
                r.channel = event.channelID;
                r.type = NP_ParsePacket(event.packet->data, event.packet->dataLength, r.fields);
                enet_packet_destroy(event.packet);
                inbox.push_back(r);
            }
        }
    }
    // Queued in ENet, sent with the next flush or service (many then share a datagram).
    void QueueBytes(const std::vector<uint8_t>& bytes, enet_uint8 channel = 0) {
        if (!peer) return;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(peer, channel, packet) != 0) enet_packet_destroy(packet);
    }
    void SendBytes(const std::vector<uint8_t>& bytes, enet_uint8 channel = 0) {
        QueueBytes(bytes, channel);
        enet_host_flush(host);
    }
    void Send(PacketType type, const std::string& text, enet_uint8 channel = 0) {
        SendBytes(NP_EncodePacket(type, text), channel);
    }
    size_t Count(PacketType type) const {
        size_t n = 0;
        for (const Received& r : inbox) n += r.type == type;
        return n;
    }
    const Received* Last(PacketType type) const {
        for (auto it = inbox.rbegin(); it != inbox.rend(); ++it)
            if (it->type == type) return &*it;
        return nullptr;
    }
    enet_uint16 Port() const { return host ? host->address.port : 0; }
    // The port the system gave this host's socket (a client host's is chosen for it).
    enet_uint16 LocalPort() const {
        ENetAddress address{};
        return host && enet_socket_get_address(host->socket, &address) == 0 ? address.port : 0;
    }

    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool disconnected = false;
    enet_uint32 disconnectData = 0;
    std::vector<Received> inbox;
    std::function<void(RawHost&)> onConnect;
};

// Runs `step` until `done` holds or the deadline passes; the result is `done`.
inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done, int ms = 4000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        step();
        if (done()) return true;
    }
    return done();
}

inline bool LogHas(const std::string& text) {
    for (const LogLine& line : ZUX_GetLog().lines)
        if (line.text == text) return true;
    return false;
}

inline int LogCount(const std::string& text) {
    int n = 0;
    for (const LogLine& line : ZUX_GetLog().lines) n += line.text == text;
    return n;
}

inline void ClearLog() {
    ZUX_GetLog().lines.clear();
    ZUX_GetLog().maxLines = 100000;
}
