// The pieces of an export that work on one model: its materials and mesh
// (figure_export_mesh.cpp) and an animated body's skeleton, skin and loop
// (figure_export_skin.cpp). Only the exporter uses these.
#pragma once
#include "figure/figure_export.h"
#include "figure/figure_gltf.h"
#include <map>
#include <vector>

struct ExportContext {
    GltfScene& scene;
    const TextureSource& textures;
    ExportSummary& summary;
    std::map<std::string, int> imageByPixels;  // size and pixels -> image
};

// A vertex's joints (indices into the skin's joint list) and weights.
struct VertexSkin {
    uint16_t joints[4] = {0, 0, 0, 0};
    float weights[4] = {1, 0, 0, 0};
};

// Adds the model's materials (and a plain one for groups without a material).
// Returns the glTF material of each of the model's materials, the plain one last.
std::vector<int> AddModelMaterials(ExportContext& context, const PlacedModel& placed);

// Adds the model's mesh, one primitive a group with triangles: positions and
// normals as the model's current pose skins them, then through `bake`;
// `skin` (one entry a model vertex) gives joints and weights. -1 when the
// model has no triangles.
int AddModelMesh(ExportContext& context, const PlacedModel& placed,
                 const std::vector<int>& materials, const Matrix4& bake,
                 const std::vector<VertexSkin>* skin);

// Poses a model at a frame (-1: its rest pose) for its lifetime, and back
// to the pose it had after.
class ModelPose {
public:
    ModelPose(msModel& model, int frame);
    ~ModelPose();
    ModelPose(const ModelPose&) = delete;
    ModelPose& operator=(const ModelPose&) = delete;

private:
    msModel& model_;
    float saved_;
};

// An animated body's joints as nodes, as they stand in the drawn frame.
struct BodySkeleton {
    std::vector<int> nodes;      // the node of each joint of the model
    std::vector<Matrix4> posed;  // each joint's global matrix in the drawn frame
    std::vector<VertexSkin> weights;
    // Each vertex where it is drawn in that frame, and the joint it moves with
    // most (-1: none), for finding the joint a part sits on.
    std::vector<Vector3> drawnPositions;
    std::vector<int> strongestJoint;
    int skin = -1;
};

// Adds the joints below `bodyNode`, the skin (its bind pose is `bind`, the
// space the mesh's rest positions are baked into) and the looping animation.
void AddSkeleton(ExportContext& context, const PlacedModel& body, int bodyNode,
                 const Matrix4& bind, BodySkeleton& out);

// The joint a point of the body's model space sits on: the strongest joint
// of the nearest vertex in the drawn frame; -1 when that vertex has none.
int JointUnder(const BodySkeleton& skeleton, const double point[3]);
