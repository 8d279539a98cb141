// Welding a model's corners into indexed vertices and skinning them per pose.
// Corners are welded on their exact bits, so a welded vertex carries the very
// values every corner it stands for would have been drawn with.
#include "models/model_mesh.h"
#include "models/triangle_strips.h"
#include <cstring>
#include <unordered_map>

namespace {

// What makes two corners the same welded vertex. Comparing bits rather than floats keeps 0.0 and
// -0.0 apart and lets a NaN match itself, so equality always agrees with the hash.
struct CornerKey {
    uint32_t vertex;
    uint32_t bits[5];  // normal x, y, z, s, t
    bool operator==(const CornerKey& o) const {
        return vertex == o.vertex && memcmp(bits, o.bits, sizeof bits) == 0;
    }
};

struct CornerHash {
    size_t operator()(const CornerKey& k) const {
        // The constant is 64 bits wide, so the product is too; the final shift folds the high bits
        // into the low ones, which survive where size_t is narrower.
        uint64_t h = k.vertex * 0x9E3779B97F4A7C15ull;
        for (uint32_t b : k.bits) h = (h ^ b) * 0x100000001B3ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// A group without a material of its own is drawn opaque.
bool Blended(const msModel& model, int materialIndex) {
    if (materialIndex < 0 || materialIndex >= static_cast<int>(model.materials.size())) return false;
    return model.materials[static_cast<size_t>(materialIndex)].Blended();
}

// Copying the bytes reads the float's bits without breaking the aliasing rules a pointer cast
// would.
uint32_t Bits(float f) {
    uint32_t u;
    memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

// Starts from an empty mesh, which also drops the influences Skin has stored for an earlier model.
// Vertices are numbered in the order their corners are first met.
void ModelMesh::Build(const msModel& model) {
    *this = ModelMesh();
    size_t cornerCount = 0;
    for (const msGroup& g : model.groups) cornerCount += 3 * g.triangleIndices.size();
    indices.reserve(cornerCount);
    std::unordered_map<CornerKey, uint32_t, CornerHash> welded;
    welded.reserve(cornerCount);
    std::vector<uint32_t> corners;
    for (const msGroup& g : model.groups) {
        Range range;
        range.materialIndex = g.materialIndex;
        corners.clear();
        for (uint16_t ti : g.triangleIndices) {
            const msTriangle& tri = model.triangles[ti];
            for (int k = 0; k < 3; ++k) {
                const float* n = tri.vertexNormals[k];
                const CornerKey key{tri.vertexIndices[k],
                                    {Bits(n[0]), Bits(n[1]), Bits(n[2]), Bits(tri.s[k]),
                                     Bits(tri.t[k])}};
                // The next free number is offered with each key, but emplace keeps it only if the
                // key is new. Triangles A B C and C B D thus give 0 1 2 and 2 1 3, and only D adds
                // a vertex in the second.
                auto found = welded.emplace(key, static_cast<uint32_t>(source.size()));
                if (found.second) {
                    source.push_back(tri.vertexIndices[k]);
                    restNormals.insert(restNormals.end(), n, n + 3);
                    texCoords.push_back(tri.s[k]);
                    texCoords.push_back(tri.t[k]);
                }
                corners.push_back(found.first->second);
            }
        }
        range.stripFirst = static_cast<uint32_t>(indices.size());
        // Blending depends on the order of drawing, so these corners go in untouched; stripCount
        // stays 0 and the whole group is drawn from first.
        if (Blended(model, g.materialIndex)) {
            range.first = static_cast<uint32_t>(indices.size());
            indices.insert(indices.end(), corners.begin(), corners.end());
        } else {
            // The strip is stored before the leftover triangles, so first must be taken only after
            // the strip has been appended.
            const StripSet set = MakeStrips(corners);
            indices.insert(indices.end(), set.strip.begin(), set.strip.end());
            range.stripCount = static_cast<uint32_t>(set.strip.size());
            range.first = static_cast<uint32_t>(indices.size());
            indices.insert(indices.end(), set.triangles.begin(), set.triangles.end());
        }
        range.count = static_cast<uint32_t>(indices.size()) - range.first;
        ranges.push_back(range);
    }
    // Skin writes into these arrays without resizing them, so Build has to come before it.
    positions.resize(3 * source.size());
    normals.resize(3 * source.size());
    built = true;
}

std::vector<uint32_t> ModelMesh::RangeTriangles(const Range& range) const {
    std::vector<uint32_t> out;
    const uint32_t* strip = indices.data() + range.stripFirst;
    // Written as k + 2 because the counts are unsigned: stripCount - 2 would wrap round for an
    // empty strip.
    for (uint32_t k = 0; k + 2 < range.stripCount; ++k) {
        // Every second triangle of a strip has its first two corners swapped to keep the winding.
        // Strip 0 1 2 3 gives 0 1 2 and then 2 1 3.
        const uint32_t a = strip[k % 2 ? k + 1 : k], b = strip[k % 2 ? k : k + 1], c = strip[k + 2];
        if (a != b && b != c && a != c) out.insert(out.end(), {a, b, c});
    }
    out.insert(out.end(), indices.begin() + range.first, indices.begin() + range.first + range.count);
    return out;
}

// Reads jointMoves, so Skin must have filled it for the pose. The factors are used as given and
// the result is not normalised. Since out is cleared before v is read, the two must not overlap.
void ModelMesh::Blend(const Influences& in, const float v[3], bool point, float out[3]) const {
    if (in.count == 0) {
        memcpy(out, v, 3 * sizeof(float));
        return;
    }
    out[0] = out[1] = out[2] = 0.0f;
    for (int k = 0; k < in.count; ++k) {
        const JointMove& move = jointMoves[static_cast<size_t>(in.joints[k])];
        for (int a = 0; a < 3; ++a) {
            float moved = move.m[a][0] * v[0] + move.m[a][1] * v[1] + move.m[a][2] * v[2];
            if (point) moved += move.m[a][3];
            out[a] += in.factors[k] * moved;
        }
    }
}

// Expects the model Build was given, as source holds that model's vertex numbers. Positions are
// worked out per model vertex and then copied to each welded vertex standing for it, while normals
// belong to the welded vertices.
void ModelMesh::Skin(const msModel& model) {
    const size_t vertexCount = model.vertices.size();
    skinnedVertices.resize(3 * vertexCount);
    // The rest pose (and a model without joints) draws the stored values.
    if (model.currentTime < 0.0f || model.joints.empty()) {
        for (size_t v = 0; v < vertexCount; ++v)
            memcpy(&skinnedVertices[3 * v], model.vertices[v].position, 3 * sizeof(float));
        for (size_t w = 0; w < source.size(); ++w) {
            memcpy(&positions[3 * w], &skinnedVertices[3 * source[w]], 3 * sizeof(float));
            memcpy(&normals[3 * w], &restNormals[3 * w], 3 * sizeof(float));
        }
        return;
    }
    // Influences do not depend on the pose, so they are looked up once and kept until the next
    // Build.
    if (influences.size() != vertexCount) {
        influences.resize(vertexCount);
        for (size_t v = 0; v < vertexCount; ++v)
            influences[v].count = model.SkinInfluences(model.vertices[v], influences[v].joints,
                                                        influences[v].factors);
    }
    // Each joint's move from the skeleton's rest to the pose, as one matrix:
    // the pose's transform after the inverse of the rest transform.
    jointMoves.resize(model.joints.size());
    for (size_t j = 0; j < model.joints.size(); ++j) {
        const msMatrix& rest = model.joints[j].globalSkeleton;
        const msMatrix& pose = model.joints[j].global;
        JointMove& move = jointMoves[j];
        // The rest rotation is inverted by transposing it, hence rest[c] with its row and column
        // exchanged; this holds only for a pure rotation without scale.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                move.m[r][c] = pose[r][0] * rest[c][0] + pose[r][1] * rest[c][1] + pose[r][2] * rest[c][2];
            // The translation takes the rest position, turned by the move, off the pose position.
            // Without rotation, a joint resting at x = 5 and posed at x = 7 moves by 2, so a
            // vertex at 6 lands on 8.
            move.m[r][3] = pose[r][3] - (move.m[r][0] * rest[0][3] + move.m[r][1] * rest[1][3] +
                                         move.m[r][2] * rest[2][3]);
        }
    }
    for (size_t v = 0; v < vertexCount; ++v)
        Blend(influences[v], model.vertices[v].position, true, &skinnedVertices[3 * v]);
    for (size_t w = 0; w < source.size(); ++w) {
        memcpy(&positions[3 * w], &skinnedVertices[3 * source[w]], 3 * sizeof(float));
        // A normal follows the joints of the model vertex its corner came from.
        Blend(influences[source[w]], &restNormals[3 * w], false, &normals[3 * w]);
    }
}
