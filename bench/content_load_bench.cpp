// Loading the shipped content 1, 10 and 50 times over, the way a large
// content set loads: time and memory per entry, and the editor's picker fill.
// Two shapes of content: the shipped catalogues naming their own files many
// times over (every file shared), and a content author's extras in which
// every entry has files of its own (models naming textures of their own,
// thumbnails), which is what the lookups of shared files and of folders see.
// A table at the end puts the sizes side by side with the ratio of the cost
// per entry at 50 times to the cost at 10 times.
#include <benchmark/benchmark.h>
#include "app/category_pickers.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "platform/user_files.h"
#include "ms3d/ms3d_writer.h"
#include "models/ms3d_model.h"
#include "support/gl_env.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <time.h>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A catalogue's entry sections: their name without the number ("hat") and
// each one's lines without the header.
struct Sections {
    std::string pattern;
    std::vector<std::string> bodies;
};

Sections SplitSections(const std::string& text) {
    Sections out;
    std::string current, line;
    std::istringstream in(text);
    bool inEntry = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            if (inEntry) out.bodies.push_back(current);
            current.clear();
            inEntry = line != "[info]";
            if (inEntry) out.pattern = line.substr(1, line.find_first_of("0123456789") - 1);
            continue;
        }
        if (inEntry) current += line + "\n";
    }
    if (inEntry) out.bodies.push_back(current);
    return out;
}

std::string CatalogueText(const Sections& sections, const std::vector<std::string>& bodies) {
    std::string out = "[info]\ncount = " + std::to_string(bodies.size()) + "\n\n";
    for (size_t n = 0; n < bodies.size(); ++n)
        out += "[" + sections.pattern + std::to_string(n) + "]\n" + bodies[n] + "\n";
    return out;
}

// The catalogue text with its entries written `times` times, numbered on.
std::string Repeated(const std::string& text, int times) {
    const Sections sections = SplitSections(text);
    std::vector<std::string> bodies;
    for (int t = 0; t < times; ++t) bodies.insert(bodies.end(), sections.bodies.begin(), sections.bodies.end());
    return CatalogueText(sections, bodies);
}

fs::path ShippedData() { return fs::path(GIMBLY_DIST_DIR) / "data"; }

// A content tree whose data/ links the shipped folders and images, with each
// catalogue as `catalogue` makes it from the shipped one.
template <class MakeCatalogue>
std::string ContentTree(MakeCatalogue&& catalogue) {
    const fs::path dir = MakeTempDir();
    fs::create_directories(dir / "data");
    for (const auto& entry : fs::directory_iterator(ShippedData())) {
        const fs::path name = entry.path().filename();
        if (entry.path().extension() == ".ini")
            std::ofstream(dir / "data" / name) << catalogue(entry.path());
        else
            fs::create_symlink(entry.path(), dir / "data" / name);
    }
    return dir.string();
}

bool Present(const fs::path& path) { return fs::exists(fs::symlink_status(path)); }

// A shipped model written again as the extras file `to`, its textures under
// names of their own (links to the shipped pictures); a model without
// textures is only linked.
void CopyModel(const fs::path& from, const fs::path& to, const std::string& prefix) {
    const std::string bytes = ReadText(from);
    msModel model;
    bool textured = false;
    if (model.ReadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        for (msMaterial& m : model.materials) {
            const std::string texture(m.texture, strnlen(m.texture, sizeof m.texture));
            const std::string own = prefix + texture;
            if (texture.empty() || own.size() >= sizeof m.texture) continue;
            if (!Present(to.parent_path() / own)) fs::create_symlink(from.parent_path() / texture, to.parent_path() / own);
            std::memset(m.texture, 0, sizeof m.texture);
            std::memcpy(m.texture, own.data(), own.size());
            textured = true;
        }
    }
    if (textured) WriteMs3dFile(to.string(), model);
    else fs::create_symlink(from, to);
}

// Copy number `copy` of a shipped file of a category folder, as "x<copy>_name"
// in the extras folder: models written again, anything else linked. Like
// most content authors' models they come without a far model. Returns the
// new name.
std::string OwnCopy(const std::string& folder, const std::string& name, int copy, const fs::path& extras) {
    const std::string prefix = "x" + std::to_string(copy) + "_";
    const fs::path from = ShippedData() / folder / name;
    const fs::path to = extras / folder / (prefix + name);
    if (Present(to) || !fs::exists(from)) return prefix + name;
    fs::create_directories(to.parent_path());
    if (from.extension() != ".ms3d") {
        fs::create_symlink(from, to);
        return prefix + name;
    }
    CopyModel(from, to, prefix);
    return prefix + name;
}

// An entry's lines with every file it names replaced by copy `copy`.
std::string OwnEntry(const std::string& body, const std::string& folder, int copy, const fs::path& extras) {
    static const char* const kFileKeys[] = {"model", "LeftModel", "RightModel", "thumb"};
    std::string out, line;
    std::istringstream in(body);
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, line.find_first_of(" =\t"));
        const size_t start = equals == std::string::npos ? equals : line.find_first_not_of(" \t", equals + 1);
        const bool names = start != std::string::npos &&
                           std::any_of(std::begin(kFileKeys), std::end(kFileKeys),
                                       [&](const char* k) { return key == k; });
        out += names ? key + " = " + OwnCopy(folder, line.substr(start), copy, extras) + "\n" : line + "\n";
    }
    return out;
}

enum class Shape { Repeated, Extras };

// The content `times` over, written once per shape and size. Repeated: the
// shipped catalogues naming their files `times` times. Extras: the shipped
// content as it is, and `times` - 1 copies of it in extras/ with files of
// their own.
const std::string& ContentFor(Shape shape, int times) {
    static std::map<std::pair<Shape, int>, std::string> trees;
    const auto key = std::make_pair(shape, times);
    auto found = trees.find(key);
    if (found != trees.end()) return found->second;
    if (shape == Shape::Repeated)
        return trees[key] = ContentTree([times](const fs::path& ini) { return Repeated(ReadText(ini), times); });
    const std::string dir = ContentTree([](const fs::path& ini) { return ReadText(ini); });
    const fs::path extras = fs::path(dir) / "extras";
    for (const auto& entry : fs::directory_iterator(ShippedData())) {
        if (entry.path().extension() != ".ini" || times < 2) continue;
        const std::string folder = entry.path().stem().string();  // hats.ini lists data/hats/
        const Sections sections = SplitSections(ReadText(entry.path()));
        std::vector<std::string> bodies;
        for (int copy = 1; copy < times; ++copy)
            for (const std::string& body : sections.bodies) bodies.push_back(OwnEntry(body, folder, copy, extras));
        std::ofstream(extras / entry.path().filename()) << CatalogueText(sections, bodies);
    }
    return trees[key] = dir;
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

// Processor time of the whole process (the GL driver's threads too).
double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

int TotalEntries() {
    int total = 0;
    for (int c = 0; c < kCategoryCount; ++c) total += gGame.CatalogueSize(static_cast<PartCategory>(c));
    return total;
}

// The cheapest load of each shape and size, per entry, for the closing table.
struct ScaleResult {
    int entries = 0;
    double msPerEntry = 0.0;
    double cpuMsPerEntry = 0.0;  // steadier than the clock on a busy machine
    double heapKbPerEntry = 0.0;
    double residentKbPerEntry = 0.0;
};
std::map<Shape, std::map<int, ScaleResult>> gResults;

void MeasureLoad(benchmark::State& state, Shape shape) {
    if (!EnsureToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const int times = static_cast<int>(state.range(0));
    const std::string& dir = ContentFor(shape, times);
    const auto cwd = fs::current_path();
    fs::current_path(dir);
    SetUserFilesRoot("");  // extras/ beside the settings, in the tree
    gGame.sound.available = false;
    long addedKb = 0, heapKb = 0;
    int entries = 0;
    double bestMs = 0.0, bestCpuMs = 0.0;
    for (auto _ : state) {
        const long before = ResidentKb();
        const long heapBefore = HeapKb();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuMs();
        if (!LoadAllCatalogues(gGame)) {
            state.SkipWithError(gGame.loadError.c_str());
            break;
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const double cpuMs = CpuMs() - cpuStart;
        state.PauseTiming();
        bestMs = bestMs == 0.0 ? ms : std::min(bestMs, ms);
        bestCpuMs = bestCpuMs == 0.0 ? cpuMs : std::min(bestCpuMs, cpuMs);
        // The first load shows what the content costs; later ones reuse freed memory.
        addedKb = std::max(addedKb, ResidentKb() - before);
        heapKb = std::max(heapKb, HeapKb() - heapBefore);
        entries = TotalEntries();
        UnloadAllCatalogues(gGame);
        state.ResumeTiming();
    }
    fs::current_path(cwd);
    if (entries == 0) return;
    const ScaleResult result{entries, bestMs / entries, bestCpuMs / entries, static_cast<double>(heapKb) / entries,
                             static_cast<double>(addedKb) / entries};
    gResults[shape][times] = result;
    state.counters["entries"] = entries;
    state.counters["ms_per_entry"] = result.msPerEntry;
    state.counters["cpu_ms_per_entry"] = result.cpuMsPerEntry;
    state.counters["added_MB"] = addedKb / 1024.0;
    state.counters["KB_per_entry"] = result.residentKbPerEntry;
    // What stays allocated while the catalogues are loaded (the resident
    // figure also holds what the load freed and the allocator kept).
    state.counters["heap_MB"] = heapKb / 1024.0;
    state.counters["heap_KB_per_entry"] = result.heapKbPerEntry;
    state.SetItemsProcessed(state.iterations() * entries);
}

// The cheapest of several loads is the one least disturbed by the rest of
// the machine; the big one takes seconds, so it gets fewer.
void BM_LoadShippedContent(benchmark::State& state) { MeasureLoad(state, Shape::Repeated); }
BENCHMARK(BM_LoadShippedContent)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_LoadShippedContent)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadOwnFilesInExtras(benchmark::State& state) { MeasureLoad(state, Shape::Extras); }
BENCHMARK(BM_LoadOwnFilesInExtras)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_LoadOwnFilesInExtras)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FillPickers(benchmark::State& state) {
    if (!EnsureToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const int times = static_cast<int>(state.range(0));
    const auto cwd = fs::current_path();
    fs::current_path(ContentFor(Shape::Repeated, times));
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
    state.SetItemsProcessed(state.iterations() * TotalEntries());
    UnloadAllCatalogues(gGame);
    fs::current_path(cwd);
}
BENCHMARK(BM_FillPickers)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

void PrintScaleTable() {
    const char* const names[] = {"shipped files named again", "own files in extras"};
    for (const auto& [shape, sizes] : gResults) {
        std::printf("\n%s\n  %5s %8s %10s %14s %15s %19s\n", names[static_cast<int>(shape)], "times", "entries",
                    "ms/entry", "cpu ms/entry", "heap KB/entry", "resident KB/entry");
        for (const auto& [times, r] : sizes)
            std::printf("  %4dx %8d %10.3f %14.3f %15.1f %19.1f\n", times, r.entries, r.msPerEntry, r.cpuMsPerEntry,
                        r.heapKbPerEntry, r.residentKbPerEntry);
        const auto ten = sizes.find(10), fifty = sizes.find(50);
        if (ten == sizes.end() || fifty == sizes.end()) continue;
        const ScaleResult& a = ten->second;
        const ScaleResult& b = fifty->second;
        std::printf("  per entry, 50x / 10x: time %.2f, cpu time %.2f, heap %.2f\n", b.msPerEntry / a.msPerEntry,
                    b.cpuMsPerEntry / a.cpuMsPerEntry, b.heapKbPerEntry / a.heapKbPerEntry);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintScaleTable();
    benchmark::Shutdown();
    return 0;
}
