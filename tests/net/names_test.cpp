// Names and texts from the network: shown as printable ASCII with one mark per
// foreign character or broken sequence, and kept unique by the server (real
// ENet on 127.0.0.1), which takes one name report per player.
#include "server_fixture.h"
#include "net/names.h"
#include "support/fake_input.h"

namespace {

// Checks how name bytes from the network become the names players see, first through tables for
// NET_PrintableText and NET_UniqueName alone, then with raw peers against a running server. There
// a PT_ReportPlayerName is made printable, cut and numbered, stored in gGame.roster, and sent on
// as PT_UpdatePlayerName and a joined line. The server tests compare those places, since roster,
// wire and log must agree. Counts are taken before the peers are pumped, so that a wait ends on
// the new packet and not on an older one.
TEST(PrintableText, OneMarkPerCharacterOrBrokenSequence) {
    const struct {
        const char* what;
        // A std::string and not a char pointer, so the controls row can hold a NUL: five bytes
        // from the literal and one appended give six marks.
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"plain", "Blue ~^{}", "Blue ~^{}"},
        {"two-byte characters", "\xC3\xA9t\xC3\xA9", "?t?"},
        {"three-byte character", "5\xE2\x82\xAC", "5?"},
        {"four-byte character", "\xF0\x9F\x98\x80!", "?!"},
        {"stray continuation bytes", "\x80\xBF" "a", "??a"},
        {"cut-short sequence then text", "\xE2\x82" "A", "?A"},
        {"cut-short at the end", "A\xF0\x9F\x98", "A?"},
        {"overlong", "\xC0\xAF", "??"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"bytes that lead nothing", "\xF5\xFF\xFE", "???"},
        {"controls", std::string("\x01\x1F\x7F\t\n", 5) + std::string(1, '\0'), "??????"},
        {"Latin-1 is not reinterpreted", "caf\xE9!", "caf?!"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NET_PrintableText(c.bytes), c.shown) << c.what;
}

// Without a length argument the name is trimmed, an empty result becomes "Player", and a number is
// added only if the name is taken, ignoring case. Numbers start at 2 and go up to the first free
// one. The last row shows the default limit: 251 characters plus the four of " (2)" make 255.
TEST(UniqueName, TakenNamesGetANumber) {
    const struct {
        std::string wanted;
        std::vector<std::string> taken;
        std::string name;
    } cases[] = {
        {"Blue", {"Host", "Red"}, "Blue"},
        {"Blue", {"Host", "Blue"}, "Blue (2)"},
        {"Blue", {"Blue", "Blue (2)"}, "Blue (3)"},
        {"Blue", {"Blue (2)"}, "Blue"},
        {"blue", {"BLUE"}, "blue (2)"},
        {"", {}, "Player"},
        {"   ", {"Player"}, "Player (2)"},
        {"  Blue ", {}, "Blue"},
        {std::string(255, 'x'), {std::string(255, 'x')}, std::string(251, 'x') + " (2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(NET_UniqueName(c.wanted, c.taken), c.name) << '"' << c.wanted << '"';
}

// With a limit of 15, the leading spaces go before the cut and a trailing one after it:
// "ABCDEFGHIJKLMN XYZ" is cut to 14 letters and a space, and ends as the 14 letters. A number
// takes its room from the name: "Bartholomew Smith" becomes "Bartholomew Smi", which is taken, so
// 11 characters stay and " (2)" fills up to 15.
TEST(UniqueName, CutToWhatTheDialogsAllow) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const struct {
        std::string wanted;
        std::vector<std::string> taken;
        std::string name;
    } cases[] = {
        {letters, {}, "ABCDEFGHIJKLMNO"},
        {"   " + letters, {}, "ABCDEFGHIJKLMNO"},
        {"ABCDEFGHIJKLMN XYZ", {}, "ABCDEFGHIJKLMN"},
        {"Blue", {"Blue"}, "Blue (2)"},
        // Cut first, then numbered within the length: two long names that
        // start alike stay two names.
        {letters, {"abcdefghijklmno"}, "ABCDEFGHIJK (2)"},
        {letters, {"ABCDEFGHIJKLMNO", "ABCDEFGHIJK (2)"}, "ABCDEFGHIJK (3)"},
        {"Bartholomew Smith", {"Bartholomew Smi"}, "Bartholomew (2)"},
    };
    // The expected names above are written out for 15 characters, so another limit stops the build
    // here instead of failing row by row.
    static_assert(kMaxPlayerNameChars == 15, "the name boxes take 15 characters");
    for (const auto& c : cases)
        EXPECT_EQ(NET_UniqueName(c.wanted, c.taken, kMaxPlayerNameChars), c.name) << '"' << c.wanted << '"';
}

class Names : public ServerTest {
protected:
    // Connected and numbered, not named.
    RawHost& Numbered() {
        // Read before connecting, so the wait below is for exactly one player more, however many
        // are in already.
        const int before = GetPlayerCount();
        RawHost& c = Connect();
        // Waits for both ends: the client has its number and the server has its roster entry.
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(Pump([&] { return c.Count(PT_SetPlayerNumber) == 1 && GetPlayerCount() == before + 1; }));
        return c;
    }
};

// A peer may report a name of any length the wire carries: the server keeps,
// shows and relays no more than a player could type.
TEST_F(Names, LongNamesAreCutToWhatTheDialogsAllow) {
    RawHost& a = Join("Alice");
    const std::string wanted = std::string(240, 'L') + "ong";
    const std::string cut(kMaxPlayerNameChars, 'L');
    // The same 243 characters are reported twice. The first client gets the 15 L's; the second is
    // cut to the same name, finds it taken, and keeps 11 L's before " (2)".
    for (const std::string& expected : {cut, std::string(11, 'L') + " (2)"}) {
        RawHost& c = Numbered();
        const size_t before = a.Count(PT_UpdatePlayerName);
        c.Send(PT_ReportPlayerName, wanted);
        // The second condition also guards the reads below, as Last returns null until the client
        // has a console message.
        ASSERT_TRUE(Pump([&] { return a.Count(PT_UpdatePlayerName) == before + 1 && c.Last(PT_ConsoleMessage); }));
        EXPECT_EQ(gGame.roster.back().name, expected);
        EXPECT_EQ(a.Last(PT_UpdatePlayerName)->fields.fields[1], expected);
        EXPECT_EQ(c.Last(PT_ConsoleMessage)->fields.fields[2], expected + " has joined the game");
        EXPECT_TRUE(LogHas(expected + " has joined the game"));
    }
}

// The server's clock is the seam's fake here: it moves only when told.
class NameWait : public Names {
protected:
    // The server starts first and the clock is frozen after that; from here on, time passes only
    // through Advance.
    void SetUp() override {
        Names::SetUp();
        input->advancePerClockRead = 0;
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the fake covers the
    // server's whole run.
    ScopedFakeInput input;
};

TEST_F(NameWait, APlayerWhoNeverNamesItselfIsLetGoAfterTenSeconds) {
    RawHost& a = Join("Alice");
    RawHost& mute = Numbered();
    // Taken while the player is still in the roster; after the removal, its slot no longer leads
    // to this ID.
    const int muteId = IdOf(2);
    input->Advance(kNameWaitMs - 1);
    Settle(200);
    ASSERT_EQ(GetPlayerCount(), 3) << "still within its time";
    EXPECT_FALSE(mute.disconnected);

    // Together with the step above this makes exactly kNameWaitMs, so the limit itself already
    // counts as too late.
    input->Advance(1);
    ASSERT_TRUE(Pump([&] { return GetPlayerCount() == 2 && a.Last(PT_UpdateQuit) && mute.disconnected; }));
    EXPECT_EQ(a.Last(PT_UpdateQuit)->fields.fields[0], std::to_string(muteId));
    EXPECT_TRUE(LogHas("Player " + std::to_string(muteId) + " sent no name within 10 seconds and was disconnected"));
    EXPECT_EQ(gGame.roster[1].name, "Alice");
    EXPECT_EQ(BusyPeers(), 1) << "its ENet peer is free";

    // A player who has named itself has no time limit.
    input->Advance(10 * kNameWaitMs);
    Settle(200);
    EXPECT_EQ(GetPlayerCount(), 2);
    EXPECT_FALSE(a.disconnected);
    // A name sent too late changes nothing.
    mute.Send(PT_ReportPlayerName, "Late");
    Settle(200);
    EXPECT_FALSE(LogHas("Late has joined the game"));
}

// Seven peers that take a number and never name themselves fill a game; once
// their time is up, a real player gets in.
TEST_F(NameWait, SevenNamelessPeersNoLongerKeepTheGameFull) {
    // One less than kMaxPlayers, because the host fills a place of its own.
    for (int i = 0; i < kMaxPlayers - 1; ++i) Numbered();
    ASSERT_EQ(GetPlayerCount(), kMaxPlayers);
    RawHost& refused = Connect();
    ASSERT_TRUE(Pump([&] { return refused.disconnected; }));
    EXPECT_EQ(refused.disconnectData, kDisconnectServerFull);

    input->Advance(kNameWaitMs);
    // The nameless players joined under a frozen clock, so a single step ends the wait of them all
    // and leaves the host alone.
    ASSERT_TRUE(Pump([] { return GetPlayerCount() == 1; }));
    Join("Alice");
    EXPECT_EQ(GetPlayerCount(), 2);
    EXPECT_EQ(gGame.roster[1].name, "Alice");
}

TEST_F(Names, SecondBlueIsStoredAndRelayedAsBlue2) {
    RawHost& blue = Join("Blue");
    RawHost& other = Connect();
    ASSERT_TRUE(Pump([&] { return other.Count(PT_SetPlayerNumber) == 1 && GetPlayerCount() == 3; }));
    other.Send(PT_ReportPlayerName, "Blue");
    // Counting after the send is still in time: Send only flushes the sender's host, and blue's
    // inbox grows only when blue is serviced, which the pump below does.
    const size_t before = blue.Count(PT_UpdatePlayerName);
    ASSERT_TRUE(Pump([&] {
        return blue.Count(PT_UpdatePlayerName) == before + 1 && other.Count(PT_UpdatePlayerName) == 3;
    }));  // the new one hears the host's, Blue's and its own
    EXPECT_EQ(gGame.roster[1].name, "Blue");
    EXPECT_EQ(gGame.roster[2].name, "Blue (2)");
    for (RawHost* c : {&blue, &other}) {
        EXPECT_EQ(c->Last(PT_UpdatePlayerName)->fields.fields,
                  (std::vector<std::string>{std::to_string(IdOf(2)), "Blue (2)"}));
        ASSERT_TRUE(Pump([&] { return c->Last(PT_ConsoleMessage) != nullptr; }));
        EXPECT_EQ(c->Last(PT_ConsoleMessage)->fields.fields[2], "Blue (2) has joined the game");
    }
    // LogCount compares whole lines, so the line for "Blue (2)" isn't counted here.
    EXPECT_EQ(LogCount("Blue has joined the game"), 1);
    EXPECT_TRUE(LogHas("Blue (2) has joined the game"));

    // Console lines keep naming the sender by its ID.
    other.Send(PT_ConsoleMessage, std::to_string(IdOf(1)) + ",-1,hi");
    // The message carries the ID of the first Blue, yet the line reads "Blue (2)": the server
    // names the player whose connection sent it, whatever ID the text claims.
    ASSERT_TRUE(Pump([] { return LogHas("Blue (2): hi"); }));
    EXPECT_FALSE(LogHas("Blue: hi"));
}

TEST_F(Names, TheHostsNameIsTakenToo) {
    Join("Host (2)");
    RawHost& c = Connect();
    ASSERT_TRUE(Pump([&] { return c.Count(PT_SetPlayerNumber) == 1 && GetPlayerCount() == 3; }));
    // Differs from the host's name only in case, and "Host (2)" is taken by the client above, so
    // the first free number is 3.
    c.Send(PT_ReportPlayerName, "host");
    ASSERT_TRUE(Pump([] { return !gGame.roster[2].name.empty(); }));
    EXPECT_EQ(gGame.roster[2].name, "host (3)");
}

TEST_F(Names, ASecondNameReportChangesNothing) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    // Lets the packets of both joins arrive first; a late one would raise the counts that must
    // stay the same below.
    Settle(200);
    const size_t names = a.Count(PT_UpdatePlayerName), lines = a.Count(PT_ConsoleMessage);
    b.Send(PT_ReportPlayerName, "Alice");
    b.Send(PT_ReportPlayerName, "Mallory");
    b.Send(PT_ReportHat, "-1");  // after the reports: once it arrives, they were handled
    ASSERT_TRUE(Pump([&] { return a.Last(PT_UpdateHat) != nullptr; }));
    Settle(200);
    EXPECT_EQ(gGame.roster[2].name, "Bob");
    EXPECT_EQ(a.Count(PT_UpdatePlayerName), names);
    EXPECT_EQ(a.Count(PT_ConsoleMessage), lines);
    EXPECT_EQ(LogCount("Bob has joined the game"), 1);
    // One line for each of the two reports, whether the name was taken ("Alice") or free
    // ("Mallory").
    EXPECT_EQ(LogCount("Ignored another name report from player " + std::to_string(IdOf(2))), 2);
}

TEST_F(Names, UnprintableAndEmptyNamesAreStoredAsShown) {
    RawHost& a = Join("Alice");
    // In the first row C3 AB is one character and 01 a control, so two marks follow "Zo". The
    // three results differ from each other, so no number is added although the earlier clients
    // stay in the game.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Zo\xC3\xAB\x01", "Zo??"},
        {"", "Player"},
        {"\x80\xBF", "??"},
    };
    for (const auto& c : cases) {
        RawHost& n = Connect();
        ASSERT_TRUE(Pump([&] { return n.Count(PT_SetPlayerNumber) == 1; }));
        const size_t before = a.Count(PT_UpdatePlayerName);
        n.Send(PT_ReportPlayerName, c.first);
        ASSERT_TRUE(Pump([&] { return a.Count(PT_UpdatePlayerName) == before + 1; }));
        EXPECT_EQ(a.Last(PT_UpdatePlayerName)->fields.fields[1], c.second);
        EXPECT_EQ(gGame.roster.back().name, c.second);
    }
}

}  // namespace
