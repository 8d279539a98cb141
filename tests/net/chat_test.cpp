// Chat through the program's server and raw ENet clients on 127.0.0.1: a line
// reaches everyone as its sender's, in the sender's colour, within five lines
// in any five seconds and 160 characters; the host's own user chats the same way.
#include "server_fixture.h"
#include "gui/zux_core.h"
#include "net/chat.h"
#include "net/colours.h"
#include "support/fake_input.h"
#include <string>

namespace {

class ChatTest : public ServerTest {
protected:
    void SetUp() override {
        input->advancePerClockRead = 0;  // the rate limit's clock moves only when a test says so
        ServerTest::SetUp();
    }
    // Alice's line as a raw client sends it, claiming an ID and a colour.
    static std::string Line(int claimedId, int claimedColour, const std::string& text) {
        return std::to_string(claimedId) + "," + std::to_string(claimedColour) + "," + NP_EscapeText(text);
    }
    // The console messages a client has received with this text, as their fields.
    static std::vector<std::vector<std::string>> Heard(const RawHost& c, const std::string& text) {
        std::vector<std::vector<std::string>> heard;
        for (const Received& r : c.inbox)
            if (r.type == PT_ConsoleMessage && r.fields.fields.size() == 3 && r.fields.fields[2] == text)
                heard.push_back(r.fields.fields);
        return heard;
    }
    static const LogLine* Logged(const std::string& text) {
        for (const LogLine& line : ZUX_GetLog().lines)
            if (line.text == text) return &line;
        return nullptr;
    }
    std::vector<std::string> AsSentBy(int index, const std::string& text) const {
        return {std::to_string(IdOf(index)), std::to_string(NET_PlayerColour(IdOf(index))), text};
    }

    ScopedFakeInput input;
};

TEST_F(ChatTest, ALineReachesEveryoneTheSenderIncludedAsTheSendersOwn) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    a.Send(PT_ConsoleMessage, Line(IdOf(1), -1, "hello, all"));
    ASSERT_TRUE(Pump([&] { return !Heard(a, "hello, all").empty() && !Heard(b, "hello, all").empty(); }));
    Settle(100);
    EXPECT_EQ(Heard(a, "hello, all"), (std::vector<std::vector<std::string>>{AsSentBy(1, "hello, all")}));
    EXPECT_EQ(Heard(b, "hello, all"), (std::vector<std::vector<std::string>>{AsSentBy(1, "hello, all")}));
    EXPECT_EQ(NET_PlayerColour(IdOf(1)), NET_SlotColour(1));

    const LogLine* shown = Logged("Alice: hello, all");
    ASSERT_TRUE(shown) << "the host shows it too";
    EXPECT_EQ(shown->colour, NET_SlotColour(1));
    EXPECT_EQ(shown->lifetime, 2 * ZUX_GetLog().lifetime) << "chat stays twice as long";
}

TEST_F(ChatTest, APacketClaimingAnotherPlayerOrColourIsShownAsItsSenders) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    const struct {
        const char* what;
        int claimedId;
        int claimedColour;
        std::string text;
    } cases[] = {
        {"Bob's ID and a colour of its own", IdOf(2), ColourRed, "I am Bob"},
        {"the host's ID", IdOf(0), -1, "I am the host"},
        {"no player (a notice of the server's)", -1, ColourWhite, "Server notice"},
        {"an ID nobody has", 999, 0, "I am nobody"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        a.Send(PT_ConsoleMessage, Line(c.claimedId, c.claimedColour, c.text));
        ASSERT_TRUE(Pump([&] { return !Heard(b, c.text).empty(); }));
        EXPECT_EQ(Heard(b, c.text).back(), AsSentBy(1, c.text));
        const LogLine* shown = Logged("Alice: " + c.text);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->colour, NET_SlotColour(1));
        input->Advance(kChatWindowMs);  // the rate limit is another test's
    }
}

TEST_F(ChatTest, FiveLinesInAnyFiveSecondsAndOnlyTheSenderIsToldOfTheRest) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    auto say = [&](const std::string& text) { a.Send(PT_ConsoleMessage, Line(IdOf(1), -1, text)); };
    auto heardByBob = [&](const std::string& text) { return !Heard(b, text).empty(); };
    auto warnings = [&] { return Heard(a, kChatTooFastText).size(); };
    // Five lines 100 ms apart, each handled when it is said.
    for (int i = 1; i <= 5; ++i) {
        say("line " + std::to_string(i));
        ASSERT_TRUE(Pump([&] { return heardByBob("line " + std::to_string(i)); })) << i;
        input->Advance(100);
    }
    say("line 6");
    ASSERT_TRUE(Pump([&] { return warnings() == 1; }));
    say("line 7");
    Settle(200);
    EXPECT_FALSE(heardByBob("line 6"));
    EXPECT_FALSE(heardByBob("line 7"));
    EXPECT_FALSE(Logged("Alice: line 6"));
    EXPECT_TRUE(Logged("Alice: line 5"));
    EXPECT_EQ(warnings(), 1u) << "told once, not once a line";
    EXPECT_EQ(Heard(a, kChatTooFastText)[0][0], "-1") << "a notice, no player's line";
    EXPECT_TRUE(Heard(b, kChatTooFastText).empty()) << "only the sender is told";
    EXPECT_FALSE(LogHas(kChatTooFastText)) << "the host's own user is not told either";

    // The window slides: one more fits once the first line is 5 s old, not before.
    input->Advance(kChatWindowMs - 500 - 1);
    say("too soon");
    Settle(200);
    EXPECT_FALSE(heardByBob("too soon"));
    input->Advance(1);
    say("in time");
    ASSERT_TRUE(Pump([&] { return heardByBob("in time"); }));
    EXPECT_EQ(warnings(), 1u);
    // Once a line got through, the next dropped one is told again.
    say("one too many");
    ASSERT_TRUE(Pump([&] { return warnings() == 2; }));
    EXPECT_FALSE(heardByBob("one too many"));
}

TEST_F(ChatTest, LinesAreCutAt160PrintableCharacters) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    const struct {
        std::string sent, relayed;
    } cases[] = {
        {std::string(200, 'x'), std::string(kMaxChatChars, 'x')},
        {std::string(kMaxChatChars, 'y'), std::string(kMaxChatChars, 'y')},
        {"  blanks around  ", "blanks around"},
        {"caf\xC3\xA9\x07", "caf??"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relayed);
        a.Send(PT_ConsoleMessage, Line(IdOf(1), -1, c.sent));
        ASSERT_TRUE(Pump([&] { return !Heard(b, c.relayed).empty(); }));
        EXPECT_TRUE(Logged("Alice: " + c.relayed));
        input->Advance(kChatWindowMs);
    }
    // Nothing to say: nothing is relayed or shown.
    const size_t before = b.Count(PT_ConsoleMessage);
    for (const char* empty : {"", "   "}) a.Send(PT_ConsoleMessage, Line(IdOf(1), -1, empty));
    Settle(300);
    EXPECT_EQ(b.Count(PT_ConsoleMessage), before);
    EXPECT_FALSE(Logged("Alice: "));
}

TEST_F(ChatTest, TheHostsOwnUserChatsThroughTheSamePath) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    NET_SendChat("hi from the host");
    ASSERT_TRUE(Pump([&] { return !Heard(a, "hi from the host").empty() && !Heard(b, "hi from the host").empty(); }));
    EXPECT_EQ(Heard(b, "hi from the host")[0], AsSentBy(0, "hi from the host"));
    const LogLine* shown = Logged("Host: hi from the host");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->colour, NET_SlotColour(0));

    // The same limit, told in the host's own log.
    for (int i = 0; i < 6; ++i) NET_SendChat("again " + std::to_string(i));
    EXPECT_TRUE(Logged("Host: again 3"));
    EXPECT_FALSE(Logged("Host: again 4"));
    EXPECT_EQ(LogCount(kChatTooFastText), 1);
    Settle(200);
    EXPECT_TRUE(Heard(a, kChatTooFastText).empty());
}

TEST_F(ChatTest, APlayerWhoHasNotNamedItselfSaysNothing) {
    RawHost& b = Join("Bob");
    RawHost& nameless = Connect();
    ASSERT_TRUE(Pump([&] { return nameless.Count(PT_SetPlayerNumber) == 1; }));
    nameless.Send(PT_ConsoleMessage, Line(IdOf(2), -1, "who am I"));
    Settle(300);
    EXPECT_TRUE(Heard(b, "who am I").empty());
    EXPECT_FALSE(Logged(": who am I"));
}

}  // namespace
