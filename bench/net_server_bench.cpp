// Server costs on loopback: relay latency of a choice, the frame that admits
// the eighth player (102 messages), and a frame with seven busy clients.
#include "net/net_harness.h"
#include "app/settings.h"
#include "net/roster.h"
#include "net/server.h"
#include "net/session.h"
#include "support/gl_env.h"
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The program's server with `count` raw clients joined.
class Game {
public:
    // Each Join runs only while the ones before it succeeded, so the first failure leaves `ok`
    // false and the caller must check it before indexing `clients`.
    explicit Game(int count) {
        gGame.sound.available = false;
        ClearLog();
        ZUX_GetLog().maxLines = 10;
        // The connecting clients take the port from `gNet.host`, so no fixed number is needed
        // here.
        gSettings.localServerPort = "0";
        ok = StartServedGame();
        for (int i = 0; ok && i < count; ++i) ok = Join() != nullptr;
    }
    // The roster and mode are globals that outlive this object. They are reset because the
    // benchmarks compare absolute player counts, which leftover players would upset.
    ~Game() {
        clients.clear();
        NET_ShutdownNetwork();
        gGame.roster.clear();
        gGame.mode = ModeNone;
    }
    // Server and clients share one thread, so Frame has to drive both until the roster has grown
    // by one and the client holds its player number. The returned pointer stays good as `clients`
    // grows, since the vector moves only the owning pointers.
    RawHost* Join() {
        clients.push_back(std::make_unique<RawHost>());
        RawHost& c = *clients.back();
        c.Connect(gNet.host->address.port);
        const int before = GetPlayerCount();
        if (!PumpUntil([this] { Frame(); }, [&] { return GetPlayerCount() == before + 1 && c.Count(PT_SetPlayerNumber); }))
            return nullptr;
        c.Send(PT_ReportPlayerName, "P");
        return &c;
    }
    // Server first, so that the clients can collect in the same call what it has just sent.
    void Frame() {
        NET_ServerUpdate();
        for (auto& c : clients) c->Service();
    }
    bool ok = false;
    std::vector<std::unique_ptr<RawHost>> clients;
};

// Client 0 reports and client 2 waits for the relay. The loop spins without sleeping, so
// `server_frames` counts bare server updates, not paced frames. A relay that never comes is
// recorded as about two seconds, not as an error.
void BM_RelayLatency(benchmark::State& state) {
    if (!EnsureToolkit()) return state.SkipWithError("no display");
    Game game(3);
    if (!game.ok) return state.SkipWithError("no server");
    RawHost& from = *game.clients[0];
    RawHost& to = *game.clients[2];
    double frames = 0;
    int value = 0;
    for (auto _ : state) {
        const size_t before = to.Count(PT_UpdateEyes);
        // Alternates -1, 0, -1, so each report differs from the one before.
        from.Send(PT_ReportEyes, std::to_string(value++ % 2 - 1));
        const auto start = Clock::now();
        int n = 0;
        while (to.Count(PT_UpdateEyes) == before && Clock::now() - start < std::chrono::seconds(2)) {
            NET_ServerUpdate();
            ++n;
            to.Service();
        }
        frames += n;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["server_frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RelayLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_EighthPlayerJoinFrame(benchmark::State& state) {
    if (!EnsureToolkit()) return state.SkipWithError("no display");
    // The host fills one place and six clients the next six, which leaves the newcomer as the
    // eighth.
    Game game(6);
    if (!game.ok) return state.SkipWithError("no server");
    double messages = 0, idle = 0;
    for (auto _ : state) {
        auto eighth = std::make_unique<RawHost>();
        eighth->Connect(gNet.host->address.port);
        double frameMs = 0;
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        while (GetPlayerCount() < 8 && Clock::now() < deadline) {
            eighth->Service();
            const auto start = Clock::now();
            NET_ServerUpdate();
            // Overwritten on each pass, so after the loop it holds the frame that brought the
            // count to 8.
            frameMs = Ms(Clock::now() - start);
        }
        state.SetIterationTime(frameMs / 1000.0);
        // Everything was sent in that frame: the client collects it without another server frame.
        PumpUntil([&] { eighth->Service(); }, [&] { return eighth->inbox.size() >= 102; }, 2000);
        messages += static_cast<double>(eighth->inbox.size());
        // The frame right after the join burst, timed for comparison.
        const auto start = Clock::now();
        NET_ServerUpdate();
        idle += Ms(Clock::now() - start);
        enet_peer_disconnect_now(eighth->peer, 0);
        enet_host_flush(eighth->host);
        // Back to seven before the next turn; with eight still listed, its join loop would end at
        // once and record 0 ms.
        PumpUntil([&] { game.Frame(); }, [] { return GetPlayerCount() == 7; });
    }
    state.counters["messages"] = benchmark::Counter(messages, benchmark::Counter::kAvgIterations);
    state.counters["idle_frame_ms"] = benchmark::Counter(idle, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EighthPlayerJoinFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SevenBusyClientsFrame(benchmark::State& state) {
    if (!EnsureToolkit()) return state.SkipWithError("no display");
    Game game(7);
    if (!game.ok) return state.SkipWithError("no server");
    int value = 0;
    for (auto _ : state) {
        for (auto& c : game.clients) c->Send(PT_ReportHat, std::to_string(value % 2 - 1));
        ++value;
        // Sending and client work stay outside the timed part, which covers the server update
        // alone.
        for (auto& c : game.clients) c->Service();
        const auto start = Clock::now();
        NET_ServerUpdate();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // A fixed yardstick, about 22.2 ms per frame, to read the measured time against.
    state.counters["fps_budget_ms"] = 1000.0 / 45.0;
}
BENCHMARK(BM_SevenBusyClientsFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
