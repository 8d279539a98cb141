// The network session: ENet start and shutdown, the server host and the
// limits a host keeps to.
#include "net/session.h"
#include "gui/zux_log.h"
#include "net/discovery.h"
#include "net/packets.h"
#include "net/peer_tags.h"
#include <allegro.h>
#include <cstdlib>

NetSession gNet;

namespace {

// The display-switch calls need Allegro's system driver (absent in tools and bare tests).
bool HaveSystemDriver() { return system_driver != nullptr; }

// What one game's session knows of its players and peers, forgotten between games.
void ForgetPlayers() {
    for (ENetPeer*& slot : gNet.peerTable) slot = nullptr;
    gNet.awaitingNames.clear();
    gNet.colourSlots.clear();
    gNet.chatRates.clear();
    gNet.refusedAddresses.clear();
    gNet.removedByHost = false;
}

}  // namespace

unsigned short NET_PortFromText(const char* text) {
    if (!text) return 0;
    return static_cast<unsigned short>(static_cast<unsigned long long>(std::strtoll(text, nullptr, 10)));
}

bool NET_ParsePort(const std::string& text, unsigned short& port) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    const size_t last = text.find_last_not_of(' ');
    unsigned long value = 0;
    for (size_t i = first; i <= last; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<unsigned long>(text[i] - '0');
        if (value > 65535) return false;
    }
    if (value == 0) return false;
    port = static_cast<unsigned short>(value);
    return true;
}

void NET_LimitHost(ENetHost* host) {
    static_assert(kHostMaxPacketBytes >= static_cast<size_t>(kMaxPacketBytes), "our largest message must fit");
    if (!host) return;
    host->maximumPacketSize = kHostMaxPacketBytes;
    host->maximumWaitingData = kHostMaxWaitingBytes;
}

void NET_LimitHandshakes(ENetHost* host) {
    if (!host) return;
    for (size_t i = 0; i < host->peerCount; ++i) {
        ENetPeer& peer = host->peers[i];
        if (peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT && peer.timeoutMaximum != kHandshakeTimeoutMs)
            enet_peer_timeout(&peer, 0, kHandshakeTimeoutMs, kHandshakeTimeoutMs);
    }
}

bool NET_InitNetwork() {
    if (gNet.networkInitialised) return true;
    if (enet_initialize() != 0) {
        ZUX_ErrorBox("Unable to initialise ENet");
        return false;
    }
    NP_BuildSchema();
    ZUX_Log("NET_InitNetwork: Network initialised.");
    gNet.networkInitialised = true;
    if (HaveSystemDriver()) {
        gNet.savedSwitchMode = get_display_switch_mode();
        set_display_switch_mode(SWITCH_BACKGROUND);
    }
    return true;
}

void NET_ShutdownNetwork() {
    if (!gNet.networkInitialised) return;
    NET_StopDiscovery();
    if (gNet.host) {
        NET_ReleaseAllPeerTags(gNet.host);
        enet_host_destroy(gNet.host);
        gNet.host = nullptr;
    }
    gNet.serverPeer = nullptr;
    ForgetPlayers();
    enet_deinitialize();
    if (HaveSystemDriver()) set_display_switch_mode(gNet.savedSwitchMode);
    gNet.networkInitialised = false;
}

bool NET_StartServer(const char* portText) {
    if (!NET_InitNetwork()) return false;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = NET_PortFromText(portText);
    // Clients open two channels and the server answers on the second. The
    // host's player takes no peer; the spares beyond the other seven are for
    // handshakes and for telling later ones that the server is full.
    gNet.host = enet_host_create(&address, kServerPeers, 2, 0, 0);
    if (!gNet.host) {
        ZUX_ErrorBox("An error occurred while trying to create an ENet server host (port %d, players %d)",
                       address.port, kMaxPlayers);
        NET_ShutdownNetwork();
        return false;
    }
    NET_LimitHost(gNet.host);
    ForgetPlayers();
    // Port 0 lets the system choose: name the one really taken.
    ZUX_Log("Server started on port %d", static_cast<int>(gNet.host->address.port));
    return true;
}
