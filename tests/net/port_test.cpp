// Ports typed by a person: whole numbers from 1 to 65535 only; and the
// server's log names the port it really listens on.
#include "server_fixture.h"

namespace {

TEST(PortText, WholeNumbersFromOneTo65535) {
    const struct {
        const char* text;
        bool ok;
        unsigned short port;
    } cases[] = {
        {"8030", true, 8030}, {"1", true, 1},       {"65535", true, 65535}, {" 8031 ", true, 8031},
        {"0", false, 0},      {"65536", false, 0},  {"abc", false, 0},      {"", false, 0},
        {"   ", false, 0},    {"-1", false, 0},     {"+80", false, 0},      {"80a", false, 0},
        {"8 0", false, 0},    {"99999999999999999999", false, 0},           {"0x50", false, 0},
        {"80.0", false, 0},   {"00080", true, 80},
    };
    for (const auto& c : cases) {
        unsigned short port = 7;
        EXPECT_EQ(NET_ParsePort(c.text, port), c.ok) << '"' << c.text << '"';
        if (c.ok) EXPECT_EQ(port, c.port) << c.text;
        else EXPECT_EQ(port, 7) << "untouched on refusal: " << c.text;
    }
}

TEST_F(ServerTest, LogNamesThePortTheSystemChose) {
    EXPECT_TRUE(LogHas("Server started on port " + std::to_string(port)));
    EXPECT_FALSE(LogHas("Server started on port 0"));
}

}  // namespace
