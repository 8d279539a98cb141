// An editor in a network game on small fixture catalogues, driven through the
// input seam: as the host of a real server on 127.0.0.1 with raw ENet clients
// joining it, or as a client of a raw ENet server.
#pragma once
#include <gtest/gtest.h>  // before the toolkit: X11 defines None
#include "app/dialogs.h"
#include "app/editor.h"
#include "app/editor_session.h"
#include "app/settings.h"
#include "editor_fixture.h"
#include "net/net_harness.h"
#include "net/reports.h"
#include "net/server.h"
#include "net/session.h"
#include <memory>
#include <string>
#include <vector>

class TogetherFixture : public EditorFixture {
protected:
    explicit TogetherFixture(GameMode mode_ = ModeServer) : mode(mode_) {}

    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        LoadFixtureContent();
        NET_InstallGameHooks(gGame);
        ClearLog();
        input->Move(600, 400);
        if (mode == ModeServer) {
            ASSERT_TRUE(StartServedGame("Host"));
            port = gNet.host->address.port;
        } else {
            JoinRawServer();
        }
        input->HoldThroughWaits();  // a key held stays held through the frames' waits
        ASSERT_TRUE(EnterEditor(gGame, session));
        // A client's first frames take the rest of the join.
        if (mode == ModeClient) {
            ASSERT_TRUE(Frames([] { return gGame.roster[0].name == "Boss"; }));
        }
    }
    void TearDown() override {
        EditorFixture::TearDown();  // leaves the editor while the network still runs
        clients.clear();
        server.reset();
        NET_ShutdownNetwork();
        gGame.localPlayerIndex = 0;
        gGame.hooks = GameHooks();
    }

    // One editor frame, then what reached the raw peers.
    void Frame() {
        EditorFrame(gGame, session);
        Service();
    }
    void Service() {
        for (auto& c : clients) c->Service();
        if (server) server->Service();
    }
    // Frames until `done` (real time bounded).
    bool Frames(const std::function<bool()>& done, int ms = 4000) {
        return PumpUntil([this] { Frame(); }, done, ms);
    }
    // A key held for one frame and let go in the next: the editor's keys act then.
    void Tap(int key) {
        input->KeyDown(key);
        Frame();
        input->KeyUp(key);
        Frame();
    }
    void Type(const std::string& text) {
        for (char c : text) input->Type(0, c);
    }
    void TypeKey(int scancode, int ascii = 0) { input->Type(scancode, ascii); }
    // Frames until every typed key has been taken.
    void FramesUntilTyped() {
        for (int i = 0; i < 1000 && !input->queue.empty(); ++i) Frame();
        Frame();
    }

    // A raw client that joins the host as the program's clients do.
    RawHost& Join(const std::string& name) {
        const int before = GetPlayerCount();
        clients.push_back(std::make_unique<RawHost>());
        RawHost& c = *clients.back();
        EXPECT_TRUE(c.Connect(port));
        EXPECT_TRUE(Frames([&] { return c.Count(PT_SetPlayerNumber) == 1 && GetPlayerCount() == before + 1; }));
        c.Send(PT_ReportPlayerName, NP_EscapeText(name));
        EXPECT_TRUE(Frames([&] { return gGame.roster.back().name == name; }));
        return c;
    }

    const LogLine* LogLineOf(const std::string& text) const {
        for (const LogLine& line : ZUX_GetLog().lines)
            if (line.text == text) return &line;
        return nullptr;
    }

    GameMode mode;
    enet_uint16 port = 0;
    std::vector<std::unique_ptr<RawHost>> clients;
    std::unique_ptr<RawHost> server;  // the raw server of a client's game

private:
    // The program's client of a raw server that hands it number 1 of two,
    // next to the server's own player "Boss".
    void JoinRawServer() {
        ASSERT_TRUE(NET_InitNetwork());
        server = std::make_unique<RawHost>(0, 8, true);
        ASSERT_TRUE(server->host);
        server->onConnect = [](RawHost& s) {
            s.Send(PT_SetPlayerNumber, "1,2", 1);
            s.Send(PT_VersionInfo, NP_EscapeText(kVersionText), 1);
            s.Send(PT_UpdateJoined, "2,6", 1);
            for (const char* ids : {"0,3", "1,6"}) s.Send(PT_UpdatePlayerId, ids, 1);
            s.Send(PT_UpdatePlayerName, "3,Boss", 1);
            s.Send(PT_UpdatePlayerName, "6,Carol", 1);
            s.Send(PT_UpdatePlayerColour, "3,0", 1);
            s.Send(PT_UpdatePlayerColour, "6,1", 1);
        };
        PrepareClientGame("Carol", server->Port());
        input->onIdlePoll = [this](FakeInput&) {
            if (server) server->Service();
        };
        ASSERT_TRUE(ConnectToServer());
        input->onIdlePoll = nullptr;
    }
};
