// Fuzzes posing and skinning: any file that parses is built into a skeleton,
// posed at ordinary and hostile frames and every vertex skinned, one by one
// and as the welded mesh the display lists are compiled from.
#include "models/model_mesh.h"
#include "models/ms3d_model.h"
#include <cmath>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    msModel model;
    if (!model.ReadFromMemory(data, size)) return 0;
    model.BuildSkeleton();
    ModelMesh mesh;
    mesh.Build(model);
    const float frames[] = {-1.0f, 0.0f, 0.5f, static_cast<float>(model.totalFrames) * 0.5f,
                            static_cast<float>(model.totalFrames), -0.0f,
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), 1e30f};
    const float up[3] = {0.0f, 1.0f, 0.0f};
    volatile float sink = 0.0f;
    for (float frame : frames) {
        model.PoseAtFrame(frame);
        mesh.Skin(model);
        if (!mesh.Positions().empty()) sink = sink + mesh.Positions()[0] + mesh.Normals().back();
        for (const msVertex& v : model.vertices) {
            float p[3], n[3];
            model.SkinPosition(v, p);
            model.SkinNormal(v, up, n);
            sink = sink + p[0] + n[1];
        }
        for (const msTriangle& t : model.triangles) {
            float n[3];
            model.SkinNormal(model.vertices[t.vertexIndices[0]], t.vertexNormals[0], n);
        }
    }
    return 0;
}
