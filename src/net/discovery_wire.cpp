// The LAN discovery datagrams, written and read with explicit bounds checks.
//   query: "G3DQ", version, nonce (4, little-endian), zeros to 64 bytes
//   reply: "G3DR", version, nonce, players, max players, game port (2),
//          host name (length byte, bytes), version text (length byte, bytes)
#include "net/discovery_wire.h"
#include "net/session.h"
#include "platform/byte_reader.h"
#include <cstring>

namespace {

const char kQueryMagic[4] = {'G', '3', 'D', 'Q'};
const char kReplyMagic[4] = {'G', '3', 'D', 'R'};

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    const size_t length = text.size() < kDiscoveryMaxText ? text.size() : kDiscoveryMaxText;
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<long>(length));
}

bool ReadHeader(ByteReader& in, const char (&magic)[4]) {
    const uint8_t* m = in.take(4);
    return m && std::memcmp(m, magic, 4) == 0 && in.u8() == kDiscoveryVersion && in.ok();
}

bool ReadText(ByteReader& in, std::string& out) {
    const uint8_t length = in.u8();
    if (!in.ok() || length > kDiscoveryMaxText) return false;
    const uint8_t* bytes = in.take(length);
    if (!bytes) return false;
    out.assign(reinterpret_cast<const char*>(bytes), length);
    return true;
}

}  // namespace

std::vector<uint8_t> NET_EncodeDiscoveryQuery(uint32_t nonce) {
    std::vector<uint8_t> out(kQueryMagic, kQueryMagic + 4);
    out.push_back(kDiscoveryVersion);
    PutU32(out, nonce);
    out.resize(kDiscoveryQueryBytes, 0);
    return out;
}

bool NET_ParseDiscoveryQuery(const uint8_t* data, size_t size, uint32_t& nonce) {
    if (!data || size != kDiscoveryQueryBytes) return false;
    ByteReader in(data, size);
    if (!ReadHeader(in, kQueryMagic)) return false;
    nonce = in.u32();
    return in.ok();
}

std::vector<uint8_t> NET_EncodeDiscoveryReply(const DiscoveryReply& reply) {
    std::vector<uint8_t> out(kReplyMagic, kReplyMagic + 4);
    out.push_back(kDiscoveryVersion);
    PutU32(out, reply.nonce);
    out.push_back(reply.players);
    out.push_back(reply.maxPlayers);
    PutU16(out, reply.gamePort);
    PutText(out, reply.hostName);
    PutText(out, reply.version);
    return out;
}

bool NET_ParseDiscoveryReply(const uint8_t* data, size_t size, DiscoveryReply& out) {
    if (!data || size > kDiscoveryMaxReplyBytes) return false;
    ByteReader in(data, size);
    if (!ReadHeader(in, kReplyMagic)) return false;
    DiscoveryReply reply;
    reply.nonce = in.u32();
    reply.players = in.u8();
    reply.maxPlayers = in.u8();
    reply.gamePort = in.u16();
    // Every host of ours takes eight players: a reply that says otherwise is no game of ours.
    if (!in.ok() || reply.maxPlayers != kMaxPlayers || reply.players > reply.maxPlayers || reply.gamePort == 0)
        return false;
    if (!ReadText(in, reply.hostName) || !ReadText(in, reply.version) || !in.atEnd()) return false;
    out = reply;
    return true;
}
