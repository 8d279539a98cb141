// Loading a 65,535-vertex, 65,535-triangle MS3D file from the page cache, next
// to just reading the same bytes into memory, to parsing them alone, and to
// reading them and copying them into arrays of the model's size (what no load
// can beat); the run ends with the ratios of loading and of that copy to
// reading (the goal for loading is at most 2). Each side starts from nothing
// every time, as a load in the program does: the read into a new buffer, the
// load into a new model (whose arrays are then freed again, as the buffer
// is). Every benchmark runs twice: warm, each turn right after the last (the
// reader's buffer and the file then stay in the processor's caches, the load's
// larger arrays push them out), and cold, the caches written over before each
// turn, as when a load in the program follows other work. They run in turns,
// many times over, and the ratios are taken of the medians, so that a busy
// machine shifts both sides alike.
#include "platform/file_path.h"
#include "ms3d/ms3d_writer.h"
#include "support/gl_env.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kTurns = 15;
enum Caches { Warm, Cold };

// The least disturbed of the turns, beside their median.
double Least(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

const std::string& BigModelPath() {
    static std::string path;
    if (!path.empty()) return path;
    msModel m;
    const int n = 65535;
    m.vertices.resize(n);
    for (int i = 0; i < n; ++i) {
        m.vertices[i].position[0] = float(i % 256);
        m.vertices[i].position[1] = float(i / 256);
        m.vertices[i].bone = -1;
    }
    m.triangles.resize(n);
    m.groups.resize(1);
    m.groups[0].materialIndex = 0;
    m.groups[0].triangleIndices.resize(n);
    for (int i = 0; i < n; ++i) {
        msTriangle& t = m.triangles[i];
        for (int k = 0; k < 3; ++k) {
            t.vertexIndices[k] = uint16_t((i + k) % n);
            t.vertexNormals[k][2] = 1.0f;
            t.s[k] = t.t[k] = 0.5f;
        }
        m.groups[0].triangleIndices[i] = uint16_t(i);
    }
    m.materials.resize(1);
    m.materials[0].transparency = 1.0f;
    path = MakeTempDir() + "/big.ms3d";
    WriteMs3dFile(path, m);
    return path;
}

// Before a cold turn: writes over more memory than the processor's caches
// hold (the file stays in the page cache).
void Prepare(benchmark::State& state) {
    if (state.range(0) != Cold) return;
    static std::vector<char> sweep(size_t(64) << 20);
    static char value = 0;
    state.PauseTiming();
    std::fill(sweep.begin(), sweep.end(), ++value);
    benchmark::DoNotOptimize(sweep.data());
    state.ResumeTiming();
}

// One size query and one read into a buffer of that size, through the path
// helper: the loader's own way to the bytes.
bool PlainRead(const std::string& path, std::string& bytes) {
    std::string error;
    return ReadWholeFileAtMost(path, kMs3dMaxFileBytes, bytes, error) == FileReadResult::Read;
}

// The file's bytes read once into a fresh buffer of their size, as the loader
// gets them: the allocation is part of the reading.
void BM_ReadBytes(benchmark::State& state) {
    const std::string& path = BigModelPath();
    size_t size = 0;
    for (auto _ : state) {
        Prepare(state);
        std::string bytes;
        if (!PlainRead(path, bytes)) state.SkipWithError("read failed");
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

// The read, and its records copied as they stand into new arrays as large as
// the model's vertices and triangles: the least a load has to move.
void BM_ReadAndCopy(benchmark::State& state) {
    const std::string& path = BigModelPath();
    for (auto _ : state) {
        Prepare(state);
        std::string bytes;
        if (!PlainRead(path, bytes)) state.SkipWithError("read failed");
        const size_t n = 65535;
        const char* vertices = bytes.data() + 16;
        const char* triangles = vertices + 15 * n + 2;
        std::vector<msVertex> v(n);
        std::vector<msTriangle> t(n);
        for (size_t i = 0; i < n; ++i) memcpy(static_cast<void*>(&v[i]), vertices + 15 * i, 15);
        for (size_t i = 0; i < n; ++i) memcpy(static_cast<void*>(&t[i]), triangles + 70 * i, 70);
        benchmark::DoNotOptimize(v.data());
        benchmark::DoNotOptimize(t.data());
    }
}

void BM_LoadModel(benchmark::State& state) {
    const std::string& path = BigModelPath();
    std::string bytes;
    PlainRead(path, bytes);
    for (auto _ : state) {
        Prepare(state);
        msModel m;
        if (!m.LoadFromFile(path.c_str())) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(m.triangles.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// The parse alone, from bytes already in memory, into a model used again.
void BM_ParseModel(benchmark::State& state) {
    std::string bytes;
    PlainRead(BigModelPath(), bytes);
    msModel m;
    for (auto _ : state) {
        Prepare(state);
        if (!m.ReadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(m.triangles.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void Turns(benchmark::internal::Benchmark* b) {
    b->ArgName("cold")->Arg(Warm)->Arg(Cold)->Iterations(100)->Repetitions(kTurns)->ComputeStatistics("min", Least);
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ReadBytes)->Apply(Turns);
BENCHMARK(BM_ReadAndCopy)->Apply(Turns);
BENCHMARK(BM_LoadModel)->Apply(Turns);
BENCHMARK(BM_ParseModel)->Apply(Turns);

// The console's report, keeping each benchmark's median times per iteration
// (wall clock and processor) for the ratios, by name and argument.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                medians[run.run_name.function_name + run.run_name.args] = {run.GetAdjustedRealTime(),
                                                                           run.GetAdjustedCPUTime()};
    }
    struct Times {
        double real = 0, cpu = 0;
    };
    std::map<std::string, Times> medians;
    void PrintRatio(const char* what, const std::string& to, const std::string& of) const {
        const auto a = medians.find(to), b = medians.find(of);
        if (a == medians.end() || b == medians.end() || b->second.real <= 0 || b->second.cpu <= 0) return;
        printf("%-36s %.2f, processor time %.2f\n", what, a->second.real / b->second.real,
               a->second.cpu / b->second.cpu);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The benchmarks take turns unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printf("\nMedians, to the raw read of the same turns:\n");
    reporter.PrintRatio("model load / raw read, warm:", "BM_LoadModelcold:0", "BM_ReadBytescold:0");
    reporter.PrintRatio("model load / raw read, cold:", "BM_LoadModelcold:1", "BM_ReadBytescold:1");
    reporter.PrintRatio("read and copy / raw read, warm:", "BM_ReadAndCopycold:0", "BM_ReadBytescold:0");
    reporter.PrintRatio("read and copy / raw read, cold:", "BM_ReadAndCopycold:1", "BM_ReadBytescold:1");
    return 0;
}
