// The send routine's routing rules and log lines, and the roster operations.
#include <gtest/gtest.h>  // before the platform headers, whose macros clash with it
#include "net/player_left.h"
#include "net/roster.h"
#include "net/session.h"
#include "net_harness.h"
#include "support/gl_env.h"

namespace {

// Checks what NP_SendPacket decides before any peer is involved: whether it refuses, what it logs,
// and whether it uses up gNet.broadcastExcludeId, which holds for one send. Further tests cover
// starting and stopping the network, port texts, and the roster's indexes when players leave. They
// all work on the globals gGame, gNet and the log, so the fixture sets up a roster of one before
// each test and clears up after it.
class Routing : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running; TearDown still runs, so it must
        // cope with a network that never started.
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        ClearLog();
        gGame.roster.clear();
        SetPlayerCount(1, true);
        SetLocalPlayer(0);
    }
    void TearDown() override {
        NET_ShutdownNetwork();
        gGame.roster.clear();
        gGame.localPlayerIndex = 0;
        gGame.mode = ModeNone;
        // An ID left over here would leave that player out of a later test's broadcast.
        gNet.broadcastExcludeId = -1;
    }
};

TEST_F(Routing, OutsideANetworkModeNothingHappens) {
    for (GameMode mode : {ModeNone, ModeSingle}) {
        gGame.mode = mode;
        gNet.broadcastExcludeId = 5;
        EXPECT_FALSE(NP_SendPacket(-2, PT_UpdateHat, "%d,%d", 0, 1));
        EXPECT_EQ(gNet.broadcastExcludeId, 5) << "the exclusion is kept for the next real send";
        EXPECT_TRUE(ZUX_GetLog().lines.empty());
    }
}

TEST_F(Routing, BeforeNetworkStartTheSendIsRefusedAndTakesTheExclusion) {
    gGame.mode = ModeClient;
    gNet.broadcastExcludeId = 3;
    EXPECT_FALSE(NP_SendPacket(-1, PT_ReportEyes, "%d", 2));
    // Unlike the send outside a network mode, this one fails but still clears the exclusion, so it
    // can't leak into the next send.
    EXPECT_EQ(gNet.broadcastExcludeId, -1);
    EXPECT_TRUE(LogHas("Can not send packet, network is not initialised (packet type=3)"));
}

TEST_F(Routing, ServerAloneSendsNothingAndSucceeds) {
    gGame.mode = ModeServer;
    ASSERT_TRUE(NET_InitNetwork());
    gNet.broadcastExcludeId = 9;
    // Destination -1 would log an error for a server, as the routing table below shows; with a
    // roster of one the send returns true before it gets that far.
    EXPECT_TRUE(NP_SendPacket(-1, PT_UpdateQuit, "%d", 0));
    EXPECT_EQ(gNet.broadcastExcludeId, -1);
    EXPECT_FALSE(LogHas("Server attempted to send a packet to itself!")) << "stops before routing";
}

TEST_F(Routing, RoutingMessages) {
    ASSERT_TRUE(NET_InitNetwork());
    const struct {
        GameMode mode;
        int destination;
        const char* line;
    } cases[] = {
        {ModeClient, -2, "Client attempted to send a packet to all other clients"},
        {ModeServer, -1, "Server attempted to send a packet to itself!"},
        {ModeServer, 77, "Packets destination player ID is invalid 77 (packet type 50)"},
    };
    // With one player the send would stop early, as in the test above, and log none of these
    // lines.
    SetPlayerCount(2, true);  // the server is not alone
    gGame.roster[1].id = 1;
    for (const auto& c : cases) {
        ClearLog();
        gGame.mode = c.mode;
        // True even though nothing could be delivered: a routing mistake shows only in the log,
        // not in the result.
        EXPECT_TRUE(NP_SendPacket(c.destination, PT_Ping, "%s", "")) << c.line;
        EXPECT_TRUE(LogHas(c.line)) << c.line;
    }
    // Relies on the row with 77 being the last, since the log is cleared at the start of each
    // round.
    EXPECT_TRUE(LogHas("Warning GetPlayerNumber failed to resolve player ID 77"));
}

TEST_F(Routing, InitialisesOnceAndRestoresTheSwitchMode) {
    // Start from a mode other than the session's, when the display driver takes one.
    for (int mode : {SWITCH_NONE, SWITCH_PAUSE, SWITCH_AMNESIA, SWITCH_BACKAMNESIA})
        if (set_display_switch_mode(mode) == 0) break;
    // Read back after the loop, because the driver may have refused some or all of the modes; this
    // is the one the shutdown must restore.
    const int before = get_display_switch_mode();
    ASSERT_TRUE(NET_InitNetwork());
    ASSERT_TRUE(NET_InitNetwork());
    EXPECT_EQ(LogCount("NET_InitNetwork: Network initialised."), 1);
    EXPECT_EQ(get_display_switch_mode(), SWITCH_BACKGROUND);
    NET_ShutdownNetwork();
    EXPECT_FALSE(gNet.networkInitialised);
    EXPECT_EQ(get_display_switch_mode(), before);
    NET_ShutdownNetwork();  // a second shutdown does nothing
    EXPECT_EQ(get_display_switch_mode(), before);
}

// Text is read as a number up to the first character that doesn't fit, and only the low 16 bits
// are kept: 70000 - 65536 = 4464, and 65536 becomes 0. No digits, or a null pointer, give 0 as
// well.
TEST(Ports, TextIsCutToSixteenBits) {
    const struct {
        const char* text;
        unsigned short port;
    } cases[] = {{"8030", 8030}, {"70000", 4464}, {"abc", 0}, {"", 0}, {" 12x", 12}, {"65536", 0}};
    for (const auto& c : cases) EXPECT_EQ(NET_PortFromText(c.text), c.port) << c.text;
    EXPECT_EQ(NET_PortFromText(nullptr), 0);
}

// The same fixture under another name, so the roster tests form a suite of their own.
class Roster : public Routing {};

TEST_F(Roster, DeletingTheLocalPlayerIsRefused) {
    SetPlayerCount(3, true);
    SetLocalPlayer(1);
    DeletePlayer(1);
    EXPECT_EQ(GetPlayerCount(), 3);
    EXPECT_TRUE(LogHas("DeletePlayer: Not deleting local player 1"));
    // Indexes outside the three players are ignored by each of these calls, and the local index
    // stays at 1.
    DeletePlayer(7);
    DeletePlayer(-1);
    NET_PlayerLeft(9);
    SetLocalPlayer(5);
    EXPECT_EQ(GetPlayerCount(), 3);
    EXPECT_EQ(gGame.localPlayerIndex, 1);
}

TEST_F(Roster, LocalPlayerStaysWhenAnEarlierOneLeaves) {
    gGame.mode = ModeClient;
    SetPlayerCount(3, true);
    const char* names[] = {"Server", "A", "B"};
    for (int i = 0; i < 3; ++i) {
        gGame.roster[static_cast<size_t>(i)].name = names[i];
        gGame.roster[static_cast<size_t>(i)].id = 10 + i;
    }
    SetLocalPlayer(2);
    // ID 11 is at index 1. Removing it moves "B" from index 2 to 1, and the local index must
    // follow, or it would point past the end of the roster.
    NET_PlayerLeft(GetPlayerNumber(11));
    ASSERT_EQ(GetPlayerCount(), 2);
    EXPECT_EQ(gGame.localPlayerIndex, 1);
    EXPECT_EQ(gGame.LocalPlayer()->name, "B");
    EXPECT_TRUE(LogHas("A has left the game"));
    EXPECT_EQ(GetPlayerNumber(11), -1);
    // Exactly one warning, from the lookup just above: the one before the removal still found the
    // player.
    EXPECT_EQ(LogCount("Warning GetPlayerNumber failed to resolve player ID 11"), 1);
}

TEST_F(Roster, CountResizesAtTheEnd) {
    gGame.roster[0].name = "first";
    SetPlayerCount(4, true);
    EXPECT_EQ(GetPlayerCount(), 4);
    EXPECT_EQ(gGame.roster[0].name, "first");
    EXPECT_TRUE(gGame.roster[3].name.empty());
    // A negative count is taken as 0. The roster is then empty, and LocalPlayer returns null
    // instead of an entry.
    SetPlayerCount(-2, true);
    EXPECT_EQ(GetPlayerCount(), 0);
    EXPECT_EQ(gGame.LocalPlayer(), nullptr);
}

}  // namespace
