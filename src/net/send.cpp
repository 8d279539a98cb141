// The one send routine: formats the field text, packs it and routes the
// packet to the server, to every client or to one player.
#include "game/game_data.h"
#include "gui/zux_log.h"
#include "net/packets.h"
#include "net/roster.h"
#include "net/session.h"
#include <cstdarg>
#include <cstdio>

namespace {

// Formats twice: the first vsnprintf only measures, the second writes. Measuring uses up its
// va_list, hence the copy; `args` must still be unread for the second pass. A null format, an
// empty result or a formatting error all give an empty string.
std::string FormatText(const char* format, va_list args) {
    if (!format) return std::string();
    va_list copy;
    va_copy(copy, args);
    const int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return std::string();
    // One byte more than the length, for the terminator vsnprintf writes; the resize drops it
    // again. "3,5" needs 4 bytes and ends as 3.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    vsnprintf(&text[0], text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

// ENet raises the packet's referenceCount for each peer that accepts it, which is how
// NP_SendPacket later knows whether anyone did.
void SendTo(ENetPeer* peer, ENetPacket* packet, enet_uint8 channel) {
    // A peer that is gone or not connected refuses; the other destinations still get theirs.
    if (peer) enet_peer_send(peer, channel, packet);
}

// Never destroys the packet, even when the destination is wrong: that is left to NP_SendPacket.
void Route(int destination, PacketType type, ENetPacket* packet, int excludeId) {
    const bool server = gGame.mode == ModeServer;
    const enet_uint8 channel = server ? 1 : 0;
    if (destination == -2) {
        if (!server) {
            ZUX_Log("Client attempted to send a packet to all other clients");
            return;
        }
        const int count = GetPlayerCount();
        // Starts at 1 because entry 0 is the host's own player, which has no peer. Roster and
        // peerTable share their index, so a departure must close the gap in both before the next
        // broadcast, as NET_PlayerLeft does.
        for (int i = 1; i < count && i <= kMaxPlayers; ++i)
            if (gGame.roster[static_cast<size_t>(i)].id != excludeId) SendTo(gNet.peerTable[i], packet, channel);
        return;
    }
    if (destination == -1) {
        if (server)
            ZUX_Log("Server attempted to send a packet to itself!");
        else
            SendTo(gNet.serverPeer, packet, channel);
        return;
    }
    // Any other destination is a player ID, not a roster index, and the two drift apart once
    // someone has left.
    const int index = GetPlayerNumber(destination);
    if (index == -1) {
        ZUX_Log("Packets destination player ID is invalid %d (packet type %d)", destination, type);
        return;
    }
    if (index <= kMaxPlayers) SendTo(gNet.peerTable[index], packet, channel);
}

}  // namespace

bool NP_SendPacket(int destination, PacketType type, const char* format, ...) {
    if (gGame.mode != ModeServer && gGame.mode != ModeClient) return false;
    // The exclusion holds for one send. It is cleared before the checks below can return, or a
    // failed relay would leave its sender out of the next broadcast.
    const int excludeId = gNet.broadcastExcludeId;
    gNet.broadcastExcludeId = -1;
    if (!gNet.networkInitialised) {
        ZUX_Log("Can not send packet, network is not initialised (packet type=%d)", type);
        return false;
    }
    // A host alone in its game has nobody to tell; this counts as success and skips the
    // formatting.
    if (gGame.mode == ModeServer && GetPlayerCount() == 1) return true;

    va_list args;
    va_start(args, format);
    const std::string text = FormatText(format, args);
    va_end(args);

    const std::vector<uint8_t> bytes = NP_EncodePacket(type, text);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet) {
        ZUX_Log("NP_SendPacket: Unable to create packet!");
        return false;
    }
    Route(destination, type, packet, excludeId);
    // Nobody took it (routing message, no connected peer): it is still ours.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);

    // Sending only queues the packet. A quit is pushed out at once, since the session may end
    // before another frame would send it.
    if ((type == PT_ReportQuit || type == PT_UpdateQuit) && gNet.host) enet_host_flush(gNet.host);
    // True means the packet was made and routed, not that anyone got it: an unknown player ID also
    // ends here.
    return true;
}
