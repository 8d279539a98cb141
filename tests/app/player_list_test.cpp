// The player list of a network game: its rows (the host first, "(you)", the
// host's round trips), Tab to open and close it, and on the host the highlight
// that Up and Down move and Delete, which asks and removes (real ENet on 127.0.0.1).
#include "together_fixture.h"
#include "app/editor_view.h"
#include "app/player_list.h"
#include "net/colours.h"

namespace {

std::vector<std::string> Names(const std::vector<PlayerRowInfo>& rows) {
    std::vector<std::string> names;
    for (const PlayerRowInfo& row : rows) names.push_back(row.name);
    return names;
}

class PlayerListTest : public TogetherFixture {
protected:
    std::vector<PlayerRowInfo> Rows() const { return PlayerRows(gGame, session.players); }
    // One frame drawn: what shows just inside the corner where the list stands.
    Pixel ListCorner() {
        DrawEditorFrame(gGame, session);
        const ScreenArea free = RowArea(session, SCREEN_W, SCREEN_H);
        const Pixel p = ReadPixel(free.left + 8, free.top + 8);
        ZUX_EndFrame();
        return p;
    }
    int Highlighted() const {
        const std::vector<PlayerRowInfo> rows = Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].highlighted) return static_cast<int>(i);
        return -1;
    }
    // Delete on the highlighted client, answered by `key` (Enter: Yes, Esc: No).
    void DeleteAnswered(int key) {
        TypeKey(KEY_DEL);
        Timeline timeline;
        timeline.Install(input.fake);
        for (int i = 0; i < 3; ++i) timeline.Do([](FakeInput&) {});  // the question first opens
        timeline.Tap(key);
        EditorFrame(gGame, session);  // the list takes Delete; the question runs after the frame
        input->KeyUp(key);
        input->HoldThroughWaits();
        Service();
    }
};

TEST_F(PlayerListTest, EveryPlayerWithNameAndColourTheHostFirst) {
    Join("Alice");
    Join("Bob");
    gGame.roster[0].name = "Ho\xC3\xABst";  // from an edited settings file
    const std::vector<PlayerRowInfo> rows = Rows();
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"Ho?st", "Alice", "Bob"}));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].colour, NET_SlotColour(static_cast<int>(i)));
        EXPECT_EQ(rows[i].you, i == 0);
        EXPECT_EQ(rows[i].host, i == 0);
        EXPECT_EQ(rows[i].roundTripMs >= 0, i > 0) << "the host sees each client's round trip";
        EXPECT_EQ(rows[i].highlighted, i == 1) << "the highlight starts on the first client";
    }
}

TEST_F(PlayerListTest, TabOpensAndClosesIt) {
    Join("Alice");
    const Pixel sky{161, 214, 255};
    EXPECT_FALSE(session.players.open) << "closed when the game starts";
    EXPECT_EQ(ListCorner(), sky);
    Tap(KEY_TAB);
    EXPECT_TRUE(session.players.open);
    const Pixel shown = ListCorner();
    EXPECT_LT(shown.r + shown.g + shown.b, sky.r + sky.g + sky.b - 150) << "the list's dark panel";
    Tap(KEY_TAB);
    EXPECT_FALSE(session.players.open);
    EXPECT_EQ(ListCorner(), sky);
}

// The look panel shows beside the picker while the pointer is over it: the
// list then stands right of the panel, and comes back when the panel goes.
TEST_F(PlayerListTest, TheListStandsClearOfTheLookPanel) {
    Join("Alice");
    Tap(KEY_TAB);
    const ScreenArea free = RowArea(session, SCREEN_W, SCREEN_H);
    const LookPanelLayout panel = LookPanel::Layout(session, session.currentCategory);
    const Pixel away = ListCorner();
    input->Move(20, 200);  // over the picker
    DrawEditorFrame(gGame, session);
    ASSERT_TRUE(session.lookPanel.Shown(session));
    const Pixel besidePanel = ReadPixel(panel.x + panel.width + 8, free.top + 8);
    ZUX_EndFrame();
    EXPECT_EQ(besidePanel, away) << "the list's panel, right of the look panel";
}

TEST_F(PlayerListTest, UpAndDownMoveTheHostsHighlightOverTheClients) {
    Join("Alice");
    Join("Bob");
    Join("Carol");
    // Closed, as a game starts, Up and Down are the view's.
    Tap(KEY_UP);
    EXPECT_FLOAT_EQ(gGame.viewRotation.x, -2.0f);
    EXPECT_EQ(Highlighted(), 1);
    gGame.viewRotation.x = 0.0f;
    Tap(KEY_TAB);
    const struct {
        int key;
        int row;
    } steps[] = {{KEY_DOWN, 2}, {KEY_DOWN, 3}, {KEY_DOWN, 3}, {KEY_UP, 2}, {KEY_UP, 1}, {KEY_UP, 1}};
    for (const auto& step : steps) {
        TypeKey(step.key);
        FramesUntilTyped();
        EXPECT_EQ(Highlighted(), step.row);
    }
    // The highlight stays on its player when an earlier one goes.
    TypeKey(KEY_DOWN);
    FramesUntilTyped();
    const int bobId = gGame.roster[2].id;
    ASSERT_EQ(session.players.highlightId, bobId);
    enet_peer_disconnect_now(clients[0]->peer, 0);
    enet_host_flush(clients[0]->host);
    ASSERT_TRUE(Frames([] { return GetPlayerCount() == 3; }));
    EXPECT_EQ(Highlighted(), 1);
    EXPECT_EQ(session.players.highlightId, bobId);

    // Held, Up and Down are the list's, not the view's, while it is open.
    Tap(KEY_UP);
    EXPECT_FLOAT_EQ(gGame.viewRotation.x, 0.0f);
    Tap(KEY_TAB);
    Tap(KEY_UP);
    EXPECT_FLOAT_EQ(gGame.viewRotation.x, -2.0f) << "closed, they turn the view again";
}

TEST_F(PlayerListTest, DeleteAsksAndYesRemovesThePlayer) {
    RawHost& alice = Join("Alice");
    RawHost& bob = Join("Bob");
    Tap(KEY_TAB);
    TypeKey(KEY_DOWN);
    FramesUntilTyped();
    DeleteAnswered(KEY_ESC);  // No
    EXPECT_EQ(GetPlayerCount(), 3);
    EXPECT_FALSE(session.quit);
    DeleteAnswered(KEY_ENTER);  // Yes
    EXPECT_EQ(GetPlayerCount(), 2);
    EXPECT_EQ(gGame.roster[1].name, "Alice");
    EXPECT_TRUE(Logged("Bob was removed from the game"));
    ASSERT_TRUE(Frames([&] { return bob.disconnected && alice.Count(PT_UpdateRemoved) == 1; }));
    EXPECT_EQ(bob.disconnectData, kDisconnectRemoved);
    EXPECT_FALSE(session.quit);
}

TEST_F(PlayerListTest, WhileTheChatBoxIsOpenTheListTakesNoKeys) {
    Join("Alice");
    Join("Bob");
    Tap(KEY_T);
    ASSERT_TRUE(session.chat.IsOpen());
    TypeKey(KEY_DOWN);
    TypeKey(KEY_DEL);
    FramesUntilTyped();
    EXPECT_EQ(Highlighted(), 1);
    EXPECT_EQ(session.players.removalAsked, -1);
    EXPECT_EQ(GetPlayerCount(), 3);
}

class ClientListTest : public TogetherFixture {
protected:
    ClientListTest() : TogetherFixture(ModeClient) {}
};

TEST_F(ClientListTest, AClientsListMarksTheHostAndItsOwnPlayer) {
    const std::vector<PlayerRowInfo> rows = PlayerRows(gGame, session.players);
    ASSERT_EQ(Names(rows), (std::vector<std::string>{"Boss", "Carol"}));
    EXPECT_TRUE(rows[0].host);
    EXPECT_FALSE(rows[0].you);
    EXPECT_TRUE(rows[1].you);
    for (const PlayerRowInfo& row : rows) {
        EXPECT_EQ(row.roundTripMs, -1);
        EXPECT_FALSE(row.highlighted) << "only the host removes players";
    }
    EXPECT_EQ(rows[1].colour, NET_SlotColour(1));
    // Up is the view's on a client, the list open or not.
    Tap(KEY_UP);
    EXPECT_FLOAT_EQ(gGame.viewRotation.x, -2.0f);
}

}  // namespace
