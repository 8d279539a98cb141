// The client's connect sequence: connect to the server, wait for this
// player's number, report the player's name. A refusal or an attempt that
// ENet gives up ends it with a message.
#include "net/connect.h"
#include "game/choosing.h"
#include "game/game_data.h"
#include "gui/zux_log.h"
#include "net/packets.h"
#include "net/roster.h"
#include "net/session.h"
#include <string>

namespace {

// Short time-outs while connecting: ENet resends the connect after 0.5, 1.5
// and 3.5 s and checks these limits at each resend, so a host that never
// answers is given up after about 3.5 s. ENet's own (up to 30 s) apply once connected.
constexpr enet_uint32 kConnectTimeoutMs = 3000;

// Tells the user why the attempt ended and ends the session.
void EndWithMessage(const char* text) {
    ZUX_Log("%s", text);
    enet_peer_reset(gNet.serverPeer);
    NET_ShutdownNetwork();
    ZUX_ErrorBox("%s", text);
}

// Why the server turned the attempt away, when it said; null otherwise.
const char* RefusalText(enet_uint32 reason) {
    if (reason == kDisconnectServerFull) return "The server is full";
    if (reason == kDisconnectRemoved) return "You were removed from this game";
    return nullptr;
}

// The server let the peer go: the server said why, or ENet gave the attempt up.
void EndByDisconnect(const ENetEvent& event, const std::string& where) {
    if (const char* refusal = RefusalText(event.data))
        EndWithMessage(refusal);
    else
        EndWithMessage(("Unable to connect to " + where).c_str());
}

// The user cancelled: the session ends.
bool Cancelled(const ConnectScreens& screens) {
    if (!screens.cancelled || !screens.cancelled()) return false;
    enet_peer_reset(gNet.serverPeer);
    NET_ShutdownNetwork();
    return true;
}

// Applies "Set Player Number"; false when its number and count make no roster.
bool TakePlayerNumber(const PacketFields& fields) {
    if (fields.fields.size() < 2) return false;
    const long long number = NP_TextToInt(fields.fields[0]);
    const long long count = NP_TextToInt(fields.fields[1]);
    if (count < 1 || count > kMaxPlayers || number < 0 || number >= count) return false;
    SetPlayerCount(static_cast<int>(count), true);
    for (PlayerInfo& player : gGame.roster) ResetPlayerParts(player);
    SetLocalPlayer(static_cast<int>(number));
    return true;
}

enum class Wait { Going, Done, Ended };

Wait WaitForPlayerNumber() {
    ENetEvent event;
    if (enet_host_service(gNet.host, &event, 1) <= 0) return Wait::Going;
    if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        if (const char* refusal = RefusalText(event.data)) {
            EndWithMessage(refusal);
        } else {
            enet_peer_reset(gNet.serverPeer);
            NET_ShutdownNetwork();
        }
        return Wait::Ended;
    }
    if (event.type != ENET_EVENT_TYPE_RECEIVE) return Wait::Going;
    PacketFields fields;
    const PacketType type = NP_ParsePacket(event.packet->data, event.packet->dataLength, fields);
    enet_packet_destroy(event.packet);
    if (type == PT_SetPlayerNumber && TakePlayerNumber(fields)) return Wait::Done;
    ZUX_Log("Ignored unexpected packet (type %d)", type);
    return Wait::Going;
}

}  // namespace

bool NET_ConnectToServer(const ConnectTarget& target, const ConnectScreens& screens) {
    if (!NET_InitNetwork()) return false;
    gNet.host = enet_host_create(nullptr, 1, 2, 0, 0);
    if (!gNet.host) {
        ZUX_ErrorBox("Unable to create Enet client");
        NET_ShutdownNetwork();
        return false;
    }
    NET_LimitHost(gNet.host);
    const char* serverName = target.address.c_str();
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = NET_PortFromText(target.port.c_str());
    if (enet_address_set_host(&address, serverName) != 0) {
        ZUX_ErrorBox("Unable to resolve server address %s", serverName);
        NET_ShutdownNetwork();
        return false;
    }
    gNet.serverPeer = enet_host_connect(gNet.host, &address, 2, 0);
    if (!gNet.serverPeer) {
        ZUX_ErrorBox("No available peers for initiating an ENet connection.");
        NET_ShutdownNetwork();
        return false;
    }
    enet_peer_timeout(gNet.serverPeer, 0, kConnectTimeoutMs, kConnectTimeoutMs);
    const std::string where = target.address + ":" + std::to_string(address.port);

    uint8_t frame = 0;
    for (bool connected = false; !connected;) {
        if (screens.drawFrame) screens.drawFrame(1, frame++);
        ENetEvent event;
        if (enet_host_service(gNet.host, &event, 1) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                ZUX_Log("Connection to %s:%d established", serverName, address.port);
                enet_peer_timeout(gNet.serverPeer, 0, 0, 0);
                connected = true;
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                EndByDisconnect(event, where);
                return false;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
            }
        }
        if (Cancelled(screens)) return false;
    }
    enet_host_flush(gNet.host);

    for (Wait state = Wait::Going; state != Wait::Done; ++frame) {
        if (screens.drawFrame) screens.drawFrame(2, frame);
        if (Cancelled(screens)) return false;
        state = WaitForPlayerNumber();
        if (state == Wait::Ended) return false;
    }

    NP_SendPacket(-1, PT_ReportPlayerName, "%s", NP_EscapeText(target.playerName).c_str());
    return true;
}
