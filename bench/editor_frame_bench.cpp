// The editor at 1024x768 with dressed figures (a body and all eight parts
// each): one frame's work before the wait with 1 and 8 figures (next to a
// frame that only clears the screen), and the main thread's CPU share while
// the editor idles with one figure at 45 frames per second, with how long a
// frame takes to show once its wait ends. Each is measured next to its
// baseline in the same run: the figures' reference lists (every corner issued
// on its own) and the busy frame wait. And the looks: eight figures each in
// looks of their own against the same eight as made, and the longest frame
// interval while the swatch changes every frame (holding ] does less).
#include <benchmark/benchmark.h>
#include "frame_timing.h"
#include "app/editor_session.h"
#include "app/look_panel.h"
#include "game/choosing.h"
#include "app/settings.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "support/fake_input.h"
#include "support/game_models.h"
#include "support/gl_env.h"
#include <GL/gl.h>
#include <alleggl.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The pointer rests over no widget; clocks and sleeps are the real ones.
class StillPointer : public FakeInput {
public:
    explicit StillPointer(InputSeam& real) : real(real) { Move(700, 500); }
    int64_t monotonicMs() override { return real.monotonicMs(); }
    int64_t epochMs() override { return real.epochMs(); }
    void poll() override { real.poll(); }
    void sleepUntilMs(int64_t monoMs) override { real.sleepUntilMs(monoMs); }

private:
    InputSeam& real;
};

// The default content loaded and the editor entered with `figures` dressed
// players, in single player or a served game, until destroyed.
class EditorScene {
public:
    EditorScene(benchmark::State& state, int figures, bool single) {
        if (!EnsureToolkit(1024, 768)) {
            state.SkipWithError("no display");
            return;
        }
        ZUX_SetInput(&input);
        cwd = std::filesystem::current_path();
        std::filesystem::current_path(DistDir());  // the default content
        gGame.sound.available = false;
        // The program's own settings for the figures (see main.cpp).
        allegro_gl_use_mipmapping(TRUE);
        glShadeModel(GL_SMOOTH);
        CatalogueOptions keep;
        keep.keepGeometry = true;  // the reference lists are compiled from it
        if (!LoadAllCatalogues(gGame, keep)) {
            state.SkipWithError(gGame.loadError.c_str());
            return;
        }
        gGame.mode = single ? ModeSingle : ModeServer;
        gGame.roster.assign(static_cast<size_t>(figures), PlayerInfo());
        gGame.localPlayerIndex = 0;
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
        // Every figure's own looks: a colour on every category, sizes and places.
        for (size_t i = 0; i < gGame.roster.size(); ++i) {
            for (int c = 0; c < kCategoryCount; ++c) {
                PartLook look;
                look.colour = SwatchColour((static_cast<int>(i) * 3 + c) % SwatchCount());
                look.size = c == CategoryCharacter ? 1.1f : 0.85f + 0.05f * static_cast<float>((i + c) % 7);
                look.raise = static_cast<float>(static_cast<int>(i + c) % 5 - 2);
                look.spacing = static_cast<float>(static_cast<int>(i) % 3 - 1);
                looks.push_back(ClampLook(c, look));
            }
        }
        reference = std::make_unique<ReferenceListSet>(gGame);
        ready = true;
    }
    ~EditorScene() {
        if (ready) {
            reference.reset();
            LeaveEditor(gGame, session);
            UnloadAllCatalogues(gGame);
        }
        if (!cwd.empty()) std::filesystem::current_path(cwd);
        ZUX_SetInput(nullptr);
    }
    // The frame's work before its wait, to the last pixel; cpuMs gets the
    // main thread's share (the software GL rasterises on threads of its own).
    double DrawMs(double& cpuMs) {
        const auto start = Clock::now();
        const double cpu0 = ThreadCpuMs();
        DrawEditorFrame(gGame, session);
        glFinish();  // software GL: count the rasterising, not only the calls
        cpuMs += ThreadCpuMs() - cpu0;
        return MsBetween(start, Clock::now());
    }

    // Puts every figure in its own looks, or back as made.
    void WearLooks(bool own) {
        for (size_t i = 0; i < gGame.roster.size(); ++i)
            for (int c = 0; c < kCategoryCount; ++c)
                gGame.roster[i].looks[c] = own ? looks[i * kCategoryCount + static_cast<size_t>(c)] : PartLook();
    }

    bool ready = false;
    EditorSession session;
    std::unique_ptr<ReferenceListSet> reference;
    std::vector<PartLook> looks;  // kCategoryCount a figure

private:
    StillPointer input{ZUX_Input()};
    std::filesystem::path cwd;
};

// The counters' names of a comparison: the own frame's and the baseline's
// time and main-thread CPU.
struct CompareNames {
    const char *ownMs, *baseMs, *ownCpu, *baseCpu;
};

// Draws the frame the baseline way and the own way every iteration, so the
// shared machine's moods hit both (use(own) sets the scene up for either);
// the iteration time is the own frame's; ratio is own / baseline.
void CompareFrames(benchmark::State& state, EditorScene& scene, const std::function<void(bool own)>& use,
                   const CompareNames& names) {
    double ownMs = 0, baseMs = 0, ownCpu = 0, baseCpu = 0;
    for (auto _ : state) {
        use(false);
        baseMs += scene.DrawMs(baseCpu);
        ZUX_EndFrame();
        use(true);
        const double ms = scene.DrawMs(ownCpu);
        ownMs += ms;
        state.SetIterationTime(ms / 1000.0);
        ZUX_EndFrame();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[names.ownMs] = ownMs / n;
    state.counters[names.baseMs] = baseMs / n;
    state.counters["ratio"] = ownMs / baseMs;
    state.counters[names.ownCpu] = ownCpu / n;
    state.counters[names.baseCpu] = baseCpu / n;
}

void BM_EditorFrame(benchmark::State& state) {
    EditorScene scene(state, static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!scene.ready) return;
    CompareFrames(state, scene, [&scene](bool own) { scene.reference->Use(!own); },
                  {"frame_ms", "reference_ms", "cpu_ms", "reference_cpu_ms"});
}
// One figure in single player (close up, as when editing alone), one and
// eight in a served game (the row view).
BENCHMARK(BM_EditorFrame)
    ->ArgNames({"figures", "single"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({8, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Eight figures in a served game, each in looks of its own (paint on every
// category, sizes and places), against the same figures as made, both ways
// every iteration: ratio is looks / as made.
void BM_EditorFrameLooks(benchmark::State& state) {
    EditorScene scene(state, 8, false);
    if (!scene.ready) return;
    CompareFrames(state, scene, [&scene](bool own) { scene.WearLooks(own); },
                  {"looks_ms", "as_made_ms", "looks_cpu_ms", "as_made_cpu_ms"});
}
BENCHMARK(BM_EditorFrameLooks)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The editor as it runs (draw, wait, flip) for 100 frames while the swatch of
// the current category changes every frame, as holding ] does ten times a
// second, next to 100 frames without a change: the longest frame interval of each.
void BM_SwatchEveryFrame(benchmark::State& state) {
    EditorScene scene(state, static_cast<int>(state.range(0)), state.range(0) == 1);
    if (!scene.ready) return;
    scene.WearLooks(true);
    ZUX_SetFrameRate(45);
    double changingMax = 0, stillMax = 0;
    for (auto _ : state) {
        for (bool changing : {false, true}) {
            auto last = Clock::now();
            for (int f = 0; f < 101; ++f) {
                if (changing) {
                    const PartLook now = gGame.LocalPlayer()->looks[scene.session.currentCategory];
                    PartLook next = now;
                    next.colour = StepSwatch(now.colour, 1);
                    LookPanel::Change(gGame, scene.session, scene.session.currentCategory, next, LookControl::Colour);
                }
                DrawEditorFrame(gGame, scene.session);
                ZUX_WaitFrame();
                const auto at = Clock::now();
                double& longest = changing ? changingMax : stillMax;
                if (f > 0) longest = std::max(longest, MsBetween(last, at));
                last = at;
                ZUX_EndFrame();
            }
        }
    }
    state.counters["max_interval_ms"] = changingMax;
    state.counters["still_max_interval_ms"] = stillMax;
}
BENCHMARK(BM_SwatchEveryFrame)->ArgNames({"figures"})->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

// What any frame costs here before it draws a thing: the 1024x768 screen
// and its depth cleared, to the last pixel. The editor frames above include it.
void BM_ClearedScreen(benchmark::State& state) {
    if (!EnsureToolkit(1024, 768)) {
        state.SkipWithError("no display");
        return;
    }
    double cpuMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpu0 = ThreadCpuMs();
        ZUX_ClearScreen(makecol(161, 214, 255));
        glFinish();
        cpuMs += ThreadCpuMs() - cpu0;
        state.SetIterationTime(MsBetween(start, Clock::now()) / 1000.0);
        ZUX_EndFrame();
    }
    state.counters["cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ClearedScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

struct IdleTally {
    double cpuMs = 0, wallMs = 0;
    std::vector<double> intervals;
    std::vector<double> flips;  // from the end of the wait to the frame shown
    double CpuPercent() const { return 100.0 * cpuMs / wallMs; }
    double FramesPerSecond() const {
        double sum = 0;
        for (double ms : intervals) sum += ms;
        return 1000.0 * intervals.size() / sum;
    }
    double Quantile(double q) const { return ::Quantile(intervals, q); }
};

// Frames as the editor runs them when nobody touches it: draw, wait, flip.
void IdleRound(EditorScene& scene, void (*wait)(), int frames, IdleTally& tally) {
    ZUX_SetFrameRate(45);
    auto last = Clock::now();
    const auto start = last;
    const double cpu0 = ThreadCpuMs();
    for (int f = 0; f < frames; ++f) {
        DrawEditorFrame(gGame, scene.session);
        wait();
        const auto now = Clock::now();
        if (f > 0) tally.intervals.push_back(MsBetween(last, now));
        last = now;
        ZUX_EndFrame();
        tally.flips.push_back(MsBetween(now, Clock::now()));
    }
    tally.cpuMs += ThreadCpuMs() - cpu0;
    tally.wallMs += MsBetween(start, Clock::now());
}

void BM_EditorIdleOneFigure(benchmark::State& state) {
    EditorScene scene(state, 1, true);
    if (!scene.ready) return;
    IdleTally before, now;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            scene.reference->Use(true);
            IdleRound(scene, BusyWaitFrame, 90, before);
            scene.reference->Use(false);
            IdleRound(scene, ZUX_WaitFrame, 90, now);
        }
    }
    state.counters["cpu_pct"] = now.CpuPercent();
    state.counters["before_cpu_pct"] = before.CpuPercent();
    state.counters["cpu_ratio"] = now.CpuPercent() / before.CpuPercent();
    state.counters["fps"] = now.FramesPerSecond();
    state.counters["before_fps"] = before.FramesPerSecond();
    state.counters["median_ms"] = now.Quantile(0.5);
    state.counters["before_median_ms"] = before.Quantile(0.5);
    state.counters["p99_ms"] = now.Quantile(0.99);
    state.counters["before_p99_ms"] = before.Quantile(0.99);
    state.counters["flip_median_ms"] = ::Quantile(now.flips, 0.5);
    state.counters["before_flip_median_ms"] = ::Quantile(before.flips, 0.5);
    state.counters["flip_p99_ms"] = ::Quantile(now.flips, 0.99);
    state.counters["before_flip_p99_ms"] = ::Quantile(before.flips, 0.99);
}
BENCHMARK(BM_EditorIdleOneFigure)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
