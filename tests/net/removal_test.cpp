// The host removes a player (raw ENet clients on 127.0.0.1): the removed client
// is let go with its own reason, the others read that it was removed, and its
// address is refused for five minutes by the seam's clock.
#include "server_fixture.h"
#include "net/peer_tags.h"
#include "net/removal.h"
#include "support/fake_input.h"
#include <string>

namespace {

class RemovalTest : public ServerTest {
protected:
    void SetUp() override {
        input->advancePerClockRead = 0;  // five minutes pass only when a test says so
        ServerTest::SetUp();
    }
    ScopedFakeInput input;
};

TEST_F(RemovalTest, TheRemovedClientIsToldWhyAndTheOthersReadIt) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    RawHost& c = Join("Carol");
    const int bobId = IdOf(2), carolId = IdOf(3);
    ASSERT_TRUE(NET_RemovePlayer(bobId));
    EXPECT_EQ(GetPlayerCount(), 3);
    EXPECT_EQ(FindPlayer(bobId), -1);
    EXPECT_TRUE(LogHas("Bob was removed from the game"));
    ASSERT_TRUE(Pump([&] { return b.disconnected && a.Count(PT_UpdateRemoved) == 1 && c.Count(PT_UpdateRemoved) == 1; }));
    EXPECT_EQ(b.disconnectData, kDisconnectRemoved);
    EXPECT_EQ(a.Last(PT_UpdateRemoved)->fields.fields, (std::vector<std::string>{std::to_string(bobId)}));
    Settle(300);
    EXPECT_EQ(a.Count(PT_UpdateQuit), 0u) << "removed, not gone by itself";
    EXPECT_EQ(b.Count(PT_UpdateRemoved), 0u);
    EXPECT_FALSE(LogHas("Bob has left the game"));
    EXPECT_FALSE(LogHas("Connection lost to player 2 Bob")) << "its going is nobody's departure";

    // The table moved up with the roster: Carol is in Bob's place and still reached.
    int tagged = -1;
    ASSERT_TRUE(NET_PeerTagId(gNet.peerTable[2], tagged));
    EXPECT_EQ(tagged, carolId);
    const size_t before = c.Count(PT_UpdateHat);
    a.Send(PT_ReportHat, "-1");
    ASSERT_TRUE(Pump([&] { return c.Count(PT_UpdateHat) == before + 1; }));
}

TEST_F(RemovalTest, OnlyAClientCanBeRemoved) {
    Join("Alice");
    EXPECT_FALSE(NET_RemovePlayer(IdOf(0))) << "the host's own player";
    EXPECT_FALSE(NET_RemovePlayer(12345));
    EXPECT_EQ(GetPlayerCount(), 2);
}

TEST_F(RemovalTest, TheAddressIsRefusedForFiveMinutes) {
    Join("Alice");
    RawHost& b = Join("Bob");
    ASSERT_TRUE(NET_RemovePlayer(IdOf(2)));
    ASSERT_TRUE(Pump([&] { return b.disconnected; }));

    // From another port of the same address: refused at once and told why.
    input->Advance(kRemovedRefusalMs - 1);
    RawHost& again = Connect();
    ASSERT_TRUE(Pump([&] { return again.disconnected; }));
    EXPECT_EQ(again.disconnectData, kDisconnectRemoved);
    EXPECT_TRUE(again.inbox.empty());
    EXPECT_EQ(GetPlayerCount(), 2);
    EXPECT_TRUE(LogHas("Refused connection attempt from 127.0.0.1:" + std::to_string(again.LocalPort()) +
                       ", a removed player's address"));
    EXPECT_TRUE(Pump([] { return BusyPeers() == 1; })) << "the refused peer holds no ENet peer";

    input->Advance(1);
    RawHost& later = Connect();
    ASSERT_TRUE(Pump([&] { return later.Count(PT_SetPlayerNumber) == 1; }));
    EXPECT_FALSE(later.disconnected);
    EXPECT_EQ(GetPlayerCount(), 3);
}

TEST_F(RemovalTest, TheRefusalIsByAddressAndEndsWithTheGame) {
    const enet_uint32 local = ENET_HOST_TO_NET_32(0x7F000001);  // 127.0.0.1
    const enet_uint32 other = ENET_HOST_TO_NET_32(0x0A000002);  // 10.0.0.2
    Join("Alice");
    ASSERT_TRUE(NET_RemovePlayer(IdOf(1)));
    EXPECT_TRUE(NET_AddressRefused(local, ZUX_NowMs()));
    EXPECT_FALSE(NET_AddressRefused(other, ZUX_NowMs()));
    // A new game refuses nobody.
    NET_ShutdownNetwork();
    ASSERT_TRUE(StartServedGame("Host"));
    EXPECT_FALSE(NET_AddressRefused(local, ZUX_NowMs()));
}

}  // namespace
