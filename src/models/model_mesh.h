// ModelMesh: a model's triangle corners welded into shared vertices (one per
// model vertex, normal and texture coordinate), skinned once per vertex for a
// pose and kept as indexed arrays, one index range per group. An opaque
// group's triangles are laid out in strips (its draw order does not show); a
// blended group keeps its triangles in the file's order.
#pragma once
#include "models/ms3d_model.h"
#include <cstdint>
#include <vector>

class ModelMesh {
public:
    struct Range {
        uint32_t first = 0;  // into indices: the triangles in no strip
        uint32_t count = 0;
        int materialIndex = -1;
        uint32_t stripFirst = 0;  // into indices: the corners of the group's strip
        uint32_t stripCount = 0;
    };

    // Welds the corners of every group in group order; empty until then.
    void Build(const msModel& model);
    bool Built() const { return built; }
    // Fills positions and normals for the model's current pose: every model
    // vertex's position is skinned once, every welded vertex's normal once,
    // through one matrix per joint for the pose.
    void Skin(const msModel& model);

    size_t VertexCount() const { return source.size(); }
    const std::vector<Range>& Ranges() const { return ranges; }
    const std::vector<uint32_t>& Indices() const { return indices; }
    // Every triangle a range draws, three corners each, as GL draws them:
    // the strip's triangles (without the joins, which draw nothing), then the others.
    std::vector<uint32_t> RangeTriangles(const Range& range) const;
    const std::vector<float>& Positions() const { return positions; }  // 3 per vertex
    const std::vector<float>& Normals() const { return normals; }      // 3 per vertex
    const std::vector<float>& TexCoords() const { return texCoords; }  // 2 per vertex

private:
    bool built = false;
    std::vector<Range> ranges;
    std::vector<uint32_t> indices;
    std::vector<uint16_t> source;       // the model vertex of each welded vertex
    std::vector<float> restNormals;     // the corner normal each welded vertex stands for
    std::vector<float> texCoords;
    struct Influences {
        int count = 0;  // 0: drawn where it rests
        int joints[4] = {};
        float factors[4] = {};
    };
    struct JointMove {
        float m[3][4];
    };
    // v carried by the vertex's joints, blended by their factors: a point is
    // turned and moved, a normal only turned.
    void Blend(const Influences& in, const float v[3], bool point, float out[3]) const;
    std::vector<Influences> influences;  // per model vertex, found at the first posed skin
    std::vector<JointMove> jointMoves;  // per joint, for the pose being skinned
    std::vector<float> skinnedVertices;  // per model vertex, for the pose being skinned
    std::vector<float> positions;
    std::vector<float> normals;
};
