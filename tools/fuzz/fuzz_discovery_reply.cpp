// Fuzzes the discovery reply parser: any datagram is either refused, leaving
// the output alone, or read into a reply within the format's bounds that
// writes back to the very same bytes.
#include "net/discovery_wire.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DiscoveryReply reply;
    reply.hostName = "unset";
    if (!NET_ParseDiscoveryReply(data, size, reply)) {
        if (reply.hostName != "unset") abort();
        return 0;
    }
    if (size > kDiscoveryMaxReplyBytes) abort();
    if (reply.maxPlayers == 0 || reply.players > reply.maxPlayers || reply.gamePort == 0) abort();
    if (reply.hostName.size() > kDiscoveryMaxText || reply.version.size() > kDiscoveryMaxText) abort();
    const std::vector<uint8_t> again = NET_EncodeDiscoveryReply(reply);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) abort();
    uint32_t nonce = 0;
    NET_ParseDiscoveryQuery(data, size, nonce);  // a reply is never a query, and must not crash as one
    return 0;
}
