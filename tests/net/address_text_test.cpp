// Addresses as the log and the list of games found show them: dotted IPv4
// text and the port in decimal, whatever the byte order ENet keeps them in.
#include <gtest/gtest.h>
#include "net/address_text.h"

namespace {

TEST(AddressText, DottedHostAndDecimalPort) {
    const struct {
        const char* ip;
        enet_uint16 port;
        const char* text;
    } cases[] = {
        {"127.0.0.1", 46311, "127.0.0.1:46311"},
        {"10.1.2.3", 8030, "10.1.2.3:8030"},
        {"192.168.1.255", 1, "192.168.1.255:1"},
        {"255.255.255.255", 65535, "255.255.255.255:65535"},
        {"0.0.0.0", 0, "0.0.0.0:0"},
    };
    for (const auto& c : cases) {
        ENetAddress address;
        ASSERT_EQ(enet_address_set_host_ip(&address, c.ip), 0) << c.ip;
        address.port = c.port;
        EXPECT_EQ(NET_AddressText(address), c.text);
        EXPECT_EQ(NET_HostText(address), c.ip);
    }
}

}  // namespace
