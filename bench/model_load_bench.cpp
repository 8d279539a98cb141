// Loading a 65,535-vertex, 65,535-triangle MS3D file from the page cache, next
// to just reading the same bytes into memory and to parsing them alone; the
// run ends with the ratio of loading to reading (the goal is at most 2).
#include "platform/file_path.h"
#include "ms3d/ms3d_writer.h"
#include "support/gl_env.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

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
        std::string bytes;
        if (!PlainRead(path, bytes)) state.SkipWithError("read failed");
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

void BM_LoadModel(benchmark::State& state) {
    const std::string& path = BigModelPath();
    std::string bytes;
    PlainRead(path, bytes);
    msModel m;
    for (auto _ : state) {
        if (!m.LoadFromFile(path.c_str())) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(m.triangles.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond);

// The parse alone, from bytes already in memory.
void BM_ParseModel(benchmark::State& state) {
    std::string bytes;
    PlainRead(BigModelPath(), bytes);
    msModel m;
    for (auto _ : state) {
        if (!m.ReadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(m.triangles.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ParseModel)->Unit(benchmark::kMillisecond);

// The console's report, keeping each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto read = reporter.seconds.find("BM_ReadBytes");
    const auto load = reporter.seconds.find("BM_LoadModel");
    if (read != reporter.seconds.end() && load != reporter.seconds.end() && read->second > 0)
        printf("model load / raw read: %.2f\n", load->second / read->second);
    return 0;
}
