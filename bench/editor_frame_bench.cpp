// One editor frame with eight figures (a body and all eight parts each) at
// 1024x768: the work before the frame wait, against the 22 ms frame budget.
#include <benchmark/benchmark.h>
#include "app/editor_session.h"
#include "app/settings.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <GL/gl.h>
#include <chrono>
#include <filesystem>

namespace {

constexpr double kBudgetMs = 1000.0 / 45.0;

void BM_EditorFrameEightFigures(benchmark::State& state) {
    if (!EnsureToolkit(1024, 768)) {
        state.SkipWithError("no display");
        return;
    }
    ScopedFakeInput input;
    input->Move(700, 500);  // over no widget
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(DistDir());  // the default content
    gGame.sound.available = false;
    if (!LoadAllCatalogues(gGame)) {
        std::filesystem::current_path(cwd);
        state.SkipWithError(gGame.loadError.c_str());
        return;
    }
    gGame.mode = ModeServer;
    gGame.roster.assign(8, PlayerInfo());
    gGame.localPlayerIndex = 0;
    EditorSession session;
    EnterEditor(gGame, session);
    for (size_t i = 0; i < gGame.roster.size(); ++i) {
        PlayerInfo& p = gGame.roster[i];
        p.id = static_cast<int>(i);
        p.name = "Player " + std::to_string(i);
        p.bodyIndex = static_cast<int>(i) % gGame.CatalogueSize(CategoryCharacter);
        for (int c = CategoryEyes; c <= CategoryHat; ++c)
            p.Part(static_cast<PartCategory>(c)) =
                static_cast<int>(i) % gGame.CatalogueSize(static_cast<PartCategory>(c));
    }
    session.currentCategory = CategoryEyes;

    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DrawEditorFrame(gGame, session);
        glFinish();  // software GL: count the rasterising, not only the calls
        const auto end = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        totalMs += ms;
        state.SetIterationTime(ms / 1000.0);
        ZUX_EndFrame();
    }
    const double meanMs = totalMs / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = meanMs;
    state.counters["budget_share_pct"] = 100.0 * meanMs / kBudgetMs;

    LeaveEditor(gGame, session);
    UnloadAllCatalogues(gGame);
    std::filesystem::current_path(cwd);
}
BENCHMARK(BM_EditorFrameEightFigures)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
