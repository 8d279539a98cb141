// One main-menu frame without the wait for the frame tick: background, the
// menu's update and drawing, the log, and the page flip.
#include "app/dialogs.h"
#include "gui/zux.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <benchmark/benchmark.h>

namespace {

void BM_MenuFrame(benchmark::State& state) {
    if (!EnsureToolkit(800, 600)) {
        state.SkipWithError("no display");
        return;
    }
    ScopedFakeInput input;
    MenuClass menu;
    menu.Init("Main Menu", "Gimbly 3D v1.0", "www.gimbly3d.example");
    menu.AddItem("New Game", "ngame", "Play single player");
    menu.AddItem("Multiplayer", "multiplayer", "Host or join a multiplayer game");
    menu.AddItem("Help", "question", "Help");
    menu.AddItem("Exit", "exit", "Exit to Windows");
    int frame = 0;
    for (auto _ : state) {
        // The pointer sweeps over the items, so the hover and the slide keep working.
        input->Move(40, 20 + (frame++ % 200));
        ZUX_BeginFrame();
        DrawMenuBackground(false);
        benchmark::DoNotOptimize(menu.Update());
        ZUX_DrawLog();
        ZUX_EndFrame();
    }
    state.counters["budget_ms"] = 1000.0 / 45;
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
