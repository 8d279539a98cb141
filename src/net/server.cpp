// The server's per-frame pump: admits clients with the join sequence (and
// turns away removed players' addresses), relays reports (looks clamped
// first), answers pings, passes chat on, removes departed players and those
// who never name themselves.
#include "net/server.h"
#include "game/choosing.h"
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "net/address_text.h"
#include "net/chat.h"
#include "net/colours.h"
#include "net/discovery.h"
#include "net/names.h"
#include "net/peer_tags.h"
#include "net/player_left.h"
#include "net/removal.h"
#include "net/reports.h"
#include "net/roster.h"
#include "net/session.h"
#include "platform/input_seam.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A flood must not keep the frame from ending: the rest waits for the next frame.
constexpr int kMaxEventsPerFrame = 1024;

// Everything a new player needs to know about an earlier one.
void SendPlayerState(int to, const PlayerInfo& p) {
    NP_SendPacket(to, PT_UpdatePlayerName, "%d,%s", p.id, NP_EscapeText(p.name).c_str());
    NP_SendPacket(to, PT_UpdateCharacter, "%d,%d", p.id, p.bodyIndex);
    for (int part = 0; part < kPartCount; ++part)
        NP_SendPacket(to, NP_UpdateType(part + 1), "%d,%d", p.id, p.partIndex[part]);
    NP_SendPacket(to, PT_UpdateEyesOriX, "%d,%f", p.id, static_cast<double>(p.eyeLookTarget.x));
    NP_SendPacket(to, PT_UpdateEyesOriY, "%d,%f", p.id, static_cast<double>(p.eyeLookTarget.y));
    NP_SendPacket(to, PT_UpdateEyebrowsY, "%d,%f", p.id, static_cast<double>(p.eyebrowRaise));
    // A newcomer's roster starts as made: only what differs needs telling.
    for (int c = 0; c < kCategoryCount; ++c)
        if (!p.looks[c].AsMade())
            NP_SendPacket(to, PT_UpdateLook, "%d,%d,%s", p.id, c, NP_LookText(p.looks[c]).c_str());
}

void HandleConnect(ENetPeer* peer) {
    if (NET_AddressRefused(peer->address.host, ZUX_NowMs())) {
        ZUX_Log("Refused connection attempt from %s, a removed player's address",
                NET_AddressText(peer->address).c_str());
        NET_TurnPeerAway(peer, kDisconnectRemoved);
        return;
    }
    if (GetPlayerCount() >= kMaxPlayers) {
        ZUX_Log("Refused connection attempt from %s, server is full", NET_AddressText(peer->address).c_str());
        // Told at once, and its ENet peer is free again for the next one to be told.
        NET_TurnPeerAway(peer, kDisconnectServerFull);
        return;
    }
    ZUX_Log("Accepted new client connection");
    enet_peer_timeout(peer, 0, 0, 0);  // past its handshake: ENet's own time-outs again
    SetPlayerCount(GetPlayerCount() + 1, true);
    const int n = GetPlayerCount() - 1;
    PlayerInfo& added = gGame.roster[static_cast<size_t>(n)];
    ResetPlayerParts(added);
    added.id = gGame.nextPlayerId++;
    gNet.peerTable[n] = peer;
    NET_SetPeerTag(n);

    const int id = added.id;
    const int size = GetPlayerCount();
    NP_SendPacket(id, PT_SetPlayerNumber, "%d,%d", n, size);
    NP_SendPacket(id, PT_VersionInfo, "%s", NP_EscapeText(kVersionText).c_str());
    NP_SendPacket(-2, PT_UpdateJoined, "%d,%d", size, id);
    for (int i = 0; i < size; ++i)
        NP_SendPacket(id, PT_UpdatePlayerId, "%d,%d", i, gGame.roster[static_cast<size_t>(i)].id);
    for (int i = 0; i < size - 1; ++i) SendPlayerState(id, gGame.roster[static_cast<size_t>(i)]);
    NET_SendPlayerColours(id);
    gNet.awaitingNames.push_back({id, ZUX_NowMs()});

    ZUX_Log("A new client connected from %s", NET_AddressText(peer->address).c_str());
}

// The roster index of the player an event came from, or -1 (logged).
int SenderIndex(const ENetPeer* peer, int& id) {
    id = -1;
    const int index = NET_PeerTagId(peer, id) ? GetPlayerNumber(id) : -1;
    if (index == -1) ZUX_Log("Server received invalid player id %d for \"receive\" packet", id);
    return index;
}

void HandleDisconnect(ENetPeer* peer) {
    int id;
    if (!NET_PeerTagId(peer, id)) return;  // a refused peer going, as it was told to
    const int index = SenderIndex(peer, id);
    if (index == -1) return;
    ZUX_Log("Connection lost to player %d %s", index, gGame.roster[static_cast<size_t>(index)].name.c_str());
    NET_PlayerLeft(index);
}

// The first report names the player: shown as printable text, no longer than
// the dialogs allow, unique on the server, relayed as stored. Later ones change nothing.
void HandleNameReport(int index, int id, const PacketFields& fields) {
    std::vector<NameWaitInfo>& awaiting = gNet.awaitingNames;
    const auto wait =
        std::find_if(awaiting.begin(), awaiting.end(), [id](const NameWaitInfo& w) { return w.id == id; });
    if (wait == awaiting.end()) {
        ZUX_Log("Ignored another name report from player %d", id);
        return;
    }
    awaiting.erase(wait);
    std::vector<std::string> taken;
    for (int i = 0; i < GetPlayerCount(); ++i)
        if (i != index) taken.push_back(gGame.roster[static_cast<size_t>(i)].name);
    PlayerInfo& player = gGame.roster[static_cast<size_t>(index)];
    player.name = NET_UniqueName(NET_PrintableText(fields.fields[0]), taken, kMaxPlayerNameChars);
    char joined[kMaxTextField + 1];
    snprintf(joined, sizeof joined, "%s has joined the game", player.name.c_str());
    ZUX_Log("%s", joined);
    ZUX_SetLogColour(ColourWhite);
    NP_SendPacket(-2, PT_ConsoleMessage, "%d,%d,%s", -1, ColourWhite, NP_EscapeText(joined).c_str());
    NP_SendPacket(-2, PT_UpdatePlayerName, "%d,%s", id, NP_EscapeText(player.name).c_str());
}

void HandleReceive(ENetPeer* peer, ENetPacket* packet) {
    PacketFields fields;
    const PacketType type = NP_ParsePacket(packet->data, packet->dataLength, fields);
    int id;
    const int index = SenderIndex(peer, id);
    enet_packet_destroy(packet);
    if (index == -1) return;

    if (type == PT_ReportQuit) {
        NET_PlayerLeft(index);
    } else if (type == PT_ReportPlayerName) {
        if (fields.hasFields) HandleNameReport(index, id, fields);
    } else if (NP_IsChoiceReport(type)) {
        if (!fields.hasFields) return;
        const int value = static_cast<int>(NP_TextToInt(fields.fields[0]));
        const int category = NP_ReportCategory(type);
        gNet.broadcastExcludeId = id;
        NP_SendPacket(-2, NP_UpdateType(category), "%d,%d", id, value);
        SetPlayerChoice(gGame.roster[static_cast<size_t>(index)], static_cast<PartCategory>(category), value,
                        false);
    } else if (type == PT_ReportLook) {
        // Clamped before it is relayed or applied: a hostile value goes nowhere.
        PartCategory category;
        PartLook look;
        if (!NP_ReadLook(fields, 0, category, look)) return;
        gNet.broadcastExcludeId = id;
        NP_SendPacket(-2, PT_UpdateLook, "%d,%d,%s", id, static_cast<int>(category), NP_LookText(look).c_str());
        SetPlayerLook(gGame.roster[static_cast<size_t>(index)], category, look, false);
    } else if (type == PT_Ping) {
        NP_SendPacket(id, PT_Pong, "%s", "");
    } else if (type == PT_ConsoleMessage) {
        // Shown and relayed as the sender's own, whatever ID the packet claims.
        NET_ReceiveChat(id, fields);
    }
}

// A peer that takes a number but never names itself would hold its place for
// ever: once its time is up it is told to go and removed like a departure.
void DropNamelessPlayers(int64_t nowMs) {
    std::vector<NameWaitInfo>& awaiting = gNet.awaitingNames;
    for (size_t k = 0; k < awaiting.size();) {
        const NameWaitInfo wait = awaiting[k];
        const int index = FindPlayer(wait.id);
        if (index > 0 && nowMs - wait.sinceMs < kNameWaitMs) {
            ++k;
            continue;
        }
        awaiting.erase(awaiting.begin() + static_cast<long>(k));
        if (index <= 0) continue;  // gone already
        ZUX_Log("Player %d sent no name within %d seconds and was disconnected", wait.id,
                static_cast<int>(kNameWaitMs / 1000));
        if (ENetPeer* peer = gNet.peerTable[index]) enet_peer_disconnect_now(peer, 0);
        NET_PlayerLeft(index);
    }
}

}  // namespace

void NET_ServerUpdate() {
    if (!gNet.host) return;
    // Takes what has arrived, without waiting for more: the frame timer paces the frame.
    ENetEvent event;
    for (int handled = 0; handled < kMaxEventsPerFrame && enet_host_service(gNet.host, &event, 0) > 0;
         ++handled) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: HandleConnect(event.peer); break;
            case ENET_EVENT_TYPE_DISCONNECT: HandleDisconnect(event.peer); break;
            case ENET_EVENT_TYPE_RECEIVE: HandleReceive(event.peer, event.packet); break;
            default: ZUX_Log("Unknown enet event type %d", static_cast<int>(event.type)); break;
        }
    }
    DropNamelessPlayers(ZUX_NowMs());
    NET_LimitHandshakes(gNet.host);
    // The relays and answers of this frame leave now, not with the next frame.
    enet_host_flush(gNet.host);
    NET_ServeDiscovery();
}
