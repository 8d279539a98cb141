// A running server (the program's own session on a system-chosen port) with
// raw ENet clients that join it the way the program's clients do.
#pragma once
#include <gtest/gtest.h>  // before the platform headers, whose macros clash with it
#include "app/settings.h"
#include "net/reports.h"
#include "net/roster.h"
#include "net/server.h"
#include "net/session.h"
#include "net_harness.h"
#include "support/gl_env.h"

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        ClearLog();
        gGame.sound.available = false;
        NET_InstallGameHooks(gGame);
        gSettings.localServerPort = "0";
        ASSERT_TRUE(StartServedGame("Host"));
        port = gNet.host->address.port;
        ASSERT_NE(port, 0);
    }
    void TearDown() override {
        clients.clear();
        NET_ShutdownNetwork();
        gGame.roster.clear();
        gGame.localPlayerIndex = 0;
        gGame.mode = ModeNone;
        gGame.characters.clear();
    }

    void Step() {
        NET_ServerUpdate();
        for (auto& c : clients) c->Service();
    }
    bool Pump(const std::function<bool()>& done, int ms = 4000) {
        return PumpUntil([this] { Step(); }, done, ms);
    }
    // Lets queued traffic settle for a while (for checks that nothing arrives).
    void Settle(int ms = 300) {
        Pump([] { return false; }, ms);
    }

    RawHost& Connect() {
        clients.push_back(std::make_unique<RawHost>());
        RawHost& c = *clients.back();
        EXPECT_TRUE(c.Connect(port));
        return c;
    }
    // Connects, takes the player number and reports the name, as the program's client does.
    RawHost& Join(const std::string& name) {
        const int before = GetPlayerCount();
        RawHost& c = Connect();
        EXPECT_TRUE(Pump([&] { return c.Count(PT_SetPlayerNumber) == 1 && GetPlayerCount() == before + 1; }));
        c.Send(PT_ReportPlayerName, NP_EscapeText(name));
        EXPECT_TRUE(Pump([&] { return gGame.roster.back().name == name; }));
        return c;
    }
    int IdOf(int index) const { return gGame.roster[static_cast<size_t>(index)].id; }
    // ENet peers of the host that are not free (connected, connecting or going).
    static int BusyPeers() {
        int n = 0;
        for (size_t i = 0; i < gNet.host->peerCount; ++i)
            n += gNet.host->peers[i].state != ENET_PEER_STATE_DISCONNECTED;
        return n;
    }

    enet_uint16 port = 0;
    std::vector<std::unique_ptr<RawHost>> clients;
};
