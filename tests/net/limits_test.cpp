// What a peer can make the host hold: packets larger than any message of ours
// are refused, not reassembled, and the game goes on (real ENet on 127.0.0.1).
#include "server_fixture.h"
#include "net/chat.h"

namespace {

class Limits : public ServerTest {
protected:
    // The most any peer of the host holds in received, unhandled packets.
    size_t MostWaiting() const {
        size_t most = 0;
        for (size_t i = 0; i < gNet.host->peerCount; ++i)
            most = std::max(most, gNet.host->peers[i].totalWaitingData);
        return most;
    }
    // A console message whose text is "big", padded to `size` bytes: handled, it would be relayed.
    static std::vector<uint8_t> Oversized(size_t size) {
        std::vector<uint8_t> bytes = NP_EncodePacket(PT_ConsoleMessage, "-1,-1,big");
        bytes.resize(size, 'x');
        return bytes;
    }
};

TEST_F(Limits, OversizedPacketsAreRefusedWhileTheGameGoesOn) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    for (size_t size : {size_t(1) << 20, size_t(20) << 20}) {
        RawHost& h = Join("Hostile " + std::to_string(size >> 20) + " MB");
        // Channel 1, so that nothing of the game waits behind it on channel 0.
        h.SendBytes(Oversized(size), 1);
        size_t most = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        while (std::chrono::steady_clock::now() < deadline) {
            Step();
            most = std::max(most, MostWaiting());
        }
        EXPECT_LE(most, kHostMaxWaitingBytes) << size;
        for (RawHost* c : {&a, &b})
            for (const Received& r : c->inbox)
                EXPECT_FALSE(r.type == PT_ConsoleMessage && r.fields.fields.size() == 3 && r.fields.fields[2] == "big")
                    << "an oversized packet was handled: " << size;
        // The others go on playing.
        const size_t before = b.Count(PT_UpdateHat);
        a.Send(PT_ReportHat, "-1");
        ASSERT_TRUE(Pump([&] { return b.Count(PT_UpdateHat) == before + 1; }));
        enet_peer_reset(h.peer);  // gone without a word: the host times it out later
    }
}

TEST_F(Limits, OurLargestMessageStillGoesThrough) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    const std::string text(300, 'm');
    const std::vector<uint8_t> bytes = NP_EncodePacket(PT_ConsoleMessage, "-1,-1," + text + text);
    ASSERT_EQ(bytes.size(), 265u) << "the text is cut to 255 bytes";
    a.SendBytes(bytes);
    // Handled whole: relayed as a chat line, which the server cuts to its own limit.
    ASSERT_TRUE(Pump([&] {
        return b.Last(PT_ConsoleMessage) && b.Last(PT_ConsoleMessage)->fields.fields[2].size() == kMaxChatChars;
    }));
    // A packet as large as the host takes, though no message of ours is, is still handled.
    std::vector<uint8_t> padded = NP_EncodePacket(PT_ReportHat, "-1");
    padded.resize(kHostMaxPacketBytes, 0);
    const size_t hats = b.Count(PT_UpdateHat);
    a.SendBytes(padded);
    EXPECT_TRUE(Pump([&] { return b.Count(PT_UpdateHat) == hats + 1; }));
}

}  // namespace
