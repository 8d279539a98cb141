// Compiling every pose of an animated body into display lists: a lathed body
// of about 2,000 vertices with 400 frames and one of about 840 with 300, both
// written by the MS3D writer and loaded as the program loads them. The time
// and the memory the lists take, next to the reference compile (each corner
// skinned and issued on its own) in the same run.
#include "ms3d/ms3d_writer.h"
#include "models/model_resource.h"
#include "support/gl_env.h"
#include "support/reference_lists.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <GL/gl.h>
#include <malloc.h>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Heap bytes in use (small blocks and mapped ones): what the lists hold.
double HeapMb() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// A body lathed about y: `rings` rings of `columns` vertices (the last column
// repeats the first with its own texture coordinate), smooth normals, four
// chained joints up the middle, each vertex bound to the joint of its height
// and blended with the next one; the joints sway over `frames` frames.
void BuildBody(msModel& m, int rings, int columns, int frames) {
    const float height = 120.0f;
    const int joints = 4;
    auto vertexAt = [&](int ring, int column) { return ring * columns + column; };
    for (int ring = 0; ring < rings; ++ring) {
        const float v = static_cast<float>(ring) / (rings - 1);
        const float radius = 20.0f + 12.0f * sinf(v * 3.14159f);
        for (int column = 0; column < columns; ++column) {
            const float a = 6.28318f * column / (columns - 1);
            msVertex vertex;
            vertex.position[0] = radius * cosf(a);
            vertex.position[1] = v * height;
            vertex.position[2] = radius * sinf(a);
            const int band = std::min(joints - 1, static_cast<int>(v * joints));
            vertex.bone = static_cast<int8_t>(band);
            vertex.extraBones[0] = static_cast<int8_t>(std::min(joints - 1, band + 1));
            vertex.extraBones[1] = vertex.extraBones[2] = -1;
            vertex.weights[0] = 60;
            vertex.weights[1] = 40;
            m.vertices.push_back(vertex);
        }
    }
    msGroup group;
    snprintf(group.name, sizeof group.name, "body");
    group.materialIndex = 0;
    for (int ring = 0; ring + 1 < rings; ++ring) {
        for (int column = 0; column + 1 < columns; ++column) {
            const int quad[4] = {vertexAt(ring, column), vertexAt(ring, column + 1),
                                 vertexAt(ring + 1, column + 1), vertexAt(ring + 1, column)};
            const int halves[2][3] = {{quad[0], quad[2], quad[1]}, {quad[0], quad[3], quad[2]}};
            for (const auto& tri : halves) {
                msTriangle t;
                for (int k = 0; k < 3; ++k) {
                    const msVertex& p = m.vertices[tri[k]];
                    const float r = std::hypot(p.position[0], p.position[2]);
                    t.vertexIndices[k] = static_cast<uint16_t>(tri[k]);
                    t.vertexNormals[k][0] = p.position[0] / r;
                    t.vertexNormals[k][2] = p.position[2] / r;
                    t.s[k] = static_cast<float>(tri[k] % columns) / (columns - 1);
                    t.t[k] = static_cast<float>(tri[k] / columns) / (rings - 1);
                }
                group.triangleIndices.push_back(static_cast<uint16_t>(m.triangles.size()));
                m.triangles.push_back(t);
            }
        }
    }
    m.groups.push_back(group);
    msMaterial material;
    snprintf(material.name, sizeof material.name, "skin");
    for (int i = 0; i < 3; ++i) material.ambient[i] = material.diffuse[i] = 0.8f;
    material.transparency = 1.0f;
    m.materials.push_back(material);
    for (int j = 0; j < joints; ++j) {
        msJoint joint;
        snprintf(joint.name, sizeof joint.name, "joint%d", j);
        if (j > 0) snprintf(joint.parentName, sizeof joint.parentName, "joint%d", j - 1);
        joint.position[1] = j == 0 ? 0.0f : height / joints;
        for (int f = 0; f <= frames; f += 8) {
            msKeyframe k;
            k.time = static_cast<float>(f);
            k.value[2] = 0.25f * sinf(0.15f * f + j);
            k.value[0] = 0.1f * cosf(0.1f * f);
            joint.rotationKeys.push_back(k);
            msKeyframe p;
            p.time = k.time;
            p.value[0] = j == 0 ? 3.0f * sinf(0.05f * f) : 0.0f;
            joint.positionKeys.push_back(p);
        }
        m.joints.push_back(joint);
    }
    m.totalFrames = frames;
    m.animationRate = 24.0f;
}

void BM_PoseCompile(benchmark::State& state) {
    if (!EnsureToolkit()) return state.SkipWithError("no display");
    const int rings = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    const int frames = static_cast<int>(state.range(2));
    const std::string path = MakeTempDir() + "/body.ms3d";
    {
        msModel body;
        BuildBody(body, rings, columns, frames);
        if (!WriteMs3dFile(path, body)) return state.SkipWithError("cannot write the model");
    }
    ModelResource r;
    if (!r.LoadModel(path.c_str())) return state.SkipWithError(r.error.c_str());

    double ownMs = 0, referenceMs = 0, ownMb = 0, referenceMb = 0;
    for (auto _ : state) {
        // The reference first: its lists are deleted before the program's own
        // are compiled again, so the two take turns in the same heap.
        double heap = HeapMb();
        auto start = Clock::now();
        const GLuint reference = CompileReferenceLists(r);
        glFinish();
        referenceMs += MsSince(start);
        referenceMb += HeapMb() - heap;
        glDeleteLists(reference, r.ListCount());

        glDeleteLists(r.listBase, r.ListCount());
        r.hasLists = false;
        heap = HeapMb();
        start = Clock::now();
        r.BuildDisplayLists();
        glFinish();
        const double ms = MsSince(start);
        ownMs += ms;
        ownMb += HeapMb() - heap;
        state.SetIterationTime(ms / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["vertices"] = static_cast<double>(r.model->vertices.size());
    state.counters["corners"] = 3.0 * r.model->triangles.size();
    state.counters["compile_ms"] = ownMs / n;
    state.counters["reference_ms"] = referenceMs / n;
    state.counters["speedup"] = referenceMs / ownMs;
    state.counters["lists_MB"] = ownMb / n;
    state.counters["reference_MB"] = referenceMb / n;
    r.Free();
}
BENCHMARK(BM_PoseCompile)
    ->ArgNames({"rings", "columns", "frames"})
    ->Args({40, 51, 400})
    ->Args({21, 40, 300})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
