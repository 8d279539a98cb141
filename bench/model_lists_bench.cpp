// Display lists of an animated model: compiling them (30 frames, 2,000
// vertices, 20 joints, 3 influences per vertex), drawing one compiled frame
// (one list call) against posing, skinning and issuing the same frame, and the
// memory the lists of a 300-frame, 28-joint, 1,000-triangle model take.
#include "platform/file_path.h"
#include "ms3d/ms3d_writer.h"
#include "models/model_resource.h"
#include "support/gl_env.h"
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>

namespace {

// A strip of triangles over `vertices` vertices bound to three of `joints`
// chained joints each, every joint swinging over `frames` frames.
msModel* BuildModel(int vertices, int triangles, int joints, int frames) {
    msModel* m = new msModel();
    m->vertices.resize(vertices);
    for (int i = 0; i < vertices; ++i) {
        msVertex& v = m->vertices[i];
        v.position[0] = float(i % 50);
        v.position[1] = float(i / 50);
        v.bone = int8_t(i % joints);
        v.extraBones[0] = int8_t((i + 1) % joints);
        v.extraBones[1] = int8_t((i + 2) % joints);
        v.weights[0] = 50;
        v.weights[1] = 30;
        v.weights[2] = 20;
    }
    m->triangles.resize(triangles);
    m->groups.resize(1);
    for (int i = 0; i < triangles; ++i) {
        for (int k = 0; k < 3; ++k) {
            m->triangles[i].vertexIndices[k] = uint16_t((i + k) % vertices);
            m->triangles[i].vertexNormals[k][2] = 1.0f;
        }
        m->groups[0].triangleIndices.push_back(uint16_t(i));
    }
    for (int j = 0; j < joints; ++j) {
        msJoint joint;
        snprintf(joint.name, sizeof joint.name, "j%d", j);
        if (j > 0) snprintf(joint.parentName, sizeof joint.parentName, "j%d", j - 1);
        joint.position[1] = 1.0f;
        for (int f = 0; f <= frames; f += 5) {
            msKeyframe k;
            k.time = float(f);
            k.value[2] = 0.3f * sinf(f * 0.2f + j);
            joint.rotationKeys.push_back(k);
            k.value[0] = 0.1f * f;
            joint.positionKeys.push_back(k);
        }
        m->joints.push_back(joint);
    }
    m->totalFrames = frames;
    return m;
}

// A loaded resource around a model built in code (as LoadModel leaves it).
void Prepare(ModelResource& r, msModel* m) {
    r.model = m;
    r.ownsModel = true;
    r.animated = true;
    m->ResolveParentIndices();
    r.CentreModel();
    m->BuildSkeleton();
    r.BuildDisplayLists();
    r.loaded = true;
}

void BM_CompileLists(benchmark::State& state) {
    if (!EnsureToolkit()) return state.SkipWithError("no display");
    ModelResource r;
    Prepare(r, BuildModel(2000, 2000, 20, 30));
    for (auto _ : state) {
        r.BuildDisplayLists();
        glFinish();
    }
    state.counters["lists"] = r.ListCount();
    r.Free();
}
BENCHMARK(BM_CompileLists)->Unit(benchmark::kMillisecond);

// The cost of handing one frame to GL, geometry placed outside the view so
// that rasterising does not count: one DrawAt is one list call, against posing,
// skinning and issuing the whole frame again.
void OutsideTheView() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void BM_DrawCompiledFrame(benchmark::State& state) {
    if (!EnsureToolkit()) return state.SkipWithError("no display");
    ModelResource r;
    Prepare(r, BuildModel(2000, 2000, 20, 30));
    r.currentFrame = 7.5f;
    OutsideTheView();
    for (auto _ : state) r.DrawAt(0, 0, 500, 0, 32, 0);
    glFinish();
    r.Free();
}
BENCHMARK(BM_DrawCompiledFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawImmediateFrame(benchmark::State& state) {
    if (!EnsureToolkit()) return state.SkipWithError("no display");
    ModelResource r;
    Prepare(r, BuildModel(2000, 2000, 20, 30));
    OutsideTheView();
    glTranslatef(0, 0, 500);
    for (auto _ : state) {
        r.model->PoseAtFrame(7.0f);
        r.RenderGeometry();
    }
    glFinish();
    r.Free();
}
BENCHMARK(BM_DrawImmediateFrame)->Unit(benchmark::kMicrosecond);

long ResidentKb() {
    std::string statm;
    if (!ReadWholeFile("/proc/self/statm", statm)) return 0;
    long pages = 0, resident = 0;
    sscanf(statm.c_str(), "%ld %ld", &pages, &resident);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Resident memory grown by compiling the lists, and by compiling a second
// full copy of every pose as the second list of each pair would otherwise hold.
void BM_ListMemory(benchmark::State& state) {
    if (!EnsureToolkit()) return state.SkipWithError("no display");
    for (auto _ : state) {
        ModelResource r;
        msModel* m = BuildModel(1000, 1000, 28, 300);
        long before = ResidentKb();
        Prepare(r, m);
        glFinish();
        long shared = ResidentKb() - before;
        GLuint copies = glGenLists(300);
        for (int f = 0; f < 300; ++f) {
            glNewList(copies + f, GL_COMPILE);
            m->PoseAtFrame(float(f));
            r.RenderGeometry();
            glEndList();
        }
        glFinish();
        long duplicated = ResidentKb() - before;
        glDeleteLists(copies, 300);
        r.Free();
        state.counters["paired_lists_MB"] = shared / 1024.0;
        state.counters["full_copies_MB"] = duplicated / 1024.0;
        state.counters["vertex_data_per_pose_KB"] = 1000 * 3 * 8 * 4 / 1024.0;
    }
}
BENCHMARK(BM_ListMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
