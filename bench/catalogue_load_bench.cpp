// Start-up catalogue load as the catalogues grow: 10, 100 and 1000 copies of
// one entry in every part catalogue, thumbnails scaled once into the pickers.
#include <benchmark/benchmark.h>
#include "app/settings.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "support/fixture_catalogue.h"
#include "support/gl_env.h"
#include <filesystem>
#include <map>
#include <string>

namespace {

// One content tree per size, written once.
const std::string& ContentFor(int entries) {
    // The library may call a benchmark function several times per size while it settles the
    // iteration count, so the finished tree is kept. References into a std::map survive later
    // insertions, so the returned one stays valid.
    static std::map<int, std::string> trees;
    auto found = trees.find(entries);
    if (found != trees.end()) return found->second;
    const std::string dir = MakeTempDir();
    fixture::Catalogue content(dir);
    content.WriteImages();
    content.WriteSounds();
    content.WriteModels(8);  // 128 triangles per model
    content.WriteThumbnails();
    content.WriteCatalogue(0, 1);
    // Catalogue 0 keeps its single entry at every size; only 1 to 8 grow.
    for (int c = 1; c < 9; ++c) content.WriteCatalogue(c, entries);
    return trees[entries] = dir;
}

void BM_LoadAll(benchmark::State& state) {
    if (!EnsureToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const int entries = static_cast<int>(state.range(0));
    const std::string& dir = ContentFor(entries);
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    gGame.sound.available = false;
    for (auto _ : state) {
        if (!LoadAllCatalogues(gGame)) {
            state.SkipWithError(gGame.loadError.c_str());
            // Leaves the loop rather than returning, so the working directory is still restored
            // below.
            break;
        }
        // Unloading stays off the clock, and the next iteration starts with the catalogues
        // unloaded.
        state.PauseTiming();
        UnloadAllCatalogues(gGame);
        state.ResumeTiming();
    }
    std::filesystem::current_path(cwd);
    // Eight grown catalogues plus the single entry of catalogue 0: 81, 801 and 8001 for the three
    // sizes.
    const int64_t loaded = 8 * static_cast<int64_t>(entries) + 1;
    state.SetItemsProcessed(state.iterations() * loaded);
    state.SetComplexityN(loaded);
}
// The linear fit runs over total entries loaded, not the argument.
BENCHMARK(BM_LoadAll)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
