// Welding a model's corners into indexed vertices and skinning them per pose.
// Corners are welded on their exact bits, so a welded vertex carries the very
// values every corner it stands for would have been drawn with.
#include "render/model_mesh.h"
#include <cstring>
#include <unordered_map>

namespace {

// Turns triangle corners into indices over shared vertices, then computes positions and normals
// for a pose. Build runs once and gives each group one range of indices; Skin can then run for
// each new pose, rewriting only positions and normals. Skin needs the model Build was given, since
// `source` holds that model's vertex numbers.
struct CornerKey {
    uint32_t vertex;
    uint32_t bits[5];  // normal x, y, z, s, t
    bool operator==(const CornerKey& o) const {
        return vertex == o.vertex && memcmp(bits, o.bits, sizeof bits) == 0;
    }
};

struct CornerHash {
    size_t operator()(const CornerKey& k) const {
        uint64_t h = k.vertex * 0x9E3779B97F4A7C15ull;
        for (uint32_t b : k.bits) h = (h ^ b) * 0x100000001B3ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// Comparing bits keeps 0.0 and -0.0 apart, and lets a NaN match an identical NaN, which == on
// floats would not.
uint32_t Bits(float f) {
    uint32_t u;
    memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

void ModelMesh::Build(const msModel& model) {
    *this = ModelMesh();
    size_t corners = 0;
    for (const msGroup& g : model.groups) corners += 3 * g.triangleIndices.size();
    indices.reserve(corners);
    std::unordered_map<CornerKey, uint32_t, CornerHash> welded;
    welded.reserve(corners);
    for (const msGroup& g : model.groups) {
        Range range;
        range.first = static_cast<uint32_t>(indices.size());
        range.materialIndex = g.materialIndex;
        for (uint16_t ti : g.triangleIndices) {
            const msTriangle& tri = model.triangles[ti];
            for (int k = 0; k < 3; ++k) {
                const float* n = tri.vertexNormals[k];
                const CornerKey key{tri.vertexIndices[k],
                                    {Bits(n[0]), Bits(n[1]), Bits(n[2]), Bits(tri.s[k]),
                                     Bits(tri.t[k])}};
                // Offers the number the next new vertex would get; a corner seen before keeps its
                // old one. Two triangles sharing an edge with equal normals and texture
                // coordinates give indices such as 0 1 2 2 1 3: six corners, four vertices.
                auto found = welded.emplace(key, static_cast<uint32_t>(source.size()));
                if (found.second) {
                    source.push_back(tri.vertexIndices[k]);
                    restNormals.insert(restNormals.end(), n, n + 3);
                    texCoords.push_back(tri.s[k]);
                    texCoords.push_back(tri.t[k]);
                }
                indices.push_back(found.first->second);
            }
        }
        range.count = static_cast<uint32_t>(indices.size()) - range.first;
        ranges.push_back(range);
    }
    positions.resize(3 * source.size());
    normals.resize(3 * source.size());
    built = true;
}

void ModelMesh::Skin(const msModel& model) {
    skinnedVertices.resize(3 * model.vertices.size());
    for (size_t v = 0; v < model.vertices.size(); ++v)
        model.SkinPosition(model.vertices[v], &skinnedVertices[3 * v]);
    // Each model vertex is skinned once above and its position copied to every welded vertex made
    // from it. Normals are skinned per welded vertex, because corners at one vertex may have
    // different ones.
    for (size_t w = 0; w < source.size(); ++w) {
        memcpy(&positions[3 * w], &skinnedVertices[3 * source[w]], 3 * sizeof(float));
        model.SkinNormal(model.vertices[source[w]], &restNormals[3 * w], &normals[3 * w]);
    }
}
