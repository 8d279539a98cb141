// Hostile clients against the server: garbage bytes, every type with every
// length, floods and repeated connections. The others must go on playing.
#include "server_fixture.h"
#include <atomic>
#include <random>
#include <thread>

namespace {

class Hostile : public ServerTest {
protected:
    // A normal client's choice still reaches another normal client. After a
    // flood it queues behind thousands of reliable relays on the same channel,
    // which a busy machine drains slowly: the bound is generous.
    void ExpectOthersGoOn(RawHost& from, RawHost& to) {
        const size_t before = to.Count(PT_UpdateHat);
        from.Send(PT_ReportHat, "-1");
        EXPECT_TRUE(Pump([&] { return to.Count(PT_UpdateHat) == before + 1; }, 60000));
    }
    // How many of `type` the client has once what the server has sent so far
    // has reached it: the server only flushes meanwhile and handles nothing new.
    static size_t Delivered(RawHost& c, PacketType type) {
        using Clock = std::chrono::steady_clock;
        size_t count = c.Count(type);
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        for (auto quietSince = Clock::now();
             Clock::now() < deadline && Clock::now() - quietSince < std::chrono::milliseconds(200);) {
            enet_host_flush(gNet.host);
            c.Service();
            if (c.Count(type) != count) {
                count = c.Count(type);
                quietSince = Clock::now();
            }
        }
        return count;
    }
    void Leave(RawHost& c) {
        enet_peer_disconnect_now(c.peer, 0);
        enet_host_flush(c.host);
    }
};

TEST_F(Hostile, RandomBytesAndEveryTypeWithEveryLength) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    RawHost& h = Join("Hostile");
    std::mt19937 random(1234);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> bytes(random() % 400);
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
        if (!bytes.empty() && bytes[0] == PT_ReportQuit) bytes[0] = 0xEE;
        h.SendBytes(bytes);
    }
    for (int type = 1; type < 256; ++type)
        for (size_t length = 1; length <= 40; ++length) {
            std::vector<uint8_t> bytes(length, static_cast<uint8_t>(random()));
            bytes[0] = static_cast<uint8_t>(type);
            h.SendBytes(bytes);
        }
    Settle(1500);
    ASSERT_EQ(GetPlayerCount(), 4);
    EXPECT_EQ(gGame.roster[1].name, "Alice");
    ExpectOthersGoOn(a, b);
    ExpectOthersGoOn(b, a);

    h.SendBytes({PT_ReportQuit});
    EXPECT_TRUE(Pump([] { return GetPlayerCount() == 3; }));
    ExpectOthersGoOn(a, b);
}

TEST_F(Hostile, FloodOfReports) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    RawHost& h = Join("Hostile");
    const size_t before = a.Count(PT_UpdateEyes);
    for (int i = 0; i < 3000; ++i) h.Send(static_cast<PacketType>(PT_ReportCharacter + i % 9), std::to_string(i % 5 - 1));
    EXPECT_TRUE(Pump([&] { return a.Count(PT_UpdateEyes) >= before + 3000 / 9; }, 20000));
    ExpectOthersGoOn(b, a);
}

// One frame's pump takes what has arrived and returns: a client that keeps
// sending cannot hold it (it used to go on until 1024 events were handled).
// Each hat report the server handles is one update to Alice.
TEST_F(Hostile, AFloodDoesNotHoldTheFrame) {
    RawHost& alice = Join("Alice");
    // Outside the fixture's clients: only the flood's thread may touch its host.
    RawHost h;
    ASSERT_TRUE(h.Connect(port));
    ASSERT_TRUE(Pump([&] {
        h.Service();
        return h.Count(PT_SetPlayerNumber) == 1;
    }));
    h.Send(PT_ReportPlayerName, "Hostile");
    ASSERT_TRUE(Pump([] { return gGame.roster.back().name == "Hostile"; }));
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        // About 1000 lines a second, for at most three seconds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (flooding && std::chrono::steady_clock::now() < end) {
            h.Send(PT_ReportHat, "-1");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    Settle(300);
    const int before = static_cast<int>(Delivered(alice, PT_UpdateHat));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // some dozens of reports arrive
    NET_ServerUpdate();
    const int handled = static_cast<int>(Delivered(alice, PT_UpdateHat)) - before;
    flooding = false;
    flood.join();
    EXPECT_GE(handled, 10) << "what had arrived is handled";
    EXPECT_LT(handled, 400) << "the pump went on waiting for the flood";
}

TEST_F(Hostile, ConnectingTwentyTimes) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    for (int i = 0; i < 20; ++i) {
        RawHost& c = Connect();
        ASSERT_TRUE(Pump([&] { return c.Count(PT_SetPlayerNumber) == 1; }));
        Leave(c);
        ASSERT_TRUE(Pump([] { return GetPlayerCount() == 3; }));
    }
    // Twenty at once: the host's peers fill up, the rest wait unanswered.
    std::vector<RawHost*> burst;
    for (int i = 0; i < 20; ++i) burst.push_back(&Connect());
    Settle(1000);
    EXPECT_EQ(GetPlayerCount(), 8);
    ExpectOthersGoOn(a, b);
    for (RawHost* c : burst)
        if (c->connected) Leave(*c);
    EXPECT_TRUE(Pump([] { return GetPlayerCount() == 3; }, 8000));
    EXPECT_EQ(gGame.roster[1].name, "Alice");
    EXPECT_EQ(gGame.roster[2].name, "Bob");
    ExpectOthersGoOn(b, a);
}

// Connects that never acknowledge the host's answer hold an ENet peer each
// until their handshake times out; they come in waves. The spares keep room
// for the players meanwhile, a ninth player is still told the game is full,
// and the handshakes' peers are free again within seconds.
TEST_F(Hostile, HalfOpenConnectsKeepNobodyOut) {
    Join("Alice");
    std::vector<std::unique_ptr<RawHost>> halfOpen;
    auto wave = [&] {
        for (int i = 0; i < 8; ++i) {
            // Sends its connect and is never serviced again: the host's answer is never acknowledged.
            halfOpen.push_back(std::make_unique<RawHost>());
            ASSERT_TRUE(halfOpen.back()->Connect(port));
            enet_host_flush(halfOpen.back()->host);
        }
    };
    wave();
    ASSERT_TRUE(Pump([] { return BusyPeers() == 1 + 8; })) << "the host took up every one of them";
    Join("Bob");
    ASSERT_EQ(GetPlayerCount(), 3);
    wave();
    ASSERT_TRUE(Pump([&] { return BusyPeers() >= 2 + 8; }));
    for (int i = 0; i < 5; ++i) Join("P" + std::to_string(i));
    ASSERT_EQ(GetPlayerCount(), 8);
    RawHost& ninth = Connect();
    ASSERT_TRUE(Pump([&] { return ninth.disconnected; }));
    EXPECT_EQ(ninth.disconnectData, kDisconnectServerFull);

    EXPECT_TRUE(Pump([] { return BusyPeers() == kMaxPlayers - 1; }, static_cast<int>(kHandshakeTimeoutMs) + 5000))
        << "the handshakes are given up: " << BusyPeers() << " peers busy";
    EXPECT_EQ(GetPlayerCount(), 8);
    for (const auto& h : halfOpen) EXPECT_FALSE(h->connected);
}

// A frame takes at most kMaxEventsPerFrame events; more that are waiting are
// handled over the next frames, none lost. Each ping the server handles is
// one answer to Alice.
TEST_F(Hostile, MoreWaitingEventsThanAFrameTakesAreAllHandled) {
    RawHost& a = Join("Alice");
    constexpr size_t kQueued = 1500;
    for (size_t i = 0; i < kQueued; ++i) a.QueueBytes(NP_EncodePacket(PT_Ping, ""));
    enet_host_flush(a.host);  // in a few dozen datagrams, all there before the host looks
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    NET_ServerUpdate();
    EXPECT_EQ(Delivered(a, PT_Pong), 1024u) << "one frame's share";
    EXPECT_TRUE(Pump([&] { return a.Count(PT_Pong) == kQueued; }));
    Settle(200);
    EXPECT_EQ(a.Count(PT_Pong), kQueued);
}

}  // namespace
