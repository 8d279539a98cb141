// The server pump against raw ENet clients on 127.0.0.1: the join sequence,
// relays (looks clamped first), names, pings, console messages, departures and a full server that
// refuses and tells.
#include "server_fixture.h"
#include "game/choosing.h"
#include "gui/zux_core.h"
#include "net/colours.h"
#include "net/peer_tags.h"
#include <cmath>
#include <limits>
#include <string>

namespace {

std::vector<PacketType> Types(const RawHost& c) {
    std::vector<PacketType> types;
    for (const Received& r : c.inbox) types.push_back(r.type);
    return types;
}

// One earlier player's block in the join sequence: the name, then each type from
// PT_UpdateCharacter to PT_UpdateEyebrowsY by counting up the enum. These types must stay
// contiguous and in sending order, and a type added between them also changes the 13 packets a
// player that the tests below count with.
std::vector<PacketType> PlayerStateTypes() {
    std::vector<PacketType> t = {PT_UpdatePlayerName};
    for (int type = PT_UpdateCharacter; type <= PT_UpdateEyebrowsY; ++type) t.push_back(static_cast<PacketType>(type));
    return t;
}

TEST_F(ServerTest, SecondClientReceivesTheJoinSequenceInOrder) {
    RawHost& a = Join("Alice");
    // Both values are set before the second client connects, so they can reach it only through the
    // join sequence, which must send the roster as it stands now and not its starting values.
    gGame.roster[0].Part(CategoryHat) = -1;
    gGame.roster[0].eyeLookTarget.x = 1.5f;
    RawHost& b = Connect();
    // Three opening packets, an id for each of three players, 13 state packets for each of the two
    // earlier players and three colours: 35 in all. The player blocks thus start at 6 and 19 and
    // the colours at 32, which the indices below rely on.
    const size_t expected = 3 + 3 + 13 * 2 + 3;
    ASSERT_TRUE(Pump([&] { return b.inbox.size() >= expected; }));
    // The pump stops as soon as 35 packets are there; the extra wait lets a 36th show up and fail
    // the exact count.
    Settle(100);
    ASSERT_EQ(b.inbox.size(), expected);

    std::vector<PacketType> order = {PT_SetPlayerNumber, PT_VersionInfo, PT_UpdateJoined, PT_UpdatePlayerId,
                                     PT_UpdatePlayerId, PT_UpdatePlayerId};
    for (int player = 0; player < 2; ++player)
        for (PacketType t : PlayerStateTypes()) order.push_back(t);
    // Then every player's colour slot, the newcomer's own last.
    for (int player = 0; player < 3; ++player) order.push_back(PT_UpdatePlayerColour);
    EXPECT_EQ(Types(b), order);

    const auto& in = b.inbox;
    EXPECT_EQ(in[0].fields.fields, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(in[1].fields.fields[0], "Gimbly 3D v1.1");
    EXPECT_EQ(in[2].fields.fields, (std::vector<std::string>{"3", std::to_string(IdOf(2))}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(in[3 + i].fields.fields, (std::vector<std::string>{std::to_string(i), std::to_string(IdOf(i))}));
    EXPECT_EQ(in[6].fields.fields, (std::vector<std::string>{std::to_string(IdOf(0)), "Host"}));
    // Offsets in a block count from its name packet at 0, so the hat is packet 15 and the look
    // target's x follows at 16, printed with six decimals.
    EXPECT_EQ(in[6 + 9].fields.fields[1], "-1") << "the server player's hat";
    EXPECT_EQ(in[6 + 10].fields.fields[1], "1.500000");
    EXPECT_EQ(in[6 + 13].fields.fields, (std::vector<std::string>{std::to_string(IdOf(1)), "Alice"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(in[32 + i].fields.fields, (std::vector<std::string>{std::to_string(IdOf(i)), std::to_string(i)}));
    for (const Received& r : in) EXPECT_EQ(r.channel, 1) << "the server sends on channel 1";

    // The first client only hears that somebody joined, and the newcomer's colour.
    ASSERT_TRUE(a.Last(PT_UpdateJoined));
    ASSERT_TRUE(a.Last(PT_UpdatePlayerColour));
    EXPECT_EQ(a.Last(PT_UpdatePlayerColour)->fields.fields, (std::vector<std::string>{std::to_string(IdOf(2)), "2"}));
    EXPECT_EQ(a.Last(PT_UpdateJoined)->fields.fields, (std::vector<std::string>{"3", std::to_string(IdOf(2))}));
    EXPECT_TRUE(LogHas("Accepted new client connection"));
    EXPECT_TRUE(LogHas("A new client connected from 127.0.0.1:" + std::to_string(b.LocalPort())));
}

TEST_F(ServerTest, BodyChangeReachesEveryOtherClientButNotTheReporter) {
    gGame.characters.resize(3);
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    RawHost& c = Join("Cy");
    const size_t aBefore = a.Count(PT_UpdateCharacter);
    const size_t bBefore = b.Count(PT_UpdateCharacter);
    b.Send(PT_ReportCharacter, "2");
    ASSERT_TRUE(Pump([&] { return a.Count(PT_UpdateCharacter) > aBefore && c.Last(PT_UpdateCharacter); }));
    // A relay wrongly sent to Bob could arrive later than the others', so his count is checked
    // only after a pause.
    Settle(150);
    const std::vector<std::string> expected = {std::to_string(IdOf(2)), "2"};
    EXPECT_EQ(a.Last(PT_UpdateCharacter)->fields.fields, expected);
    EXPECT_EQ(c.Last(PT_UpdateCharacter)->fields.fields, expected);
    EXPECT_EQ(b.Count(PT_UpdateCharacter), bBefore) << "the reporter does not hear its own change";
    EXPECT_EQ(gGame.roster[2].bodyIndex, 2);

    // An index outside the catalogue is passed on as received but the server's setter refuses it.
    b.Send(PT_ReportEyes, "99");
    ASSERT_TRUE(Pump([&] { return c.Last(PT_UpdateEyes) != nullptr; }));
    EXPECT_EQ(c.Last(PT_UpdateEyes)->fields.fields[1], "99");
    EXPECT_EQ(gGame.roster[2].Part(CategoryEyes), 0);
}

// A look, its bytes as a hostile peer may fill them: category, colour, then size, raise, spacing.
std::vector<uint8_t> LookBytes(int16_t category, int32_t colour, float size, float raise, float spacing) {
    // The type byte is followed by 2 + 4 + 4 + 4 + 4 bytes of fields without padding, and with the
    // closing zero a packet is 20 bytes. Filling in raw bytes gives the tests exact control of
    // values such as NaN.
    std::vector<uint8_t> bytes = {PT_ReportLook};
    auto put = [&bytes](const void* value, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(value);
        bytes.insert(bytes.end(), b, b + n);  // the test machine is little-endian, as the wire
    };
    put(&category, 2);
    put(&colour, 4);
    put(&size, 4);
    put(&raise, 4);
    put(&spacing, 4);
    bytes.push_back(0);
    return bytes;
}

TEST_F(ServerTest, ALookReachesTheServerAndEveryOtherClientButNotTheReporter) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    a.Send(PT_ReportLook, "1,16711680,1.15,2,-1");
    ASSERT_TRUE(Pump([&] { return b.Count(PT_UpdateLook) == 1; }));
    Settle(150);
    EXPECT_EQ(b.Last(PT_UpdateLook)->fields.fields,
              (std::vector<std::string>{std::to_string(IdOf(1)), "1", "16711680", "1.150000", "2.000000", "-1.000000"}));
    EXPECT_EQ(a.Count(PT_UpdateLook), 0u) << "the reporter does not hear its own look";
    const PartLook& look = gGame.roster[1].looks[CategoryEyes];
    EXPECT_EQ(look.colour, 0xFF0000);
    EXPECT_EQ(look.size, 1.15f);
    EXPECT_EQ(look.raise, 2.0f);
    EXPECT_EQ(look.spacing, -1.0f);

    // The server's own player reports to everyone.
    PartLook hat;
    hat.size = 0.8f;
    SetPlayerLook(gGame.roster[0], CategoryHat, hat, true);
    ASSERT_TRUE(Pump([&] { return a.Count(PT_UpdateLook) == 1 && b.Count(PT_UpdateLook) == 2; }));
    EXPECT_EQ(a.Last(PT_UpdateLook)->fields.fields,
              (std::vector<std::string>{std::to_string(IdOf(0)), "8", "-1", "0.800000", "0.000000", "0.000000"}));
}

TEST_F(ServerTest, HostileLookValuesAreClampedBeforeTheyAreAppliedOrRelayed) {
    RawHost& h = Join("Hostile");
    RawHost& b = Join("Bob");
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // A value that is not finite falls back to 1 for size and 0 for raise and spacing, while a
    // finite one moves to the nearest end of its category's range: in category 2 a size of 1e30
    // becomes 1.4 and a spacing of -1e30 becomes -8. Category 0 stops at size 1.2, and category 7
    // has no raise or spacing, so its 5 becomes 0. The colours -7 and 0x7FFFFFFF become -1, while
    // 0x123456 passes unchanged as 1193046.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int category;
        std::vector<std::string> relayed;  // colour, size, raise, spacing
    } cases[] = {
        {"NaN everywhere", LookBytes(5, -7, nan, nan, nan), 5, {"-1", "1.000000", "0.000000", "0.000000"}},
        {"infinities", LookBytes(1, 0x7FFFFFFF, inf, -inf, inf), 1, {"-1", "1.000000", "0.000000", "0.000000"}},
        {"1e30", LookBytes(2, 0x00FF00, 1e30f, 1e30f, -1e30f), 2, {"65280", "1.400000", "12.000000", "-8.000000"}},
        {"a place the category has not", LookBytes(7, 0x123456, 0.01f, 5, 5), 7,
         {"1193046", "0.700000", "0.000000", "0.000000"}},
        {"the body's own range", LookBytes(0, -1, 9, 0, 0), 0, {"-1", "1.200000", "0.000000", "0.000000"}},
    };
    // Each case uses a category of its own, so a look left by an earlier case cannot make a later
    // one pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = b.Count(PT_UpdateLook);
        h.SendBytes(c.bytes);
        ASSERT_TRUE(Pump([&] { return b.Count(PT_UpdateLook) == before + 1; }));
        std::vector<std::string> expected = {std::to_string(IdOf(1)), std::to_string(c.category)};
        expected.insert(expected.end(), c.relayed.begin(), c.relayed.end());
        EXPECT_EQ(b.Last(PT_UpdateLook)->fields.fields, expected);
        const PartLook& look = gGame.roster[1].looks[c.category];
        EXPECT_TRUE(std::isfinite(look.size) && std::isfinite(look.raise) && std::isfinite(look.spacing));
        // The stored look must give the same text as the relay, or the server and the clients
        // would show the player differently.
        EXPECT_EQ(NP_LookText(look), c.relayed[0] + "," + c.relayed[1] + "," + c.relayed[2] + "," + c.relayed[3]);
    }
    // A category that does not exist, or a look cut short, changes and relays nothing.
    const size_t before = b.Count(PT_UpdateLook);
    // 9 is one past the hat's 8, and -1 tries the other side; either would index outside the
    // player's looks.
    h.SendBytes(LookBytes(9, 0xFF, 1.2f, 1, 1));
    h.SendBytes(LookBytes(-1, 0xFF, 1.2f, 1, 1));
    h.SendBytes({PT_ReportLook, 0x01, 0x00, 0xFF});
    Settle(300);
    EXPECT_EQ(b.Count(PT_UpdateLook), before);
}

TEST_F(ServerTest, ALateJoinerHearsEarlierLooksAfterTheirChoices) {
    RawHost& a = Join("Alice");
    PartLook red;
    red.colour = 0xFF0000;
    SetPlayerLook(gGame.roster[0], CategoryCharacter, red, false);
    a.Send(PT_ReportLook, "7,255,1.1,0,0");
    // Alice is not told of her own look, so the roster shows when it has been applied. This must
    // happen before Bob connects, or he would get the look as a live relay and not in its place in
    // the join sequence.
    ASSERT_TRUE(Pump([] { return gGame.roster[1].looks[CategoryFeet].size == 1.1f; }));
    RawHost& b = Connect();
    // The two looks make the total 37. Each comes right after the 13 state packets of its player,
    // so the host's is at 19, Alice's block starts at 20 and her look is at 33; the colours move
    // to 34.
    const size_t expected = 3 + 3 + 13 * 2 + 2 + 3;  // the three colour slots last
    ASSERT_TRUE(Pump([&] { return b.inbox.size() >= expected; }));
    Settle(100);
    ASSERT_EQ(b.inbox.size(), expected) << "one look each: the others are as made";
    const auto& in = b.inbox;
    EXPECT_EQ(in[6 + 13].type, PT_UpdateLook) << "after the server player's choices";
    EXPECT_EQ(in[6 + 13].fields.fields,
              (std::vector<std::string>{std::to_string(IdOf(0)), "0", "16711680", "1.000000", "0.000000", "0.000000"}));
    EXPECT_EQ(in[6 + 14].type, PT_UpdatePlayerName);
    EXPECT_EQ(in[6 + 27].type, PT_UpdateLook) << "after Alice's choices";
    EXPECT_EQ(in[6 + 27].fields.fields,
              (std::vector<std::string>{std::to_string(IdOf(1)), "7", "255", "1.100000", "0.000000", "0.000000"}));
}

TEST_F(ServerTest, NameReportReachesEveryoneWithAJoinLine) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob, Jr");
    // Alice sees the join lines of both clients, Bob only his own, since hers went out before he
    // connected.
    ASSERT_TRUE(Pump([&] { return a.Count(PT_ConsoleMessage) == 2 && b.Count(PT_ConsoleMessage) == 1; }));
    for (RawHost* c : {&a, &b}) {
        ASSERT_TRUE(Pump([&] { return c->Last(PT_UpdatePlayerName) != nullptr; }));
        const Received* console = c->Last(PT_ConsoleMessage);
        EXPECT_EQ(console->fields.fields,
                  (std::vector<std::string>{"-1", std::to_string(ColourWhite), "Bob, Jr has joined the game"}));
        EXPECT_EQ(c->Last(PT_UpdatePlayerName)->fields.fields,
                  (std::vector<std::string>{std::to_string(IdOf(2)), "Bob, Jr"}));
    }
    EXPECT_TRUE(LogHas("Bob, Jr has joined the game"));
}

TEST_F(ServerTest, LostConnectionRemovesThePlayer) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    const int aliceId = IdOf(1);
    // Sends the notice and drops the peer without waiting for an answer, so the server learns of
    // it at once rather than through a timeout.
    enet_peer_disconnect_now(a.peer, 0);
    enet_host_flush(a.host);
    ASSERT_TRUE(Pump([&] { return GetPlayerCount() == 2 && b.Last(PT_UpdateQuit) != nullptr; }));
    EXPECT_TRUE(LogHas("Connection lost to player 1 Alice"));
    EXPECT_TRUE(LogHas("Alice has left the game"));
    EXPECT_EQ(b.Last(PT_UpdateQuit)->fields.fields[0], std::to_string(aliceId));
    EXPECT_EQ(gGame.roster[1].name, "Bob");
}

TEST_F(ServerTest, ReportQuitLeavesWithoutALaterDisconnectLine) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    // Alice quits by packet while still connected, so the end of her connection comes second and
    // must find no player to remove.
    a.Send(PT_ReportQuit, "");
    ASSERT_TRUE(Pump([&] { return GetPlayerCount() == 2 && b.Last(PT_UpdateQuit) != nullptr; }));
    Settle(300);
    EXPECT_EQ(LogCount("Alice has left the game"), 1);
    EXPECT_FALSE(LogHas("Connection lost to player 1 Alice"));
}

TEST_F(ServerTest, MessageToAPlayerReachesItAfterAnEarlierOneLeft) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    RawHost& c = Join("Cy");
    // Ids stay with their players, whereas Bob goes from slot 2 to 1 and Cy from 3 to 2 when Alice
    // leaves.
    const int bobId = IdOf(2), cyId = IdOf(3);
    a.Send(PT_ReportQuit, "");
    ASSERT_TRUE(Pump([&] { return GetPlayerCount() == 3; }));
    int tag = -1;
    // The peer table must shift along with the roster: entry i is the peer of the player in slot
    // i, and the tag on that peer holds the player's id.
    ASSERT_TRUE(NET_PeerTagId(gNet.peerTable[1], tag));
    EXPECT_EQ(tag, bobId);
    ASSERT_TRUE(NET_PeerTagId(gNet.peerTable[2], tag));
    EXPECT_EQ(tag, cyId);
    EXPECT_EQ(gNet.peerTable[3], nullptr);
    // Nobody has sent a ping, so a pong can only come from this call, and one at Bob would mean
    // the id was matched to the wrong slot.
    ASSERT_TRUE(NP_SendPacket(cyId, PT_Pong, "%s", ""));
    ASSERT_TRUE(Pump([&] { return c.Count(PT_Pong) == 1; }));
    Settle(100);
    EXPECT_EQ(b.Count(PT_Pong), 0u);

    // The tags moved with the slots: Bob's report is still Bob's.
    b.Send(PT_ReportHat, "-1");
    ASSERT_TRUE(Pump([&] { return c.Last(PT_UpdateHat) != nullptr; }));
    EXPECT_EQ(c.Last(PT_UpdateHat)->fields.fields[0], std::to_string(bobId));
}

TEST_F(ServerTest, PingIsAnsweredToTheSenderOnly) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    a.Send(PT_Ping, "");
    ASSERT_TRUE(Pump([&] { return a.Count(PT_Pong) == 1; }));
    Settle(150);
    EXPECT_EQ(b.Count(PT_Pong), 0u);
}

TEST_F(ServerTest, ConsoleMessageIsRelayedAsTheSendersOwn) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    const size_t before = b.Count(PT_ConsoleMessage);
    // Claims to come from Bob and carries a format directive: shown literally as Alice's.
    a.Send(PT_ConsoleMessage, std::to_string(IdOf(2)) + ",-1," + NP_EscapeText("hi %s, %n"));
    ASSERT_TRUE(Pump([&] { return b.Count(PT_ConsoleMessage) > before && a.Last(PT_ConsoleMessage); }));
    // In Alice's own colour.
    const std::vector<std::string> expected = {std::to_string(IdOf(1)), std::to_string(NET_PlayerColour(IdOf(1))),
                                               "hi %s, %n"};
    // Both the claimed id and the colour -1 are replaced with the real sender's, and the comma in
    // the text survives. Unlike a body or look change, a message also goes back to its sender.
    EXPECT_EQ(b.Last(PT_ConsoleMessage)->fields.fields, expected);
    EXPECT_EQ(a.Last(PT_ConsoleMessage)->fields.fields, expected);
    EXPECT_TRUE(LogHas("Alice: hi %s, %n"));
}

TEST_F(ServerTest, NinthClientIsRefusedAndTold) {
    std::vector<RawHost*> players;
    // The host's own player takes the first of the 8 places, so seven clients fill the server. The
    // pointers stay valid as more clients connect, because the fixture's vector holds each RawHost
    // through a unique_ptr.
    for (int i = 0; i < 7; ++i) players.push_back(&Join("P" + std::to_string(i)));
    ASSERT_EQ(GetPlayerCount(), 8);
    RawHost& ninth = Connect();
    ASSERT_TRUE(Pump([&] { return ninth.disconnected; }));
    EXPECT_EQ(ninth.disconnectData, kDisconnectServerFull);
    EXPECT_TRUE(ninth.inbox.empty());
    EXPECT_EQ(GetPlayerCount(), 8);
    EXPECT_TRUE(LogHas("Refused connection attempt from 127.0.0.1:" + std::to_string(ninth.LocalPort()) +
                       ", server is full"));
    // Seven clients hold one peer each and the host's player none. The refused peer may still be
    // closing when its client hears of it, so the test waits for the count to drop.
    EXPECT_TRUE(Pump([] { return BusyPeers() == 7; })) << "the refused peer holds no ENet peer";
    EXPECT_FALSE(LogHas("Server received invalid player id -1 for \"receive\" packet"));

    // Two at once are both told.
    RawHost& tenth = Connect();
    RawHost& eleventh = Connect();
    ASSERT_TRUE(Pump([&] { return tenth.disconnected && eleventh.disconnected; }, 8000));
    EXPECT_EQ(tenth.disconnectData, kDisconnectServerFull);
    EXPECT_EQ(eleventh.disconnectData, kDisconnectServerFull);

    // The eight keep playing.
    const size_t before = players[0]->Count(PT_UpdateHat);
    players[3]->Send(PT_ReportHat, "-1");
    ASSERT_TRUE(Pump([&] { return players[0]->Count(PT_UpdateHat) == before + 1; }));

    // A place frees up: the next one to come is admitted.
    enet_peer_disconnect_now(players[6]->peer, 0);
    enet_host_flush(players[6]->host);
    // The place must be free before the next client connects, or that one would be refused as
    // well.
    ASSERT_TRUE(Pump([] { return GetPlayerCount() == 7; }));
    RawHost& later = Connect();
    ASSERT_TRUE(Pump([&] { return later.Count(PT_SetPlayerNumber) == 1; }));
    EXPECT_EQ(GetPlayerCount(), 8);
    EXPECT_FALSE(later.disconnected);
}

}  // namespace
