// One interface frame of the editor at 1024x768: clear, the 13-slot category
// toolbar, nine log lines, the pointer and the flip (frame pacing excluded).
#include <benchmark/benchmark.h>
#include "app/editor.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "gui/zux_toolbar.h"
#include "support/fake_input.h"
#include "support/gl_env.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 45.0;

void BM_ToolkitFrame(benchmark::State& state) {
    if (!EnsureToolkit(1024, 768)) {
        state.SkipWithError("no display");
        return;
    }
    ScopedFakeInput input;
    ToolbarClass bar;
    BuildEditorToolbar(bar);
    for (int i = 0; i < 9; ++i) ZUX_Log("Loaded %d entries from catalogue %d", 10 + i, i);
    // The pointer rests on a button, so its hover face and tooltip are drawn too.
    input->Move(60, 40);
    for (auto _ : state) {
        ZUX_BeginFrame();
        benchmark::DoNotOptimize(bar.Update());
        ZUX_DrawLog();
        ZUX_EndFrame();
    }
    glFinish();
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ToolkitFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with nothing drawn: what clearing and flipping 1024x768 cost
// on their own under Xvfb's software GL, so the toolkit's share shows apart.
void BM_EmptyFrame(benchmark::State& state) {
    if (!EnsureToolkit(1024, 768)) {
        state.SkipWithError("no display");
        return;
    }
    ScopedFakeInput input;
    for (auto _ : state) {
        ZUX_BeginFrame();
        ZUX_EndFrame();
    }
    glFinish();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
