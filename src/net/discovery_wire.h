// The LAN discovery datagrams: a query broadcast by a joining player and the
// reply of each host serving a game. Both start with a magic and a version,
// and a reply is never larger than the query it answers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t kDiscoveryVersion = 1;
constexpr size_t kDiscoveryQueryBytes = 64;  // padded: nobody gets more back than they sent
constexpr size_t kDiscoveryMaxText = 24;     // host name and version, each
constexpr size_t kDiscoveryMaxReplyBytes = 15 + 2 * kDiscoveryMaxText;

struct DiscoveryReply {
    uint32_t nonce = 0;  // the query's, echoed
    uint8_t players = 0;
    uint8_t maxPlayers = 0;
    uint16_t gamePort = 0;
    std::string hostName;  // cut to kDiscoveryMaxText bytes
    std::string version;   // likewise
};

std::vector<uint8_t> NET_EncodeDiscoveryQuery(uint32_t nonce);
// False for anything but a query of our version and size.
bool NET_ParseDiscoveryQuery(const uint8_t* data, size_t size, uint32_t& nonce);

std::vector<uint8_t> NET_EncodeDiscoveryReply(const DiscoveryReply& reply);
// False for anything but a sound reply of our version: eight places and no
// more players than that, a game port, the texts within their bounds and
// nothing after them.
bool NET_ParseDiscoveryReply(const uint8_t* data, size_t size, DiscoveryReply& out);
