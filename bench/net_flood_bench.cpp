// The host under a flood on loopback: seven clients (threads of their own)
// send 1000 part changes a second each while the host runs its frames at 45 a
// second; measured are the host's frame rate and longest frame, its pump time,
// and how many host frames a marked change takes to reach the other clients.
#include "net/net_harness.h"
#include "app/settings.h"
#include "net/roster.h"
#include "net/server.h"
#include "net/session.h"
#include "support/gl_env.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFrame = std::chrono::microseconds(22222);  // 45 frames a second
constexpr int kClients = 7;
constexpr int kProbes = 400;  // at most: one every 40 ms
constexpr auto kProbeEvery = std::chrono::milliseconds(40);
constexpr auto kWarmUp = std::chrono::milliseconds(500);
constexpr auto kRun = std::chrono::seconds(3);

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

struct Shared {
    std::atomic<int> frame{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> measuring{false};
    std::array<std::atomic<int>, kProbes> probeSentAt{};  // host frame when probe k was sent
    std::array<std::atomic<int64_t>, kProbes> probeSentNs{};  // and the clock
    std::atomic<int> probesSent{0};
    std::mutex mutex;
    std::vector<double> latencyFrames, latencyMs;
    std::atomic<long> flooded{0};
};

// One client's thread: floods at `perSecond` (0: none), sends the marked
// changes when it is the prober, and times the marked changes of the prober.
void RunClient(RawHost& client, int proberId, bool prober, int perSecond, Shared& shared) {
    std::vector<double> latencies, latenciesMs;
    const auto start = Clock::now();
    auto nextFlood = start;
    auto nextProbe = start + kWarmUp;
    long sent = 0;
    int value = 0;
    while (!shared.stop.load()) {
        const auto now = Clock::now();
        for (int burst = 0; perSecond > 0 && now >= nextFlood && burst < 20; ++burst) {
            client.SendBytes(NP_EncodePacket(PT_ReportEyes, std::to_string(value++ % 2 - 1)));
            nextFlood += std::chrono::microseconds(1000000 / perSecond);
            if (shared.measuring.load()) ++sent;
        }
        if (prober && now >= nextProbe && shared.measuring.load()) {
            const int k = shared.probesSent.load();
            if (k < kProbes) {
                shared.probeSentAt[static_cast<size_t>(k)].store(shared.frame.load());
                shared.probeSentNs[static_cast<size_t>(k)].store(now.time_since_epoch().count());
                shared.probesSent.store(k + 1);
                client.SendBytes(NP_EncodePacket(PT_ReportHat, std::to_string(k)));
            }
            nextProbe += kProbeEvery;
        }
        ENetEvent event;
        while (enet_host_service(client.host, &event, 0) > 0) {
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            if (!prober && event.packet->dataLength > 0 && event.packet->data[0] == PT_UpdateHat) {
                PacketFields fields;
                NP_ParsePacket(event.packet->data, event.packet->dataLength, fields);
                if (fields.hasFields && NP_TextToInt(fields.fields[0]) == proberId) {
                    const long long k = NP_TextToInt(fields.fields[1]);
                    if (k >= 0 && k < shared.probesSent.load()) {
                        const size_t n = static_cast<size_t>(k);
                        latencies.push_back(shared.frame.load() - shared.probeSentAt[n].load());
                        const Clock::duration sentAt(shared.probeSentNs[n].load());
                        latenciesMs.push_back(Ms(Clock::now().time_since_epoch() - sentAt));
                    }
                }
            }
            enet_packet_destroy(event.packet);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    shared.flooded += sent;
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.latencyFrames.insert(shared.latencyFrames.end(), latencies.begin(), latencies.end());
    shared.latencyMs.insert(shared.latencyMs.end(), latenciesMs.begin(), latenciesMs.end());
}

// The program's server with seven raw clients joined; `flooders` of them flood,
// client 0 sends the marked changes (flooding too when all seven flood).
void RunFlood(benchmark::State& state, int flooders) {
    if (!EnsureToolkit()) return state.SkipWithError("no display");
    gGame.sound.available = false;
    ClearLog();
    ZUX_GetLog().maxLines = 10;
    if (!StartServedGame()) return state.SkipWithError("no server");
    std::vector<std::unique_ptr<RawHost>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<RawHost>());
        RawHost& c = *clients.back();
        c.Connect(gNet.host->address.port);
        const int before = GetPlayerCount();
        if (!PumpUntil([&] { NET_ServerUpdate(); c.Service(); },
                       [&] { return GetPlayerCount() == before + 1 && c.Count(PT_SetPlayerNumber); }))
            return state.SkipWithError("a client could not join");
        c.Send(PT_ReportPlayerName, "P" + std::to_string(i));
    }
    const int proberId = gGame.roster[1].id;

    for (auto _ : state) {
        Shared shared;
        std::vector<std::thread> threads;
        for (int i = 0; i < kClients; ++i) {
            const bool floods = flooders == kClients || i > 0;
            threads.emplace_back(RunClient, std::ref(*clients[static_cast<size_t>(i)]), proberId, i == 0,
                                 floods ? 1000 : 0, std::ref(shared));
        }
        std::vector<double> pumpMs, frameMs;
        const auto begin = Clock::now();
        auto measureFrom = begin + kWarmUp;
        auto frameStart = begin, previous = begin;
        int frames = 0;
        while (frameStart < measureFrom + kRun) {
            if (!shared.measuring.load() && frameStart >= measureFrom) {
                shared.measuring.store(true);
                previous = frameStart;
            }
            shared.frame.fetch_add(1);
            NET_ServerUpdate();
            const auto pumped = Clock::now();
            if (shared.measuring.load()) {
                pumpMs.push_back(Ms(pumped - frameStart));
                if (frames++ > 0) frameMs.push_back(Ms(frameStart - previous));
                previous = frameStart;
            }
            // The frame timer paces the frame; a frame that ran over starts the next at once.
            std::this_thread::sleep_until(frameStart + kFrame);
            frameStart = Clock::now();
        }
        const double seconds = std::chrono::duration<double>(frameStart - measureFrom).count();
        shared.stop.store(true);
        for (std::thread& t : threads) t.join();
        state.SetIterationTime(Quantile(frameMs, 0.5) / 1000.0);
        state.counters["fps"] = frames / seconds;
        state.counters["frame_p50_ms"] = Quantile(frameMs, 0.5);
        state.counters["frame_max_ms"] = frameMs.empty() ? -1 : *std::max_element(frameMs.begin(), frameMs.end());
        state.counters["pump_p50_ms"] = Quantile(pumpMs, 0.5);
        state.counters["pump_max_ms"] = pumpMs.empty() ? -1 : *std::max_element(pumpMs.begin(), pumpMs.end());
        state.counters["changes_per_s"] = static_cast<double>(shared.flooded.load()) / seconds;
        state.counters["relay_p50_frames"] = Quantile(shared.latencyFrames, 0.5);
        state.counters["relay_p90_frames"] = Quantile(shared.latencyFrames, 0.9);
        state.counters["relay_p50_ms"] = Quantile(shared.latencyMs, 0.5);
        state.counters["relay_max_ms"] = Quantile(shared.latencyMs, 1.0);
        state.counters["relays_timed"] = static_cast<double>(shared.latencyFrames.size());
    }
    clients.clear();
    NET_ShutdownNetwork();
    gGame.roster.clear();
    gGame.mode = ModeNone;
}

// All seven flood; client 0's marked changes travel among its own flood.
void BM_HostFrameSevenFlooding(benchmark::State& state) { RunFlood(state, kClients); }
BENCHMARK(BM_HostFrameSevenFlooding)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Six flood; client 0 only sends its marked changes.
void BM_HostFrameSixFloodingOneHonest(benchmark::State& state) { RunFlood(state, kClients - 1); }
BENCHMARK(BM_HostFrameSixFloodingOneHonest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
