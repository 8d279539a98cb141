// Figures loaded and taken back in a network game, with real ENet on
// 127.0.0.1: the program's server here, and two copies of the program's
// client in child processes, told what to do over pipes. A figure one client
// loads from a file appears on the server and on the other client; so does
// its Undo and its Redo. No display is needed: nothing here draws.
#include <gtest/gtest.h>  // before the platform headers, whose macros clash with it
#include "app/editor_session.h"
#include "app/figure_actions.h"
#include "game/figure_store.h"
#include "game/game_data.h"
#include "net/client.h"
#include "net/connect.h"
#include "net/reports.h"
#include "net/roster.h"
#include "net/server.h"
#include "net/session.h"
#include "net_harness.h"
#include "support/named_records.h"
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kEntries = 4;

std::string FigureLine(const PlayerInfo& player) {
    std::string line = std::to_string(player.bodyIndex);
    for (int32_t part : player.partIndex) line += "," + std::to_string(part);
    return line;
}

bool ReadLine(int fd, std::string& line, int waitMs) {
    line.clear();
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return false;
        char c;
        if (read(fd, &c, 1) != 1) return false;
        if (c == '\n') return true;
        line += c;
    }
}

void WriteLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(4);
}

// The child: a client of the program that does what the parent says, and
// keeps its network pump going in between.
[[noreturn]] void Serve(int commands, int replies) {
    EditorSession session;
    bool connected = false;
    for (;;) {
        if (connected && !NET_ClientUpdate()) _exit(3);
        pollfd p{commands, POLLIN, 0};
        if (poll(&p, 1, 1) <= 0) continue;
        std::string line;
        if (!ReadLine(commands, line, 100)) _exit(0);  // the parent is gone
        std::istringstream words(line);
        std::string verb, argument;
        words >> verb;
        std::getline(words >> std::ws, argument);
        std::string error;
        if (verb == "connect") {
            gGame.mode = ModeClient;
            gGame.roster.clear();
            SetPlayerCount(1, true);
            SetLocalPlayer(0);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            ConnectScreens screens;
            screens.cancelled = [deadline] { return std::chrono::steady_clock::now() > deadline; };
            const std::string port = argument.substr(0, argument.find(' '));
            const std::string name = argument.substr(argument.find(' ') + 1);
            connected = NET_ConnectToServer(ConnectTarget{"127.0.0.1", port, name}, screens);
            WriteLine(replies, connected ? "ok" : "failed");
        } else if (verb == "load") {
            WriteLine(replies, LoadFigureFile(gGame, session, argument, error) ? "ok" : "failed " + error);
        } else if (verb == "undo") {
            UndoFigureChange(gGame, session);
            WriteLine(replies, "ok");
        } else if (verb == "redo") {
            RedoFigureChange(gGame, session);
            WriteLine(replies, "ok");
        } else if (verb == "figure") {
            // The figure of the player with this ID, as this client sees it.
            const int index = GetPlayerNumber(std::atoi(argument.c_str()));
            WriteLine(replies, index < 0 ? "unknown" : FigureLine(gGame.roster[static_cast<size_t>(index)]));
        } else if (verb == "quit") {
            NP_SendPacket(-1, PT_ReportQuit, "%s", "");
            enet_host_flush(gNet.host);
            _exit(0);
        } else {
            WriteLine(replies, "what?");
        }
    }
}

class ClientProcess {
public:
    bool Start() {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(down[1]);
            close(up[0]);
            Serve(down[0], up[1]);
        }
        close(down[0]);
        close(up[1]);
        commands_ = down[1];
        replies_ = up[0];
        return pid_ > 0;
    }
    // Sends a command and waits for its reply, pumping `pump` meanwhile.
    std::string Ask(const std::string& command, const std::function<void()>& pump, int ms = 6000) {
        WriteLine(commands_, command);
        std::string reply;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            if (ReadLine(replies_, reply, 0)) return reply;
            pump();
        }
        return "(no reply to " + command + ")";
    }
    // Ends the child: asked first, killed when it does not go within a second.
    void Stop() {
        if (pid_ <= 0) return;
        WriteLine(commands_, "quit");
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            usleep(10000);
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        close(commands_);
        close(replies_);
    }

private:
    pid_t pid_ = -1;
    int commands_ = -1, replies_ = -1;
};

class FigureSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A child that writes to a closed pipe must not take the parent down.
        signal(SIGPIPE, SIG_IGN);
        FillNamedRecords(gGame, kEntries);
        gGame.sound.available = false;
        NET_InstallGameHooks(gGame);
        folder = std::filesystem::temp_directory_path() / ("gimbly-sync-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        // The children are forked before the server starts: they share none of its sockets.
        ASSERT_TRUE(loader.Start());
        ASSERT_TRUE(watcher.Start());
        ASSERT_TRUE(StartServedGame("Host"));
        port = std::to_string(gNet.host->address.port);
    }
    void TearDown() override {
        loader.Stop();
        watcher.Stop();
        NET_ShutdownNetwork();
        gGame.roster.clear();
        gGame.localPlayerIndex = 0;
        gGame.mode = ModeNone;
        gGame.hooks = GameHooks();
        for (auto* records : {&gGame.eyes, &gGame.ears, &gGame.eyebrows, &gGame.feet}) records->clear();
        gGame.characters.clear();
        gGame.noses.clear();
        gGame.mouths.clear();
        gGame.moustaches.clear();
        gGame.hats.clear();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    static void Pump() { NET_ServerUpdate(); }
    std::string HostView(int id) const {
        const int index = GetPlayerNumber(id);
        return index < 0 ? "unknown" : FigureLine(gGame.roster[static_cast<size_t>(index)]);
    }
    // Pumps until the server and the watcher both see `expected` on player `id`.
    bool EverybodySees(int id, const std::string& expected) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
        while (std::chrono::steady_clock::now() < deadline) {
            Pump();
            if (HostView(id) == expected && watcher.Ask("figure " + std::to_string(id), Pump) == expected)
                return true;
        }
        ADD_FAILURE() << "host sees " << HostView(id) << ", the other client sees "
                      << watcher.Ask("figure " + std::to_string(id), Pump) << ", expected " << expected;
        return false;
    }

    std::filesystem::path folder;
    ClientProcess loader, watcher;
    std::string port;
};

TEST_F(FigureSyncTest, ALoadedFigureAndItsUndoShowOnEveryMachine) {
    // The figure on file.
    PlayerInfo wearer;
    wearer.bodyIndex = 3;
    const int parts[kPartCount] = {2, -1, 1, 3, 0, -1, 2, 1};
    for (int p = 0; p < kPartCount; ++p) wearer.partIndex[p] = parts[p];
    FigureRecord record = DescribeFigure(gGame, wearer);
    record.name = "Party";
    record.date = "2026-01-01 10:00:00";
    std::string error;
    ASSERT_TRUE(WriteSavedFigure(folder.string(), "Party", record, RgbaImage(), error)) << error;

    ASSERT_EQ(loader.Ask("connect " + port + " Loader", Pump), "ok");
    ASSERT_EQ(watcher.Ask("connect " + port + " Watcher", Pump), "ok");
    ASSERT_EQ(GetPlayerCount(), 3);
    const int loaderId = gGame.roster[1].id;  // players are numbered in the order they joined
    const std::string before = HostView(loaderId);
    ASSERT_EQ(before, "0,0,0,0,0,0,0,0,0");
    ASSERT_TRUE(EverybodySees(loaderId, before));

    ASSERT_EQ(loader.Ask("load " + (folder / "Party.ini").string(), Pump), "ok");
    const std::string loaded = FigureLine(wearer);
    EXPECT_EQ(loader.Ask("figure " + std::to_string(loaderId), Pump), loaded);
    EXPECT_TRUE(EverybodySees(loaderId, loaded));

    ASSERT_EQ(loader.Ask("undo", Pump), "ok");
    EXPECT_EQ(loader.Ask("figure " + std::to_string(loaderId), Pump), before);
    EXPECT_TRUE(EverybodySees(loaderId, before));

    ASSERT_EQ(loader.Ask("redo", Pump), "ok");
    EXPECT_TRUE(EverybodySees(loaderId, loaded));
    // The host's own figure and the watcher's are untouched.
    EXPECT_EQ(HostView(0), before);
}

}  // namespace
