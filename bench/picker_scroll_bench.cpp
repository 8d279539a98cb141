// The picker bar of a catalogue of 2,000 entries, each with a thumbnail of its
// own, at 1024x768, scrolled with the wheel a page a frame so that every frame
// shows thumbnails the frame before did not: one frame's work before its wait
// (the bar alone, the cleared screen not counted), and the intervals between frames of the paced loop (45 a
// second) while it scrolls through all 2,000.
#include <benchmark/benchmark.h>
#include "frame_timing.h"
#include "app/picker_bar.h"
#include "gui/zux_core.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <GL/gl.h>
#include <allegro.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

constexpr int kEntries = 2000;

// The pointer rests over the bar and the wheel is turned by the benchmark;
// clocks and sleeps are the real ones, so the frame wait paces as in the program.
class WheelOverTheBar : public FakeInput {
public:
    explicit WheelOverTheBar(InputSeam& real) : real_(real) {}
    int64_t monotonicMs() override { return real_.monotonicMs(); }
    int64_t epochMs() override { return real_.epochMs(); }
    void poll() override { real_.poll(); }
    void sleepUntilMs(int64_t monoMs) override { real_.sleepUntilMs(monoMs); }

private:
    InputSeam& real_;
};

// A thumbnail of its own for every entry: a colour by the index and a band
// whose place follows it, as distinct as catalogue pictures are.
TextureClass MakeThumbnail(int index) {
    BITMAP* bmp = create_bitmap(128, 96);
    clear_to_color(bmp, makecol(index * 37 % 256, index * 91 % 256, index * 53 % 256));
    rectfill(bmp, 0, index % 80, 127, index % 80 + 15, makecol(255, 255, 255));
    TextureClass thumbnail;
    thumbnail.CreateFromBitmap(bmp, false);  // as the catalogue loads them
    destroy_bitmap(bmp);
    return thumbnail;
}

class PickerScene {
public:
    explicit PickerScene(benchmark::State& state) {
        if (!EnsureToolkit(1024, 768)) {
            state.SkipWithError("no display");
            return;
        }
        ZUX_SetInput(&input);
        bar.Setup(SCREEN_H - 1, ZUX_TextHeight() + 48, 96);
        bar.SetBackground(makecol(40, 40, 60));
        for (int i = 0; i < kEntries; ++i) {
            thumbnails.push_back(MakeThumbnail(i));
            bar.Add(thumbnails.back(), "Entry " + std::to_string(i));
        }
        input.Move(bar.x + 40, bar.slotsTop + 30);
        ready = true;
    }
    ~PickerScene() {
        bar.Clear();
        for (TextureClass& t : thumbnails) t.Release();
        ZUX_SetInput(nullptr);
    }
    // Turns the wheel a page towards the user, or back to the top at the end.
    void TurnAPage() {
        if (bar.scroll >= bar.maxScroll)
            input.mz += bar.scroll;
        else
            input.mz -= bar.visibleCount;
    }
    // The bar's work in a frame, to the last pixel (the screen cleared before).
    double DrawMs() {
        ZUX_ClearScreen(makecol(161, 214, 255));
        ZUX_Enter2D();
        glFinish();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(bar.Run());
        ZUX_FlushQuads();
        glFinish();  // software GL: count the rasterising, not only the calls
        return MsBetween(start, Clock::now());
    }

    bool ready = false;
    WheelOverTheBar input{ZUX_Input()};
    PickerBar bar;
    std::vector<TextureClass> thumbnails;
};

void BM_PickerScrollFrame(benchmark::State& state) {
    PickerScene scene(state);
    if (!scene.ready) return;
    std::vector<double> frames;
    for (auto _ : state) {
        scene.TurnAPage();
        const double ms = scene.DrawMs();
        frames.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        ZUX_EndFrame();
    }
    state.counters["frame_ms"] = Quantile(frames, 0.5);
    state.counters["p99_ms"] = Quantile(frames, 0.99);
    state.counters["max_ms"] = Quantile(frames, 1.0);
    state.counters["rows_shown"] = scene.bar.visibleCount;
}
BENCHMARK(BM_PickerScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From the first entry to the last, a page a frame, as the user's frames run:
// draw, wait for the tick, flip.
void BM_PickerScrollThroughAll(benchmark::State& state) {
    PickerScene scene(state);
    if (!scene.ready) return;
    ZUX_SetFrameRate(45);
    std::vector<double> intervals;
    int frames = 0;
    for (auto _ : state) {
        scene.bar.scroll = 0;
        auto last = Clock::now();
        bool first = true;
        while (scene.bar.scroll < scene.bar.maxScroll) {
            scene.input.mz -= scene.bar.visibleCount;
            scene.DrawMs();
            ZUX_WaitFrame();
            const auto now = Clock::now();
            if (!first) intervals.push_back(MsBetween(last, now));
            first = false;
            last = now;
            ZUX_EndFrame();
            ++frames;
        }
    }
    double sum = 0;
    for (double ms : intervals) sum += ms;
    state.counters["frames"] = frames;
    state.counters["fps"] = 1000.0 * static_cast<double>(intervals.size()) / sum;
    state.counters["median_ms"] = Quantile(intervals, 0.5);
    state.counters["p99_ms"] = Quantile(intervals, 0.99);
    state.counters["max_ms"] = Quantile(intervals, 1.0);
    state.counters["budget_ms"] = 30.0;
}
BENCHMARK(BM_PickerScrollThroughAll)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
