// Player colours: eight distinct colours that read on the editor's sky; the
// server hands each new player the lowest slot nobody present holds, and every
// client learns every player's slot (raw ENet clients on 127.0.0.1).
#include "server_fixture.h"
#include "net/colours.h"
#include <allegro.h>
#include <cmath>
#include <map>
#include <string>

namespace {

double Luminance(int r, int g, int b) {
    auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

TEST(PlayerColours, EightDistinctColoursThatReadOnTheSky) {
    const double sky = Luminance(161, 214, 255);
    for (int i = 0; i < kColourSlots; ++i) {
        const ColourRgbInfo& c = kPlayerColours[i];
        SCOPED_TRACE(i);
        // The contrast that large text needs to read (WCAG's 3:1).
        EXPECT_GE((sky + 0.05) / (Luminance(c.r, c.g, c.b) + 0.05), 3.0);
        for (int j = 0; j < i; ++j) {
            const ColourRgbInfo& d = kPlayerColours[j];
            const int apart = std::abs(c.r - d.r) + std::abs(c.g - d.g) + std::abs(c.b - d.b);
            EXPECT_GE(apart, 90) << "too close to colour " << j;
        }
    }
}

class ColoursTest : public ServerTest {
protected:
    // The slots a client has been told, by player ID.
    static std::map<std::string, std::string> Told(const RawHost& c) {
        std::map<std::string, std::string> slots;
        for (const Received& r : c.inbox)
            if (r.type == PT_UpdatePlayerColour && r.fields.fields.size() == 2) slots[r.fields.fields[0]] = r.fields.fields[1];
        return slots;
    }
    std::map<std::string, std::string> Expected(std::initializer_list<std::pair<int, int>> indexAndSlot) const {
        std::map<std::string, std::string> slots;
        for (const auto& p : indexAndSlot) slots[std::to_string(IdOf(p.first))] = std::to_string(p.second);
        return slots;
    }
    static void Leave(RawHost& c) {
        enet_peer_disconnect_now(c.peer, 0);
        enet_host_flush(c.host);
    }
};

TEST_F(ColoursTest, TheLowestSlotNobodyPresentHoldsAndEveryClientKnowsThem) {
    EXPECT_EQ(NET_PlayerColour(IdOf(0)), NET_SlotColour(0)) << "alone, the host shows in the first colour";
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    RawHost& c = Join("Carol");
    ASSERT_TRUE(Pump([&] { return Told(a).size() == 4 && Told(c).size() == 4; }));
    EXPECT_EQ(Told(c), Expected({{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(Told(a), Told(c)) << "every copy agrees";

    // Bob leaves; his slot is the lowest free one and goes to the next to come.
    const int bobId = IdOf(2);
    Leave(b);
    ASSERT_TRUE(Pump([] { return GetPlayerCount() == 3; }));
    EXPECT_EQ(NET_PlayerColourSlot(bobId), -1) << "forgotten with the player";
    RawHost& dave = Join("Dave");
    RawHost& erin = Join("Erin");
    ASSERT_TRUE(Pump([&] { return Told(dave).size() == 5 && Told(a).size() == 6; }));
    EXPECT_EQ(Told(erin), Expected({{0, 0}, {1, 1}, {2, 3}, {3, 2}, {4, 4}}));
    EXPECT_EQ(NET_PlayerColourSlot(IdOf(3)), 2);
    // The players present keep distinct slots.
    std::vector<int> slots;
    for (const PlayerInfo& p : gGame.roster) slots.push_back(NET_PlayerColourSlot(p.id));
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ColoursTest, AFullGameHasEightColours) {
    for (int i = 1; i < kMaxPlayers; ++i) Join("P" + std::to_string(i));
    std::vector<int> colours;
    for (const PlayerInfo& p : gGame.roster) colours.push_back(NET_PlayerColour(p.id));
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(std::unique(colours.begin(), colours.end()) - colours.begin(), kMaxPlayers);
}

}  // namespace
