// The client's per-frame pump: applies the server's messages to the mirrored
// roster and ends the game when the server goes, removes this player or
// speaks another version.
#include "net/client.h"
#include "game/choosing.h"
#include "game/game_data.h"
#include "gui/zux_log.h"
#include "net/colours.h"
#include "net/names.h"
#include "net/packets.h"
#include "net/player_left.h"
#include "net/removal.h"
#include "net/reports.h"
#include "net/roster.h"
#include "net/server.h"
#include "net/session.h"
#include <cmath>

namespace {

constexpr int kMaxEventsPerFrame = 1024;

int FieldInt(const PacketFields& fields, size_t n) { return static_cast<int>(NP_TextToInt(fields.fields[n])); }

// A player joined: the roster grows, never shrinks, and stays within a full
// game. The newcomer itself hears its own join with the count it already has:
// its entry, the last, is reset once more and takes its ID.
void ApplyJoined(const PacketFields& fields) {
    const long long count = NP_TextToInt(fields.fields[0]);
    if (count < GetPlayerCount() || count > kMaxPlayers) return;
    SetPlayerCount(static_cast<int>(count), true);
    PlayerInfo& last = gGame.roster.back();
    ResetPlayerParts(last);
    last.id = FieldInt(fields, 1);
}

void ApplyPlayerId(const PacketFields& fields) {
    const long long number = NP_TextToInt(fields.fields[0]);
    if (number < 0 || number >= GetPlayerCount()) return;
    gGame.roster[static_cast<size_t>(number)].id = FieldInt(fields, 1);
}

void ApplyFloat(float& target, const std::string& text) {
    const float value = static_cast<float>(NP_TextToFloat(text));
    if (std::isfinite(value)) target = value;
}

// Messages about one player (field 0 its ID). False: the server has left.
bool ApplyPlayerMessage(PacketType type, const PacketFields& fields) {
    const int index = GetPlayerNumber(FieldInt(fields, 0));
    if (index == -1) return true;
    PlayerInfo& player = gGame.roster[static_cast<size_t>(index)];
    if (type == PT_UpdateQuit) {
        if (index == 0) return false;
        NET_PlayerLeft(index);
    } else if (type == PT_UpdatePlayerName) {
        player.name = NET_PrintableText(fields.fields[1]);
    } else if (NP_IsChoiceUpdate(type)) {
        SetPlayerChoice(player, static_cast<PartCategory>(NP_UpdateCategory(type)), FieldInt(fields, 1), false);
    } else if (type == PT_UpdateEyesOriX) {
        ApplyFloat(player.eyeLookTarget.x, fields.fields[1]);
    } else if (type == PT_UpdateEyesOriY) {
        ApplyFloat(player.eyeLookTarget.y, fields.fields[1]);
    } else if (type == PT_UpdateEyebrowsY) {
        ApplyFloat(player.eyebrowRaise, fields.fields[1]);
    } else if (type == PT_UpdateLook) {
        PartCategory category;
        PartLook look;
        if (NP_ReadLook(fields, 1, category, look)) SetPlayerLook(player, category, look, false);
    }
    return true;
}

// False when the game is over for this client.
bool HandleMessage(PacketType type, const PacketFields& fields) {
    if (type == PT_Pong) {
        ZUX_Log("Recieved ping reply from server");
        return true;
    }
    if (!fields.hasFields) return true;
    switch (type) {
        case PT_UpdateJoined: ApplyJoined(fields); return true;
        case PT_UpdatePlayerId: ApplyPlayerId(fields); return true;
        case PT_UpdatePlayerColour: NET_ApplyPlayerColour(fields); return true;
        case PT_UpdateRemoved: NET_ApplyRemoved(fields); return true;
        case PT_VersionInfo:
            if (fields.fields[0] == kVersionText) {
                ZUX_Log("Client and server versions match (%s)", kVersionText);
                return true;
            }
            ZUX_ErrorBox("Incorrect version, client is %s, server is %s", kVersionText,
                           NET_PrintableText(fields.fields[0]).c_str());
            return false;
        default:
            if ((type >= PT_UpdateQuit && type <= PT_UpdateEyebrowsY) || type == PT_UpdateLook)
                return ApplyPlayerMessage(type, fields);
            NET_HandleConsoleMessage(type, fields);
            return true;
    }
}

}  // namespace

bool NET_ClientUpdate() {
    if (!gNet.host) return false;
    ENetEvent event;
    for (int handled = 0; handled < kMaxEventsPerFrame && enet_host_service(gNet.host, &event, 0) > 0;
         ++handled) {
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            gNet.removedByHost = event.data == kDisconnectRemoved;
            return false;
        }
        if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
        PacketFields fields;
        const PacketType type = NP_ParsePacket(event.packet->data, event.packet->dataLength, fields);
        enet_packet_destroy(event.packet);
        if (!HandleMessage(type, fields)) return false;
    }
    return true;
}
