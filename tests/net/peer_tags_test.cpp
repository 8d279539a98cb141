// What the server knows of its clients' peers (raw ENet clients on 127.0.0.1):
// the round trip ENet measured, which the host's player list shows.
#include "server_fixture.h"
#include "net/peer_tags.h"

namespace {

TEST_F(ServerTest, TheHostSeesEachClientsRoundTrip) {
    RawHost& a = Join("Alice");
    a.Send(PT_Ping, "");
    ASSERT_TRUE(Pump([&] { return a.Count(PT_Pong) == 1; }));
    EXPECT_GE(NET_RoundTripMs(IdOf(1)), 0);
    EXPECT_LT(NET_RoundTripMs(IdOf(1)), 1000);
    EXPECT_EQ(NET_RoundTripMs(IdOf(0)), -1) << "the host's own player";
    EXPECT_EQ(NET_RoundTripMs(999), -1);
    gGame.mode = ModeClient;
    EXPECT_EQ(NET_RoundTripMs(IdOf(1)), -1) << "a client measures nothing of the others";
    gGame.mode = ModeServer;
}

}  // namespace
