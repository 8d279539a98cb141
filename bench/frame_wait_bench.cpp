// The frame wait at 45 frames per second on the real clock: the CPU time it
// takes per second of waiting and how even its frames come, next to the busy
// wait it replaced (every turn a poll and a tick test), measured in turns.
#include <benchmark/benchmark.h>
#include "frame_timing.h"
#include "platform/input_seam.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

constexpr int kFrameRate = 45;
constexpr int kFramesPerRound = kFrameRate;  // one second
constexpr int kRounds = 10;

struct Tally {
    double cpuMs = 0, wallMs = 0;
    std::vector<double> intervals;

    double CpuPerSecondMs() const { return 1000.0 * cpuMs / wallMs; }
    double Quantile(double q) const { return ::Quantile(intervals, q); }
    double FramesPerSecond() const { return 1000.0 * intervals.size() / wallMs; }
};

// One second of frames: the wait after a frame that took no time, as when idle.
void Round(void (*wait)(), Tally& tally) {
    ZUX_SetFrameRate(kFrameRate);
    wait();  // lines the timer up with a tick
    auto last = std::chrono::steady_clock::now();
    const double cpu0 = ThreadCpuMs();
    const auto wall0 = last;
    for (int f = 0; f < kFramesPerRound; ++f) {
        wait();
        const auto now = std::chrono::steady_clock::now();
        tally.intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    tally.cpuMs += ThreadCpuMs() - cpu0;
    tally.wallMs += std::chrono::duration<double, std::milli>(last - wall0).count();
}

void BM_FrameWait(benchmark::State& state) {
    Tally busy, resting;
    for (auto _ : state) {
        // Rounds alternate, so a busy spell on the shared machine hits both.
        for (int r = 0; r < kRounds; ++r) {
            Round(BusyWaitFrame, busy);
            Round(ZUX_WaitFrame, resting);
        }
    }
    state.counters["cpu_ms_per_s"] = resting.CpuPerSecondMs();
    state.counters["busy_cpu_ms_per_s"] = busy.CpuPerSecondMs();
    state.counters["cpu_ratio"] = resting.CpuPerSecondMs() / busy.CpuPerSecondMs();
    state.counters["fps"] = resting.FramesPerSecond();
    state.counters["busy_fps"] = busy.FramesPerSecond();
    state.counters["median_ms"] = resting.Quantile(0.5);
    state.counters["busy_median_ms"] = busy.Quantile(0.5);
    state.counters["p99_ms"] = resting.Quantile(0.99);
    state.counters["busy_p99_ms"] = busy.Quantile(0.99);
    state.counters["p99_ratio"] = resting.Quantile(0.99) / busy.Quantile(0.99);
    state.counters["wake_lead_ms"] = static_cast<double>(ZUX_Context().wakeLead.ms);
}
BENCHMARK(BM_FrameWait)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
