// The program as a client against a raw ENet server on 127.0.0.1: the connect
// sequence, the roster mirror, a faulty server, version check and departures.
#include <gtest/gtest.h>  // before the platform headers, whose macros clash with it
#include "app/dialogs.h"
#include "app/settings.h"
#include "game/choosing.h"
#include "gui/zux_core.h"
#include "net/reports.h"
#include "net/chat.h"
#include "net/client.h"
#include "net/colours.h"
#include "net/removal.h"
#include "net/roster.h"
#include "net/session.h"
#include "net_harness.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace {

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        ClearLog();
        gGame.sound.available = false;
        NET_InstallGameHooks(gGame);
        ASSERT_TRUE(NET_InitNetwork());
        server = std::make_unique<RawHost>(0, 8, true);
        ASSERT_TRUE(server->host);
        PrepareClientGame("Carol", server->Port());
        input->onIdlePoll = [this](FakeInput& in) {
            ++polls;
            if (onPoll) onPoll(in);
            // A message box's button fires on a fresh press: press and let go by turns.
            if (pulseEnter) in.keys[KEY_ENTER] = (polls / 40) % 2 == 1;
            if (server) server->Service();
        };
        server->onConnect = [this](RawHost& s) { SendJoin(s); };
    }
    void TearDown() override {
        server.reset();
        NET_ShutdownNetwork();
        gGame.roster.clear();
        gGame.localPlayerIndex = 0;
        gGame.mode = ModeNone;
    }

    // What the program's server sends the third player, cut short.
    void SendJoin(RawHost& s) {
        s.Send(PT_SetPlayerNumber, "2,3", 1);
        s.Send(PT_VersionInfo, NP_EscapeText(version), 1);
        s.Send(PT_UpdateJoined, "3,7", 1);
        for (const char* ids : {"0,0", "1,4", "2,7"}) s.Send(PT_UpdatePlayerId, ids, 1);
        s.Send(PT_UpdatePlayerName, "0,Host", 1);
        s.Send(PT_UpdatePlayerName, "4," + NP_EscapeText("Alice,A"), 1);
        s.Send(PT_UpdateEyesOriX, "4,0.5", 1);
    }
    // Pumps the client until `done`; false also when the client pump ended the game.
    bool Pump(const std::function<bool()>& done, int ms = 4000) {
        return PumpUntil([this] {
            server->Service();
            if (going) going = NET_ClientUpdate();
        }, [&] { return !going || done(); }, ms) && going;
    }
    void Connect() {
        ASSERT_TRUE(ConnectToServer());
        ASSERT_TRUE(Pump([this] { return server->Count(PT_ReportPlayerName) == 1; }));
        ASSERT_TRUE(Pump([] { return gGame.roster.size() == 3 && gGame.roster[1].name == "Alice,A"; }));
    }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const PlayerInfo& p : gGame.roster) ids.push_back(p.id);
        return ids;
    }

    ScopedFakeInput input;
    std::unique_ptr<RawHost> server;
    std::string version = kVersionText;
    std::function<void(FakeInput&)> onPoll;
    int polls = 0;
    bool pulseEnter = false;
    bool going = true;
};

TEST_F(ClientTest, ConnectsAndMirrorsTheServersRoster) {
    Connect();
    EXPECT_EQ(gGame.localPlayerIndex, 2);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 4, 7}));
    EXPECT_EQ(gGame.roster[0].name, "Host");
    EXPECT_FLOAT_EQ(gGame.roster[1].eyeLookTarget.x, 0.5f);
    const Received* name = server->Last(PT_ReportPlayerName);
    EXPECT_EQ(name->fields.fields[0], "Carol");
    EXPECT_EQ(name->channel, 0) << "a client sends on channel 0";
    EXPECT_TRUE(LogHas("Connection to 127.0.0.1:" + gSettings.remoteServerPort + " established"));
    EXPECT_TRUE(LogHas("Client and server versions match (Gimbly 3D v1.1)"));

    // A leaves: B stays the local player, now number 1.
    server->Send(PT_UpdateQuit, "4", 1);
    ASSERT_TRUE(Pump([] { return gGame.roster.size() == 2; }));
    EXPECT_EQ(gGame.localPlayerIndex, 1);
    EXPECT_EQ(gGame.LocalPlayer()->id, 7);
    EXPECT_TRUE(LogHas("Alice,A has left the game"));

    server->Send(PT_Pong, "", 1);
    server->Send(PT_ConsoleMessage, "-1,255," + NP_EscapeText("hello %s, %n"), 1);
    ASSERT_TRUE(Pump([] { return LogHas("hello %s, %n"); }));
    EXPECT_TRUE(LogHas("Recieved ping reply from server"));
    EXPECT_TRUE(LogHas("Warning GetPlayerNumber failed to resolve player ID -1"));

    // The server's own player leaving ends the game.
    server->Send(PT_UpdateQuit, "0", 1);
    EXPECT_FALSE(Pump([] { return false; }));
    EXPECT_FALSE(going);
}

TEST_F(ClientTest, FaultyServerMessagesStayInsideTheRoster) {
    Connect();
    const std::vector<std::pair<PacketType, std::string>> faulty = {
        {PT_UpdatePlayerId, "9,50"}, {PT_UpdatePlayerId, "-1,51"}, {PT_UpdateJoined, "2,60"},
        {PT_UpdateJoined, "3,61"},   {PT_UpdateJoined, "100,62"},  {PT_UpdateJoined, "-3,63"},
        {PT_UpdateCharacter, "7,99"}, {PT_UpdateEyes, "4,-7"},     {PT_UpdateEyesOriY, "7,nan"},
        {PT_SetPlayerNumber, "0,1"},
    };
    for (const auto& m : faulty) server->Send(m.first, m.second, 1);
    server->SendBytes({PT_UpdatePlayerId, 0x01}, 1);  // cut short
    server->SendBytes({PT_UpdateJoined}, 1);
    server->SendBytes({}, 1);
    server->Send(PT_UpdateJoined, "4,8", 1);  // a sound one after them
    ASSERT_TRUE(Pump([] { return gGame.roster.size() == 4; }));
    // "3,61" names the count the roster has: the last entry is reset and takes 61.
    EXPECT_EQ(Ids(), (std::vector<int>{0, 4, 61, 8}));
    EXPECT_EQ(gGame.localPlayerIndex, 2);
    EXPECT_EQ(gGame.roster[2].bodyIndex, 0);
    EXPECT_EQ(gGame.roster[1].Part(CategoryEyes), 0);
    EXPECT_FALSE(std::isnan(gGame.roster[2].eyeLookTarget.y));
    EXPECT_TRUE(going);
}

TEST_F(ClientTest, NamesAndLinesFromTheServerShowAsPrintableText) {
    Connect();
    server->Send(PT_UpdatePlayerName, "4,Al\xC3\xAF" "ce\x80\xBF^", 1);
    server->Send(PT_ConsoleMessage, "-1,-1,caf\xE9 \xE2\x82\xAC\x07", 1);
    ASSERT_TRUE(Pump([] { return gGame.roster[1].name != "Alice,A"; }));
    EXPECT_EQ(gGame.roster[1].name, "Al?ce??^");
    ASSERT_TRUE(Pump([] { return LogHas("caf? ??"); }));
}

// Our server tells the newcomer of its own join with the count it already
// has: the newcomer's entry is reset once more (with the body's sound) and takes its ID.
TEST_F(ClientTest, OwnJoinWithTheSameCountResetsTheOwnEntry) {
    gGame.characters.resize(2);
    server->onConnect = [](RawHost& s) {
        s.Send(PT_SetPlayerNumber, "1,2", 1);
        s.Send(PT_VersionInfo, NP_EscapeText(kVersionText), 1);
    };
    ASSERT_TRUE(ConnectToServer());
    ASSERT_EQ(gGame.roster.size(), 2u);
    gGame.roster[1].bodyIndex = 1;
    gGame.roster[1].Part(CategoryHat) = -1;
    ClearLog();
    server->Send(PT_UpdateJoined, "2,5", 1);
    ASSERT_TRUE(Pump([] { return gGame.roster[1].id == 5; }));
    EXPECT_EQ(gGame.roster.size(), 2u);
    EXPECT_EQ(gGame.roster[1].bodyIndex, 0);
    EXPECT_EQ(gGame.roster[1].Part(CategoryHat), 0);
    EXPECT_TRUE(LogHas("Not playing sample - sound is disabled")) << "the body's sound is asked for";
    EXPECT_EQ(gGame.localPlayerIndex, 1);
    gGame.characters.clear();
}

TEST_F(ClientTest, LooksFromTheServerAreAppliedWithinTheirRanges) {
    Connect();
    server->Send(PT_UpdateLook, "4,1,16711680,1.15,2,-1", 1);
    server->Send(PT_UpdateLook, "0,8,-1,1e30,nan,3", 1);
    server->Send(PT_UpdateLook, "4,12,255,1,1,1", 1);  // no such category
    server->Send(PT_UpdateLook, "99,1,255,1,1,1", 1);  // no such player
    ASSERT_TRUE(Pump([] { return gGame.roster[0].looks[CategoryHat].size != 1.0f; }));
    Pump([] { return false; }, 300);  // the last two arrive and change nothing
    const PartLook& eyes = gGame.roster[1].looks[CategoryEyes];
    EXPECT_EQ(eyes.colour, 0xFF0000);
    EXPECT_EQ(eyes.size, 1.15f);
    EXPECT_EQ(eyes.raise, 2.0f);
    EXPECT_EQ(eyes.spacing, -1.0f);
    const PartLook& hat = gGame.roster[0].looks[CategoryHat];
    EXPECT_EQ(hat.size, 1.4f);
    EXPECT_EQ(hat.raise, 0.0f);
    EXPECT_EQ(hat.spacing, 0.0f) << "a hat has no spacing";
    EXPECT_TRUE(gGame.roster[2].looks[CategoryEyes].AsMade());

    // The client's own look goes to the server as a report.
    PartLook feet;
    feet.colour = 0x00FF00;
    SetPlayerLook(gGame.roster[2], CategoryFeet, feet, true);
    ASSERT_TRUE(Pump([this] { return server->Count(PT_ReportLook) == 1; }));
    EXPECT_EQ(server->Last(PT_ReportLook)->fields.fields,
              (std::vector<std::string>{"7", "65280", "1.000000", "0.000000", "0.000000"}));
}

TEST_F(ClientTest, VersionMismatchEndsTheGame) {
    version = "Gimbly 3D v9.9";
    ASSERT_TRUE(ConnectToServer());
    pulseEnter = true;  // confirms the message box
    EXPECT_FALSE(Pump([] { return false; }));
    EXPECT_FALSE(going);
    EXPECT_FALSE(LogHas("Client and server versions match (Gimbly 3D v1.1)"));
}

// A frame takes at most kMaxEventsPerFrame messages; more that are waiting are
// handled over the next frames, none lost.
TEST_F(ClientTest, MoreWaitingMessagesThanAFrameTakesAreAllHandled) {
    Connect();
    constexpr int kQueued = 1500;
    for (int i = 0; i < kQueued; ++i) server->QueueBytes(NP_EncodePacket(PT_ConsoleMessage, "-1,-1,queued"), 1);
    enet_host_flush(server->host);  // in a few dozen datagrams, all there before the client looks
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(NET_ClientUpdate());
    EXPECT_EQ(LogCount("queued"), 1024) << "one frame's share";
    ASSERT_TRUE(Pump([] { return LogCount("queued") == kQueued; }));
    Pump([] { return false; }, 200);  // nothing more comes
    EXPECT_EQ(LogCount("queued"), kQueued);
}

TEST_F(ClientTest, LostConnectionEndsTheGame) {
    Connect();
    enet_peer_disconnect_now(server->peer, 0);
    enet_host_flush(server->host);
    EXPECT_FALSE(Pump([] { return false; }));
    EXPECT_FALSE(going);
}

TEST_F(ClientTest, EscapeWhileConnectingReturnsToTheMenu) {
    server->onConnect = nullptr;
    server.reset();  // nobody answers: the screen stays in phase 1
    int downAt = -1;
    onPoll = [&](FakeInput& in) {
        if (polls == 100) {
            in.KeyDown(KEY_ESC);
            downAt = polls;
        }
        if (downAt > 0 && polls == downAt + 500) in.KeyUp(KEY_ESC);
    };
    EXPECT_FALSE(ConnectToServer());
    EXPECT_GE(polls, downAt + 500) << "the screen waits for Escape to be let go";
    EXPECT_FALSE(gNet.networkInitialised);
    EXPECT_EQ(gNet.host, nullptr);
    ASSERT_TRUE(NET_InitNetwork());  // for the fixture's shutdown
}

TEST_F(ClientTest, EscapeWhileWaitingForThePlayerNumber) {
    server->onConnect = nullptr;  // accepts, but never hands out a number
    int downAt = -1;
    onPoll = [&](FakeInput& in) {
        if (server && server->connected && downAt < 0 && polls > 200) {
            in.KeyDown(KEY_ESC);
            downAt = polls;
        }
        if (downAt > 0 && polls == downAt + 100) in.KeyUp(KEY_ESC);
    };
    EXPECT_FALSE(ConnectToServer());
    EXPECT_TRUE(server->connected);
    EXPECT_GT(downAt, 0);
    EXPECT_FALSE(gNet.networkInitialised);
    ASSERT_TRUE(NET_InitNetwork());
}

// Presses Escape once `seconds` of real time have gone: a sequence that never
// ends by itself is cut short and the test fails instead of hanging.
std::function<void(FakeInput&)> EscapeAfter(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    auto held = std::make_shared<int>(0);
    return [=](FakeInput& in) {
        if (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) return;
        // Held for a while, then let go: the screen cancels on the release.
        if ((*held)++ == 0) in.KeyDown(KEY_ESC);
        if (*held > 50) in.KeyUp(KEY_ESC);
    };
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(ClientTest, NobodyListeningEndsWithAMessageAndALaterServerIsReached) {
    const enet_uint16 closed = server->Port();
    server.reset();  // the port is closed now
    pulseEnter = true;  // confirms the message box
    onPoll = EscapeAfter(20);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ConnectToServer());
    const double took = SecondsSince(start);
    EXPECT_TRUE(LogHas("Unable to connect to 127.0.0.1:" + std::to_string(closed)));
    EXPECT_LT(took, 8.0) << "ENet gives the attempt up after about 3.5 s";
    EXPECT_GT(took, 2.0) << "the attempt is retried before it is given up";
    EXPECT_FALSE(gNet.networkInitialised);

    // A server started later on that port is reached by the next attempt.
    pulseEnter = false;
    onPoll = EscapeAfter(20);
    server = std::make_unique<RawHost>(closed, 8, true);
    ASSERT_TRUE(server->host);
    server->onConnect = [this](RawHost& s) { SendJoin(s); };
    Connect();
    EXPECT_EQ(gGame.localPlayerIndex, 2);
}

// A server that turns the player away says why, and the attempt ends at once.
TEST_F(ClientTest, ARefusalIsToldToTheUser) {
    const struct {
        enet_uint32 reason;
        const char* told;
    } cases[] = {
        {kDisconnectServerFull, "The server is full"},
        {kDisconnectRemoved, "You were removed from this game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        ClearLog();
        server->onConnect = [&c](RawHost& s) {
            enet_peer_disconnect(s.peer, c.reason);
            enet_host_flush(s.host);
        };
        pulseEnter = true;
        onPoll = EscapeAfter(20);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(ConnectToServer());
        EXPECT_LT(SecondsSince(start), 8.0);
        EXPECT_TRUE(LogHas(c.told));
        EXPECT_FALSE(LogHas("Unable to connect to 127.0.0.1:" + gSettings.remoteServerPort));
        EXPECT_FALSE(gNet.networkInitialised);
        ASSERT_TRUE(NET_InitNetwork());
        // The next attempt meets a fresh server.
        server = std::make_unique<RawHost>(0, 8, true);
        gSettings.remoteServerPort = std::to_string(server->Port());
    }
}

TEST_F(ClientTest, RemovedByTheHostEndsTheGameWithItsReason) {
    Connect();
    EXPECT_FALSE(NET_RemovedByHost());
    enet_peer_disconnect(server->peer, kDisconnectRemoved);
    enet_host_flush(server->host);
    EXPECT_FALSE(Pump([] { return false; }));
    EXPECT_TRUE(NET_RemovedByHost());
    NET_ShutdownNetwork();
    EXPECT_FALSE(NET_RemovedByHost()) << "forgotten with the session";
    ASSERT_TRUE(NET_InitNetwork());
}

TEST_F(ClientTest, AnotherPlayersRemovalIsShownAndTheRosterMirrorsIt) {
    Connect();
    server->Send(PT_UpdateRemoved, "4", 1);
    ASSERT_TRUE(Pump([] { return gGame.roster.size() == 2; }));
    EXPECT_EQ(Ids(), (std::vector<int>{0, 7}));
    EXPECT_EQ(gGame.localPlayerIndex, 1);
    EXPECT_TRUE(LogHas("Alice,A was removed from the game"));
    EXPECT_FALSE(LogHas("Alice,A has left the game"));
    // Neither the host nor this copy's own player is removed that way.
    server->Send(PT_UpdateRemoved, "0", 1);
    server->Send(PT_UpdateRemoved, "7", 1);
    server->Send(PT_Pong, "", 1);
    ASSERT_TRUE(Pump([] { return LogHas("Recieved ping reply from server"); }));
    EXPECT_EQ(Ids(), (std::vector<int>{0, 7}));
    EXPECT_TRUE(going);
}

// A player's console message is a chat line: "NAME: text" in the colour the
// server gave that player, whatever colour the packet names, kept twice as long.
TEST_F(ClientTest, APlayersLineShowsInThatPlayersColour) {
    Connect();
    server->Send(PT_UpdatePlayerColour, "4,3", 1);
    server->Send(PT_UpdatePlayerColour, "7,9", 1);  // no such slot: ignored
    server->Send(PT_ConsoleMessage, "4," + std::to_string(ColourRed) + "," + NP_EscapeText("hi, Carol"), 1);
    ASSERT_TRUE(Pump([] { return LogHas("Alice,A: hi, Carol"); }));
    const LogLine& line = ZUX_GetLog().lines.back();
    EXPECT_EQ(line.text, "Alice,A: hi, Carol");
    EXPECT_EQ(line.colour, NET_SlotColour(3));
    EXPECT_EQ(line.lifetime, 2 * ZUX_GetLog().lifetime);
    EXPECT_EQ(NET_PlayerColourSlot(7), -1);
    EXPECT_EQ(NET_PlayerColour(7), NET_SlotColour(2)) << "until told, the colour of its place";
}

TEST_F(ClientTest, TheUsersLineGoesToTheServer) {
    Connect();
    NET_SendChat("hi, all");
    NET_SendChat("   ");  // nothing to say: nothing sent
    NET_SendChat(std::string(300, 'z'));
    ASSERT_TRUE(Pump([this] { return server->Count(PT_ConsoleMessage) == 2; }));
    Pump([] { return false; }, 200);
    ASSERT_EQ(server->Count(PT_ConsoleMessage), 2u);
    EXPECT_EQ(server->inbox[server->inbox.size() - 2].fields.fields, (std::vector<std::string>{"7", "-1", "hi, all"}));
    EXPECT_EQ(server->Last(PT_ConsoleMessage)->fields.fields[2], std::string(kMaxChatChars, 'z'));
    EXPECT_FALSE(LogHas("Carol: hi, all")) << "shown when the server sends it back";
}

TEST_F(ClientTest, UnresolvableAddressStopsWithAMessage) {
    gSettings.remoteServerAddress = "";
    pulseEnter = true;  // confirms the message box
    EXPECT_FALSE(ConnectToServer());
    EXPECT_FALSE(gNet.networkInitialised);
    EXPECT_FALSE(server->connected);
    ASSERT_TRUE(NET_InitNetwork());
}

}  // namespace
