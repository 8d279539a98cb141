// Loading the shipped content repeated 1, 10 and 50 times over (every
// catalogue's entries copied that often), the way a large content set
// loads: time, resident memory added, and the editor's picker fill.
#include <benchmark/benchmark.h>
#include "app/category_pickers.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "support/gl_env.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The catalogue text with its entries written `times` times, numbered on.
std::string Repeated(const std::string& text, int times) {
    std::vector<std::string> sections;  // "[x3]\n..." bodies without their header
    std::string pattern, current, line;
    std::istringstream in(text);
    bool inEntry = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            if (inEntry) sections.push_back(current);
            current.clear();
            inEntry = line != "[info]";
            if (inEntry) pattern = line.substr(1, line.find_first_of("0123456789") - 1);
            continue;
        }
        if (inEntry) current += line + "\n";
    }
    if (inEntry) sections.push_back(current);
    std::string out = "[info]\ncount = " + std::to_string(sections.size() * times) + "\n\n";
    int n = 0;
    for (int t = 0; t < times; ++t)
        for (const std::string& body : sections) out += "[" + pattern + std::to_string(n++) + "]\n" + body + "\n";
    return out;
}

// A content tree whose data/ links the shipped folders and images and holds
// the repeated catalogues; written once per size.
const std::string& ContentFor(int times) {
    static std::map<int, std::string> trees;
    auto found = trees.find(times);
    if (found != trees.end()) return found->second;
    const fs::path shipped = fs::path(GIMBLY_DIST_DIR) / "data";
    const fs::path dir = MakeTempDir();
    fs::create_directories(dir / "data");
    for (const auto& entry : fs::directory_iterator(shipped)) {
        const fs::path name = entry.path().filename();
        if (entry.path().extension() == ".ini") {
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            std::ofstream(dir / "data" / name) << Repeated(text.str(), times);
        } else {
            fs::create_symlink(entry.path(), dir / "data" / name);
        }
    }
    return trees[times] = dir.string();
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes in use on the heap (freed memory the allocator keeps does not count).
long HeapKb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

int TotalEntries() {
    int total = 0;
    for (int c = 0; c < kCategoryCount; ++c) total += gGame.CatalogueSize(static_cast<PartCategory>(c));
    return total;
}

void BM_LoadShippedContent(benchmark::State& state) {
    if (!EnsureToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const int times = static_cast<int>(state.range(0));
    const std::string& dir = ContentFor(times);
    const auto cwd = fs::current_path();
    fs::current_path(dir);
    gGame.sound.available = false;
    long addedKb = 0, heapKb = 0;
    int entries = 0;
    for (auto _ : state) {
        const long before = ResidentKb();
        const long heapBefore = HeapKb();
        if (!LoadAllCatalogues(gGame)) {
            state.SkipWithError(gGame.loadError.c_str());
            break;
        }
        state.PauseTiming();
        // The first load shows what the content costs; later ones reuse freed memory.
        addedKb = std::max(addedKb, ResidentKb() - before);
        heapKb = std::max(heapKb, HeapKb() - heapBefore);
        entries = TotalEntries();
        UnloadAllCatalogues(gGame);
        state.ResumeTiming();
    }
    fs::current_path(cwd);
    state.counters["entries"] = entries;
    state.counters["added_MB"] = addedKb / 1024.0;
    state.counters["KB_per_entry"] = entries ? static_cast<double>(addedKb) / entries : 0.0;
    // What stays allocated while the catalogues are loaded (the resident
    // figure also holds what the load freed and the allocator kept).
    state.counters["heap_MB"] = heapKb / 1024.0;
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_LoadShippedContent)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FillPickers(benchmark::State& state) {
    if (!EnsureToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const int times = static_cast<int>(state.range(0));
    const auto cwd = fs::current_path();
    fs::current_path(ContentFor(times));
    gGame.sound.available = false;
    if (!LoadAllCatalogues(gGame)) {
        state.SkipWithError(gGame.loadError.c_str());
        fs::current_path(cwd);
        return;
    }
    CategoryPickers pickers;
    for (auto _ : state) {
        pickers.Fill(gGame);
        state.PauseTiming();
        pickers.Clear();
        state.ResumeTiming();
    }
    UnloadAllCatalogues(gGame);
    fs::current_path(cwd);
    state.SetItemsProcessed(state.iterations() * TotalEntries());
}
BENCHMARK(BM_FillPickers)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
