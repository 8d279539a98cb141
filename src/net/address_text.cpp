// ENet addresses written as dotted IPv4 text.
#include "net/address_text.h"
#include <cstdint>
#include <cstdio>
#include <cstring>

std::string NET_HostText(const ENetAddress& address) {
    // ENet holds the address in network byte order: its bytes in memory are a, b, c, d.
    uint8_t b[4];
    static_assert(sizeof address.host == sizeof b, "an IPv4 address");
    std::memcpy(b, &address.host, sizeof b);
    char text[16];
    snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

std::string NET_AddressText(const ENetAddress& address) {
    return NET_HostText(address) + ":" + std::to_string(address.port);
}
