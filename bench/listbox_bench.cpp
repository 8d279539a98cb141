// Loading and word-wrapping text into a list box the size of the viewer's,
// and adding rows one at a time (each add lays the scroll bars out again).
#include "gui/zux.h"
#include "support/gl_env.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <fstream>
#include <string>

namespace {

// A readme-like text: paragraphs of prose lines, blank lines between them.
std::string ReadmeText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        if (i % 6 == 5) {
            text += "\n";
            continue;
        }
        text += "Line " + std::to_string(i) +
                " of the readme tells the player about the keys, the menus and the "
                "catalogue files. It goes on about hosting and joining a game on the "
                "local network, long enough to wrap at least once in the viewer.\n";
    }
    return text;
}

void BM_LoadTextFile(benchmark::State& state) {
    if (!EnsureToolkit(800, 600)) {
        state.SkipWithError("no display");
        return;
    }
    const std::string path = MakeTempDir() + "/readme.txt";
    std::ofstream(path) << ReadmeText(static_cast<int>(state.range(0)));
    const int th = ZUX_TextHeight();
    size_t rows = 0;
    for (auto _ : state) {
        ListBoxClass list;
        list.Setup(5, th + 48, SCREEN_W - 10, (SCREEN_H - th - 48) / (th + 1));
        if (!list.LoadFromTextFile(path.c_str())) state.SkipWithError("load failed");
        rows = list.items.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LoadTextFile)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_AddItems(benchmark::State& state) {
    if (!EnsureToolkit(800, 600)) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        ListBoxClass list;
        list.Setup(5, 60, 790, 30);
        for (int i = 0; i < state.range(0); ++i) list.AddItem("A row of the list with some words");
        benchmark::DoNotOptimize(list.items.data());
    }
}
BENCHMARK(BM_AddItems)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// What re-measuring every row on every added row would cost per add: one pass
// over all n rows (the list box keeps a running widest row instead).
void BM_MeasureAllRows(benchmark::State& state) {
    if (!EnsureToolkit(800, 600)) {
        state.SkipWithError("no display");
        return;
    }
    ListBoxClass list;
    list.Setup(5, 60, 790, 30);
    list.AddText(ReadmeText(static_cast<int>(state.range(0))).c_str());
    for (auto _ : state) {
        int widest = 0;
        for (const std::string& row : list.items)
            widest = std::max(widest, ZUX_TextWidth(ZUX_StandardFont(), row.c_str()));
        benchmark::DoNotOptimize(widest);
    }
    state.counters["rows"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_MeasureAllRows)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
