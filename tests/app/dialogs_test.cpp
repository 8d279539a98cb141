// The host and join dialogs, driven by keys only, and their panel geometry;
// the connecting screen's spinning picture.
#include <gtest/gtest.h>  // before the toolkit: X11 defines None
#include "app/dialogs.h"
#include "app/settings.h"
#include "game/game_data.h"
#include "gui/zux.h"
#include "net/discovery.h"
#include "net/roster.h"
#include "net/session.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include "support/panel_pixels.h"
#include <allegro.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace {

// A timeline in busy-wait turns (a frame spins a couple of dozen of them).
struct Timeline {
    std::map<int, std::function<void(FakeInput&)>> at;
    void Install(FakeInput& f) {
        f.onIdlePoll = [this](FakeInput& in) {
            auto it = at.find(in.polls);
            if (it != at.end()) it->second(in);
            if (in.polls > 3000000) {
                ADD_FAILURE() << "the dialog never closed";
                std::abort();
            }
        };
    }
    // Types a character, then holds and releases a key, from turn t on.
    void TypeThenTap(int t, int scancode, int ascii, int key) {
        at[t] = [=](FakeInput& in) { in.Type(scancode, ascii); };
        at[t + 200] = [=](FakeInput& in) { in.KeyDown(key); };
        at[t + 400] = [=](FakeInput& in) { in.KeyUp(key); };
    }
    // Find Games (F3), a click at (x, y) once the games are listed, then 'y'
    // typed into the name box and Enter.
    void SearchClickConfirm(int x, int y) {
        at[100] = [](FakeInput& in) { in.KeyDown(KEY_F3); };
        at[300] = [](FakeInput& in) { in.KeyUp(KEY_F3); };
        at[1500] = [=](FakeInput& in) {
            in.Move(x, y);
            in.Press();
        };
        at[1600] = [](FakeInput& in) { in.Release(); };
        at[1700] = [](FakeInput& in) { in.Move(0, 0); };
        TypeThenTap(1800, KEY_Y, 'y', KEY_ENTER);
    }
    // Installs the script with `each` run before it on every turn (what the
    // other side does meanwhile).
    void InstallWith(FakeInput& f, const std::function<void()>& each) {
        Install(f);
        auto script = f.onIdlePoll;
        f.onIdlePoll = [each, script](FakeInput& in) {
            each();
            script(in);
        };
    }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        ZUX_ResetFocus();
        saved = gSettings;
        gSettings.playerName = "Sam";
        gSettings.localServerPort = "8030";
        gSettings.remoteServerAddress = "10.0.0.2";
        gSettings.remoteServerPort = "8030";
        input->Move(0, 0);
    }
    void TearDown() override { gSettings = saved; }
    void Run(Timeline& t) { t.Install(input.fake); }
    Settings saved;
    ScopedFakeInput input;
};

TEST_F(DialogTest, EnterConfirmsTheHostDialogWithTheEditedName) {
    Timeline t;
    t.TypeThenTap(100, KEY_Y, 'y', KEY_ENTER);
    Run(t);
    EXPECT_TRUE(ShowHostDialog());
    EXPECT_EQ(gSettings.playerName, "Samy");
    EXPECT_EQ(gSettings.localServerPort, "8030");
}

TEST_F(DialogTest, EscapeCancelsAndKeepsTheOldSettings) {
    for (bool host : {true, false}) {
        ZUX_ResetFocus();
        input->polls = 0;
        Timeline t;
        t.TypeThenTap(100, KEY_Y, 'y', KEY_ESC);
        Run(t);
        EXPECT_FALSE(host ? ShowHostDialog() : ShowJoinDialog());
        EXPECT_EQ(gSettings.playerName, "Sam") << (host ? "host" : "join");
        EXPECT_EQ(gSettings.remoteServerAddress, "10.0.0.2");
    }
}

TEST_F(DialogTest, TabMovesToTheAddressAndTheJoinDialogWritesIt) {
    Timeline t;
    t.at[100] = [](FakeInput& in) { in.Type(KEY_TAB, 9); };
    t.TypeThenTap(200, KEY_9, '9', KEY_ENTER);
    Run(t);
    EXPECT_TRUE(ShowJoinDialog());
    EXPECT_EQ(gSettings.playerName, "Sam");
    EXPECT_EQ(gSettings.remoteServerAddress, "10.0.0.29");
    EXPECT_EQ(gSettings.remoteServerPort, "8030");
}

TEST_F(DialogTest, ConfirmedHostNameStartsTheNextJoinDialog) {
    Timeline host;
    host.TypeThenTap(100, KEY_Y, 'y', KEY_ENTER);
    Run(host);
    ASSERT_TRUE(ShowHostDialog());
    ZUX_ResetFocus();
    input->polls = 0;
    Timeline join;
    join.TypeThenTap(100, KEY_Z, 'z', KEY_ENTER);
    Run(join);
    EXPECT_TRUE(ShowJoinDialog());
    EXPECT_EQ(gSettings.playerName, "Samyz");
}

TEST_F(DialogTest, HostDialogAfterAJoinLeftOnItsThirdBoxTakesTyping) {
    Timeline join;
    join.at[100] = [](FakeInput& in) { in.Type(KEY_TAB, 9); };
    join.at[200] = [](FakeInput& in) { in.Type(KEY_TAB, 9); };
    join.at[300] = [](FakeInput& in) { in.KeyDown(KEY_ESC); };
    join.at[500] = [](FakeInput& in) { in.KeyUp(KEY_ESC); };
    Run(join);
    ASSERT_FALSE(ShowJoinDialog());
    input->polls = 0;
    Timeline host;
    host.TypeThenTap(100, KEY_Y, 'y', KEY_ENTER);
    Run(host);
    EXPECT_TRUE(ShowHostDialog());
    EXPECT_EQ(gSettings.playerName, "Samy");
}

// Each dialog with a port that is no port: Enter brings up a message box (the
// panel's middle changes), Enter closes it, the dialog stays open and Escape
// then cancels it, leaving the settings as they were.
TEST_F(DialogTest, PortThatIsNoPortIsRefusedAndTheDialogStaysOpen) {
    for (const char* bad : {"abc", "0", "65536", "80a", "", "-5", "8 030"}) {
        for (bool host : {true, false}) {
            ZUX_ResetFocus();
            input->polls = 0;
            gSettings.localServerPort = bad;
            gSettings.remoteServerPort = bad;
            Pixel before{}, during{};
            Timeline t;
            t.at[100] = [&](FakeInput&) { before = ReadPixel(SCREEN_W / 2, SCREEN_H / 2 - 20); };
            t.at[150] = [](FakeInput& in) { in.KeyDown(KEY_ENTER); };
            t.at[350] = [](FakeInput& in) { in.KeyUp(KEY_ENTER); };
            t.at[600] = [&](FakeInput&) { during = ReadPixel(SCREEN_W / 2, SCREEN_H / 2 - 20); };
            t.at[650] = [](FakeInput& in) { in.KeyDown(KEY_ENTER); };
            t.at[850] = [](FakeInput& in) { in.KeyUp(KEY_ENTER); };
            t.at[1100] = [](FakeInput& in) { in.KeyDown(KEY_ESC); };
            t.at[1300] = [](FakeInput& in) { in.KeyUp(KEY_ESC); };
            Run(t);
            EXPECT_FALSE(host ? ShowHostDialog() : ShowJoinDialog()) << bad << (host ? " host" : " join");
            EXPECT_FALSE(before == during) << "a message box over the panel: " << bad;
            EXPECT_EQ(host ? gSettings.localServerPort : gSettings.remoteServerPort, bad);
        }
    }
}

TEST_F(DialogTest, PortsAreKeptAsTyped) {
    for (const char* good : {"1", "65535", " 8031 "}) {
        for (bool host : {true, false}) {
            ZUX_ResetFocus();
            input->polls = 0;
            gSettings.localServerPort = good;
            gSettings.remoteServerPort = good;
            Timeline t;
            t.TypeThenTap(100, KEY_Y, 'y', KEY_ENTER);
            Run(t);
            EXPECT_TRUE(host ? ShowHostDialog() : ShowJoinDialog()) << good;
            EXPECT_EQ(host ? gSettings.localServerPort : gSettings.remoteServerPort, good);
        }
    }
}

// Find Games (F3) broadcasts a search; the program's own host, served in this
// process, answers; clicking the game listed fills in its address and port,
// and the name box still takes typing.
TEST_F(DialogTest, FindGamesFillsTheAddressOfTheGameChosen) {
    gGame.mode = ModeServer;
    gGame.roster.clear();
    SetPlayerCount(1, true);
    SetLocalPlayer(0);
    SetFirstPlayerName("Hostess");
    ASSERT_TRUE(NET_StartServer("0"));
    ASSERT_TRUE(NET_StartDiscovery(0));
    ENetAddress discovery;
    ASSERT_EQ(enet_socket_get_address(gNet.discoverySocket, &discovery), 0);
    gSettings.discoveryPort = std::to_string(discovery.port);
    gSettings.discoveryAddress = "127.255.255.255";  // a broadcast that stays on this machine
    const int gamePort = gNet.host->address.port;

    const int x0 = (SCREEN_W - 600) / 2, y0 = (SCREEN_H - 400) / 2, th = ZUX_TextHeight();
    const int rowY = y0 + 3 * th * 4 + th + 4 + 17;  // within the first game's row
    Timeline t;
    t.SearchClickConfirm(x0 + 300, rowY);
    t.InstallWith(input.fake, [] { NET_ServeDiscovery(); });  // the host's frames go on meanwhile
    const bool confirmed = ShowJoinDialog();
    NET_ShutdownNetwork();
    gGame.roster.clear();
    gGame.mode = ModeNone;
    EXPECT_TRUE(confirmed);
    EXPECT_NE(gSettings.remoteServerAddress, "10.0.0.2");
    EXPECT_FALSE(gSettings.remoteServerAddress.empty());
    EXPECT_EQ(gSettings.remoteServerPort, std::to_string(gamePort));
    EXPECT_EQ(gSettings.playerName, "Samy");
}

// Answers every game search with `count` games of its own, game ports 9101,
// 9102, ... in that order, from one address (as one host answering for many
// games would).
class FakeGames {
public:
    explicit FakeGames(int count) : count_(count) {
        socket_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        enet_socket_set_option(socket_, ENET_SOCKOPT_NONBLOCK, 1);
        ENetAddress a;
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = 0;
        if (enet_socket_bind(socket_, &a) == 0 && enet_socket_get_address(socket_, &a) == 0) port = a.port;
    }
    ~FakeGames() { enet_socket_destroy(socket_); }
    FakeGames(const FakeGames&) = delete;
    FakeGames& operator=(const FakeGames&) = delete;

    void Answer() {
        uint8_t query[kDiscoveryQueryBytes + 1];
        ENetBuffer in{query, sizeof query};
        ENetAddress from;
        for (int n; (n = enet_socket_receive(socket_, &from, &in, 1)) > 0;) {
            uint32_t nonce = 0;
            if (!NET_ParseDiscoveryQuery(query, static_cast<size_t>(n), nonce)) continue;
            for (int k = 0; k < count_; ++k) {
                DiscoveryReply r;
                r.nonce = nonce;
                r.players = static_cast<uint8_t>(1 + k % 8);
                r.maxPlayers = 8;
                r.gamePort = static_cast<uint16_t>(9101 + k);
                r.hostName = "Game " + std::to_string(k + 1);
                r.version = kVersionText;
                std::vector<uint8_t> bytes = NET_EncodeDiscoveryReply(r);
                ENetBuffer out{bytes.data(), bytes.size()};
                enet_socket_send(socket_, &from, &out, 1);
            }
        }
    }
    enet_uint16 port = 0;

private:
    ENetSocket socket_;
    int count_;
};

class GamesListTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_NE(games.port, 0);
        gSettings.discoveryAddress = "127.0.0.1";
        gSettings.discoveryPort = std::to_string(games.port);
        const int x0 = (SCREEN_W - 600) / 2, y0 = (SCREEN_H - 400) / 2, th = ZUX_TextHeight();
        rowX = x0 + 300;
        firstRowY = y0 + 3 * th * 4 + th + 10 + th / 2;
        // The list reaches down to the buttons, Cancel's height and a scroll bar's above the panel's foot.
        ButtonClass cancel;
        cancel.Create("Cancel", "cancel", 0, 0, KEY_ESC);
        cancel.MakeTextButton(-1, -1);
        rows = (y0 + 390 - cancel.height - 10 - th - 1 - (y0 + 3 * th * 4 + th + 10)) / (th + 1);
        pitch = th + 1;
    }
    // Searches (F3), does `act` once the games are listed, clicks the visible
    // row `row`, types a letter into the name box and confirms; the port the
    // click filled in, or "" when the dialog was not confirmed.
    std::string ChooseAfter(const std::function<void(FakeInput&)>& act, int row = 0) {
        ZUX_ResetFocus();
        input->polls = 0;
        Timeline t;
        t.SearchClickConfirm(rowX, firstRowY + row * pitch);
        t.at[1200] = [&](FakeInput& in) {
            in.Move(rowX, firstRowY);  // over the list: the wheel turns it
            act(in);
        };
        t.InstallWith(input.fake, [this] { games.Answer(); });
        gSettings.remoteServerPort = "8030";
        gSettings.playerName = "Sam";
        return ShowJoinDialog() ? gSettings.remoteServerPort : std::string();
    }
    static void Keys(FakeInput& in, std::initializer_list<int> scancodes) {
        for (int scancode : scancodes) in.Type(scancode, 0);
    }
    FakeGames games{16};
    int rowX = 0, firstRowY = 0, rows = 0, pitch = 0;
};

// Every game found can be chosen: the list scrolls with the wheel and the
// scrolling keys, and a click fills in the game of the row clicked.
TEST_F(GamesListTest, EveryGameFoundCanBeChosen) {
    ASSERT_GE(rows, 3);
    ASSERT_LE(rows, 11) << "the tests below need a list that scrolls by five or more";
    const struct {
        const char* what;
        std::function<void(FakeInput&)> act;
        int row;
        std::string port;
    } cases[] = {
        {"nothing", [](FakeInput&) {}, 0, "9101"},
        {"the second row", [](FakeInput&) {}, 1, "9102"},
        {"Down four times: the fifth game",
         [](FakeInput& in) { Keys(in, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}); }, 0, "9105"},
        {"Down twice and Up", [](FakeInput& in) { Keys(in, {KEY_DOWN, KEY_DOWN, KEY_UP}); }, 0, "9102"},
        {"a wheel notch towards the user", [](FakeInput& in) { in.mz -= 1; }, 0, "9104"},
        {"PgDn and Home", [](FakeInput& in) { Keys(in, {KEY_PGDN, KEY_HOME}); }, 0, "9101"},
        {"PgDn", [](FakeInput& in) { Keys(in, {KEY_PGDN}); }, 0, std::to_string(9101 + std::min(rows, 16 - rows))},
        {"End: the last game on the last row", [](FakeInput& in) { Keys(in, {KEY_END}); }, rows - 1, "9116"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseAfter(c.act, c.row), c.port) << c.what;
        EXPECT_EQ(gSettings.playerName, "Samy") << "the name box still takes typing: " << c.what;
    }
}

// Typing goes on while the list has games: a letter typed between scrolling
// keys reaches the name box, the keys still scroll.
TEST_F(GamesListTest, LettersBetweenScrollingKeysStillReachTheNameBox) {
    const std::string port = ChooseAfter([](FakeInput& in) {
        in.Type(KEY_DOWN, 0);
        in.Type(KEY_X, 'x');
        in.Type(KEY_DOWN, 0);
    });
    EXPECT_EQ(port, "9103");
    EXPECT_EQ(gSettings.playerName, "Samxy");
}

TEST_F(DialogTest, PanelAndButtonsOnA640x480Screen) {
    ASSERT_EQ(SCREEN_W, 640);
    ASSERT_EQ(SCREEN_H, 480);
    Pixel title{}, outside{}, buttonEdge{}, pastButton{}, panelBelow{};
    Timeline t;
    // Read the back buffer while a frame waits for its tick.
    t.at[150] = [&](FakeInput&) {
        title = ReadPixel(25, 43);
        outside = ReadPixel(19, 43);
        buttonEdge = ReadPixel(610, 420);  // Cancel's right edge, x0 + 590
        pastButton = ReadPixel(612, 420);
        panelBelow = ReadPixel(600, 435);  // between the buttons and the panel's bottom
    };
    t.at[200] = [](FakeInput& in) { in.KeyDown(KEY_ESC); };
    t.at[400] = [](FakeInput& in) { in.KeyUp(KEY_ESC); };
    Run(t);
    EXPECT_FALSE(ShowHostDialog());
    EXPECT_EQ(title, (Pixel{3, 3, 255})) << "title bar fill inside (20, 40)";
    EXPECT_FALSE(outside == (Pixel{3, 3, 255}));
    // A raised text button: dark edge (107) at alpha 204 over the face (147).
    EXPECT_NEAR(buttonEdge.r, 115, 4);
    EXPECT_EQ(pastButton, (Pixel{147, 147, 147}));
    EXPECT_EQ(panelBelow, (Pixel{147, 147, 147}));
}

TEST_F(DialogTest, ConnectingScreenShowsItsPhaseTexts) {
    // Without a connecting picture loaded the screen still draws its texts.
    for (int phase : {1, 2}) {
        Pixel text{};
        int frame = 0;
        input->onIdlePoll = [&](FakeInput&) {
            if (frame++ == 0) {
                int white = 0;
                for (int x = 10; x < 200; ++x)
                    for (int y = 10; y < 10 + ZUX_TextHeight(); ++y)
                        if (ReadPixel(x, y) == Pixel{255, 255, 255}) ++white;
                text.r = white;
            }
        };
        DrawConnectingScreen(phase, 0);
        EXPECT_GT(text.r, 20) << "phase " << phase;
    }
}

// Every dialog of the front end lies whole on the 640 x 480 screen at 1x.
TEST_F(DialogTest, HostAndJoinDialogsLieWholeOnA640x480Screen) {
    ASSERT_EQ(SCREEN_W, 640);
    for (bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "join");
        ZUX_ResetFocus();
        input->polls = 0;
        PanelPixels panel;
        Timeline t;
        t.at[150] = [&](FakeInput&) { panel = FindPanelPixels(); };
        t.at[200] = [](FakeInput& in) { in.KeyDown(KEY_ESC); };
        t.at[400] = [](FakeInput& in) { in.KeyUp(KEY_ESC); };
        Run(t);
        EXPECT_FALSE(host ? ShowHostDialog() : ShowJoinDialog());
        EXPECT_TRUE(panel.found) << panel.why;
        EXPECT_GE(panel.left, 0);
        EXPECT_GE(panel.top, 0);
        EXPECT_LT(panel.right, SCREEN_W);
        EXPECT_LT(panel.bottom, SCREEN_H);
    }
}

}  // namespace
