// Loading a 65,535-vertex, 65,535-triangle MS3D file from the page cache, next
// to just reading the same bytes into memory.
#include "platform/file_path.h"
#include "ms3d/ms3d_writer.h"
#include "support/gl_env.h"
#include <benchmark/benchmark.h>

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

void BM_ReadBytes(benchmark::State& state) {
    const std::string& path = BigModelPath();
    size_t size = 0;
    // A fresh buffer each time, as the loader has: the reading includes its allocation.
    for (auto _ : state) {
        std::string bytes;
        ReadWholeFile(path, bytes);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

void BM_LoadModel(benchmark::State& state) {
    const std::string& path = BigModelPath();
    std::string bytes;
    ReadWholeFile(path, bytes);
    msModel m;
    for (auto _ : state) {
        if (!m.LoadFromFile(path.c_str())) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(m.triangles.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
