// The chat box in the editor of a network game (a real server on 127.0.0.1 and
// raw ENet clients): T opens it, Enter sends the line to everyone, Esc closes
// it, and while it is open no key of the editor's acts.
#include "together_fixture.h"
#include "app/editor_view.h"
#include "net/chat.h"
#include "net/colours.h"
#include "platform/file_path.h"
#include <filesystem>

namespace {

// Drives the editor frame by frame with fake keys and checks the session, the log and what the raw
// clients on the other end receive. Typed characters are queued, so a test runs FramesUntilTyped
// before it looks at the box. Messages cross a real connection, so a test waits for them with
// Frames and a condition. The tests further down swap the roles: there the editor is the client,
// and the test plays the server by hand.
class ChatBoxTest : public TogetherFixture {
protected:
    void OpenChat() {
        Tap(KEY_T);
        ASSERT_TRUE(session.chat.IsOpen());
    }
    // Gives the fields of the first console message with this text: the sender's id comes first
    // and the text third. An empty result means no such message has arrived.
    static std::vector<std::string> Heard(const RawHost& c, const std::string& text) {
        for (const Received& r : c.inbox)
            if (r.type == PT_ConsoleMessage && r.fields.fields.size() == 3 && r.fields.fields[2] == text)
                return r.fields.fields;
        return {};
    }
    int Screenshots() const {
        const std::string folder = dir + "/settings/screenshots";
        // directory_iterator throws on a missing folder, and the folder need not exist when no
        // screenshot was taken.
        if (!std::filesystem::exists(folder)) return 0;
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
};

TEST_F(ChatBoxTest, TOpensTheBoxAndEnterSendsTheLineToEveryone) {
    RawHost& alice = Join("Alice");
    EXPECT_FALSE(session.chat.IsOpen());
    OpenChat();
    Type("hello, all");
    TypeKey(KEY_ENTER, 13);
    FramesUntilTyped();
    EXPECT_FALSE(session.chat.IsOpen()) << "Enter closes it";
    const LogLine* shown = LogLineOf("Host: hello, all");
    ASSERT_TRUE(shown) << "the sender's own screen shows it";
    EXPECT_EQ(shown->colour, NET_SlotColour(0));
    // The host logs its own line at once, but the client gets it some frames later.
    ASSERT_TRUE(Frames([&] { return !Heard(alice, "hello, all").empty(); }));
    EXPECT_EQ(Heard(alice, "hello, all")[0], std::to_string(gGame.roster[0].id));

    // An empty line sends nothing.
    OpenChat();
    TypeKey(KEY_ENTER, 13);
    FramesUntilTyped();
    EXPECT_FALSE(session.chat.IsOpen());
    // A line sent empty would show as the bare name prefix. The line sent before does not count as
    // one.
    EXPECT_FALSE(Logged("Host: "));
}

TEST_F(ChatBoxTest, EscClosesTheBoxAndNothingLeavesTheEditor) {
    RawHost& alice = Join("Alice");
    OpenChat();
    Type("never mind");
    FramesUntilTyped();
    // Esc pressed as a real key: typed and held for a while after the box closed.
    input->KeyDown(KEY_ESC);
    TypeKey(KEY_ESC, 27);
    // The box closes early in these frames, and the rest run with Esc still down, which is when
    // the editor could take the same press as its own.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_FALSE(session.chat.IsOpen());
    input->KeyUp(KEY_ESC);
    // Frames after the release catch anything that would act on letting the key go.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_FALSE(session.quit) << "the Esc that closed the box does not leave the editor";
    EXPECT_FALSE(Logged("Host: never mind"));
    // Nothing is waited for here: the ten frames run above gave a wrongly sent line its time to
    // arrive.
    EXPECT_TRUE(Heard(alice, "never mind").empty());
    // With the box closed, Esc leaves as before.
    Tap(KEY_ESC);
    Frame();
    EXPECT_TRUE(session.quit);
}

TEST_F(ChatBoxTest, WhileTheBoxIsOpenNoKeyOfTheEditorsActs) {
    Join("Alice");
    // Changes the figure first, so that the Ctrl+Z below would have something to undo. `before` is
    // taken after this change, so both an undo and another random figure would show as a
    // difference.
    RunToolbarAction(gGame, session, ToolbarPosition("Surprise Me"));
    const FigureChoices before = ChoicesOf(*gGame.LocalPlayer());
    OpenChat();
    input->Move(20, 200);  // over the picker, whose letters these would be
    const std::string typed = "zxraZXRA tn";
    Type(typed);
    FramesUntilTyped();
    // Held keys: the view keys, Undo, Reload Data (F5), Surprise Me (F6),
    // the screenshot (F12), the list (Tab), the tags (N) and the look keys.
    for (int key : {KEY_Z, KEY_X, KEY_R, KEY_A, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_F5, KEY_F6, KEY_F12,
                    KEY_TAB, KEY_N, KEY_T, KEY_OPENBRACE, KEY_CLOSEBRACE, KEY_MINUS, KEY_EQUALS, KEY_COMMA,
                    KEY_STOP, KEY_COLON, KEY_QUOTE, KEY_BACKSPACE}) {
        SCOPED_TRACE(key);
        Tap(key);
    }
    // Z was already tapped alone in the loop; with Ctrl down it is Undo.
    input->KeyDown(KEY_LCONTROL);
    Tap(KEY_Z);
    input->KeyUp(KEY_LCONTROL);
    Frame();
    // The keys tapped since the typing, Backspace among them, must leave the text as it was.
    EXPECT_EQ(session.chat.Text(), typed) << "every letter went into the box";
    EXPECT_EQ(session.pickers.bars[session.currentCategory].found, -1) << "none to the picker";
    EXPECT_FLOAT_EQ(gGame.viewRotation.x, 0.0f);
    EXPECT_FLOAT_EQ(gGame.viewRotation.y, 0.0f);
    EXPECT_FLOAT_EQ(gGame.viewRotation.z, 0.0f);
    EXPECT_FALSE(session.spin);
    EXPECT_EQ(ChoicesOf(*gGame.LocalPlayer()), before) << "neither Surprise Me nor Undo nor a look key";
    EXPECT_FALSE(Logged("Cannot reload data while hosting a server")) << "no Reload Data";
    EXPECT_EQ(Screenshots(), 0);
    EXPECT_FALSE(session.players.open);
    EXPECT_TRUE(session.nameTags.shown);
    EXPECT_TRUE(session.chat.IsOpen());

    // Closed, the same keys act again.
    TypeKey(KEY_ESC, 27);
    FramesUntilTyped();
    // Away from the picker, where letters are used to jump and would not reach the view keys.
    input->Move(600, 400);
    Tap(KEY_F5);
    Frame();
    EXPECT_TRUE(Logged("Cannot reload data while hosting a server"));
    Tap(KEY_Z);
    // One tap turns the view by 2 from the 0 checked above, so this also shows that the earlier
    // taps of Z left nothing behind.
    EXPECT_FLOAT_EQ(gGame.viewRotation.z, 2.0f);
}

TEST_F(ChatBoxTest, TheBoxTakesAtMost160PrintableCharacters) {
    RawHost& alice = Join("Alice");
    OpenChat();
    // Ten more than the limit in the test's name. The surplus is dropped, and what fitted stays.
    Type(std::string(170, 'w'));
    TypeKey(KEY_F1);     // not a character: nothing
    input->Type(0, 7);   // a control character: nothing
    FramesUntilTyped();
    EXPECT_EQ(session.chat.Text(), std::string(kMaxChatChars, 'w'));
    TypeKey(KEY_ENTER, 13);
    FramesUntilTyped();
    // A line of full length must also cross the network uncut, since Heard compares the whole
    // text.
    ASSERT_TRUE(Frames([&] { return !Heard(alice, std::string(kMaxChatChars, 'w')).empty(); }));
}

TEST_F(ChatBoxTest, TOpensNothingInSinglePlayerNorOverThePicker) {
    input->Move(20, 200);
    Tap(KEY_T);
    EXPECT_FALSE(session.chat.IsOpen()) << "over the picker T is a letter to jump to";
    input->Move(600, 400);
    // The pointer has already left the picker, so the mode is the only thing left that can keep
    // the box shut.
    gGame.mode = ModeSingle;
    Tap(KEY_T);
    EXPECT_FALSE(session.chat.IsOpen());
    gGame.mode = ModeServer;
    // Same key and same pointer with only the mode put back: the box opens, which proves that the
    // refusal before came from the mode.
    Tap(KEY_T);
    EXPECT_TRUE(session.chat.IsOpen());
}

TEST_F(ChatBoxTest, ADialogTakesTheKeyboardFromTheBox) {
    OpenChat();
    Type("half a line");
    FramesUntilTyped();
    session.pendingDialog = FigureDialog::Load;
    // RunPendingDialog returns only when the dialog has closed, so the Esc that closes it has to
    // be scheduled beforehand.
    Timeline timeline;
    timeline.Install(input.fake);
    timeline.Tap(KEY_ESC);  // closes the list of saved figures
    RunPendingDialog(gGame, session);
    EXPECT_FALSE(session.chat.IsOpen());
    // The Esc belongs to the dialog and must not reach the editor as well.
    EXPECT_FALSE(session.quit);
}

TEST(TogetherHelp, TheReadmeAndTheHelpTextTellTheKeysAndWhatTheGameSays) {
    std::string readme, help;
    ASSERT_TRUE(ReadWholeFile(std::string(GIMBLY_SOURCE_DIR) + "/README.md", readme));
    ASSERT_TRUE(ReadWholeFile(std::string(GIMBLY_SOURCE_DIR) + "/content/Gimbly3D.txt", help));
    // The key is searched for with its surroundings, as a table row in the readme and at the start
    // of a line in the help text; a bare "T" or "N" would match almost any text.
    for (const char* key : {"T", "Tab", "N"}) {
        EXPECT_NE(readme.find(std::string("| ") + key + " | in a network game"), std::string::npos) << key;
        EXPECT_NE(help.find(std::string("\n") + key + " - "), std::string::npos) << key;
    }
    // These are the texts a player may see, so rewording one in the program means changing both
    // documents too.
    for (const char* text : {kChatTooFastText, "You were removed from the game by the host",
                             "You were removed from this game", "was removed from the game", "gimbly3d.log",
                             "gimbly3d.log.1", "160"}) {
        EXPECT_NE(readme.find(text), std::string::npos) << text;
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
}

// Runs the editor as a client. `server` is a raw host that sends only what the test tells it to,
// so nothing is echoed by itself.
class ClientChatTest : public TogetherFixture {
protected:
    ClientChatTest() : TogetherFixture(ModeClient) {}
};

TEST_F(ClientChatTest, TheLineGoesToTheServerAndShowsWhenItComesBack) {
    Tap(KEY_T);
    ASSERT_TRUE(session.chat.IsOpen());
    Type("hi, Boss");
    TypeKey(KEY_ENTER, 13);
    FramesUntilTyped();
    ASSERT_TRUE(Frames([&] { return server->Last(PT_ConsoleMessage) != nullptr; }));
    EXPECT_EQ(server->Last(PT_ConsoleMessage)->fields.fields, (std::vector<std::string>{"6", "-1", "hi, Boss"}));
    // The message has reached the server but was not sent back yet. A client that showed its own
    // line at once would fail here.
    EXPECT_FALSE(Logged("Carol: hi, Boss")) << "not before the server sends it back";
    // The text holds a comma, which also separates the fields, so it is escaped to stay one field.
    server->Send(PT_ConsoleMessage, "6," + std::to_string(NET_SlotColour(1)) + "," + NP_EscapeText("hi, Boss"), 1);
    ASSERT_TRUE(Frames([&] { return Logged("Carol: hi, Boss"); }));
    EXPECT_EQ(LogLineOf("Carol: hi, Boss")->colour, NET_SlotColour(1));
}

TEST_F(ClientChatTest, RemovedByTheHostTheEditorSaysSoAndEnds) {
    enet_peer_disconnect(server->peer, kDisconnectRemoved);
    // Sends the queued disconnect now, without waiting for the host to be serviced.
    enet_host_flush(server->host);
    // Enter pressed and let go by turns: it answers the box when one opens.
    input->onIdlePoll = [](FakeInput& f) { f.keys[KEY_ENTER] = (f.polls / 40) % 2 == 1; };
    // Bounded, so that an editor that does not end fails the test after 400 frames instead of
    // hanging it. Enter is up for polls 0 to 39, down for 40 to 79, and so on.
    for (int i = 0; i < 400 && !session.quit; ++i) Frame();
    EXPECT_TRUE(session.quit);
    EXPECT_TRUE(Logged("You were removed from the game by the host"));
    // The reason sent with the disconnect has to choose the message; a removal must not read like
    // an ordinary shutdown.
    EXPECT_FALSE(Logged("Server shutdown"));
}

}  // namespace
