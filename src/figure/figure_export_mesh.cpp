// One model's materials and mesh for the export: MS3D materials as glTF
// metal-roughness materials (a painted one in its paint), groups as
// primitives with shared corners merged.
#include "figure/figure_export_model.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// A value that is not finite becomes 0, +infinity included, so colours and the alpha cutoff stay
// in 0..1 whatever the model file holds.
float Unit(float v) { return std::isfinite(v) ? std::min(1.0f, std::max(0.0f, v)) : 0.0f; }

// Shininess is a Phong exponent (0..128); glTF wants a roughness. The
// exponent's usual match is alpha = sqrt(2 / (n + 2)), roughness = sqrt(alpha).
float RoughnessOf(const msMaterial& m) {
    const bool highlights = m.specular[0] > 0.0f || m.specular[1] > 0.0f || m.specular[2] > 0.0f;
    if (!highlights || !(m.shininess > 0.0f)) return 1.0f;
    // Shininess 30 gives alpha sqrt(2 / 32) = 0.25 and roughness 0.5; the cap at 128 keeps the
    // roughness from falling below about 0.35.
    const double alpha = std::sqrt(2.0 / (std::min(m.shininess, 128.0f) + 2.0));
    return static_cast<float>(std::sqrt(alpha));
}

// Returns the picture's index in the scene's images, or -1 for none. The source is asked every
// time; a picture already met under this context, even in another model, is not encoded or stored
// again.
int ImageOf(ExportContext& context, const PlacedModel& placed, int index) {
    RgbaImage picture;
    if (!context.textures || !context.textures(*placed.model, index, picture)) return -1;
    // The size is part of the key because a 2x8 and a 4x4 picture can hold the same bytes.
    const std::string key = std::to_string(picture.width) + "x" + std::to_string(picture.height) + ":" +
                            std::string(picture.pixels.begin(), picture.pixels.end());
    const auto found = context.imageByPixels.find(key);
    if (found != context.imageByPixels.end()) return found->second;
    GltfImage image;
    image.name = Ms3dFieldText(placed.model->model->materials[static_cast<size_t>(index)].texture);
    image.png = EncodePng(picture, true);
    if (image.png.empty()) return -1;  // a picture of no size: drawn untextured too
    context.scene.images.push_back(image);
    const int added = static_cast<int>(context.scene.images.size()) - 1;
    context.imageByPixels[key] = added;
    ++context.summary.textures;
    return added;
}

GltfMaterial FromMs3d(ExportContext& context, const PlacedModel& placed, int index) {
    const msModel& model = *placed.model->model;
    const msMaterial& m = model.materials[static_cast<size_t>(index)];
    GltfMaterial out;
    out.name = Ms3dFieldText(m.name);
    for (int c = 0; c < 3; ++c) {
        out.baseColour[c] = Unit(m.diffuse[c]);
        out.emissive[c] = Unit(m.emissive[c]);
        out.specular[c] = Unit(m.specular[c]);
    }
    // Opacity stands apart from the paint, which replaces only the first three components, so a
    // painted material keeps its own.
    out.baseColour[3] = Unit(m.transparency);
    // A painted material is the paint, its texture modulated by it as drawn.
    if (placed.paint >= 0 && IsPainted(placed.model->paintMaterials, index)) {
        // The shift runs 16, 8, 0 for red, green, blue: paint 0xFF8000 becomes 1.0, 0.502, 0.0.
        for (int c = 0; c < 3; ++c) out.baseColour[c] = static_cast<float>((placed.paint >> (16 - 8 * c)) & 0xFF) / 255.0f;
        out.name += " (painted)";
    }
    out.roughness = RoughnessOf(m);
    // A sphere-mapped texture is how the program shows polished metal.
    if (m.mode & 0x80) out.metallic = 1.0f;
    // As ApplyMaterial: blended below full opacity or with mode bit 0x40;
    // transparency mode 2 tests alpha against the model's reference instead.
    if (m.transparency < 1.0f || (m.mode & 0x40)) {
        out.alpha = model.transparencyMode == 2 ? GltfAlpha::Mask : GltfAlpha::Blend;
        out.alphaCutoff = Unit(model.alphaRef);
    }
    out.doubleSided = placed.showsBackFaces;
    out.image = ImageOf(context, placed, index);
    return out;
}

// ApplyMaterial's plain material for groups without one.
GltfMaterial Plain(const PlacedModel& placed) {
    GltfMaterial out;
    out.name = "plain";
    for (int c = 0; c < 3; ++c) out.baseColour[c] = 0.8f;
    out.doubleSided = placed.showsBackFaces;
    return out;
}

// Scales v to length 1 in place. When the length is tiny, infinite or NaN it returns false and
// leaves v untouched, and CornerNormal moves on to its next choice.
bool Normalise(double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 1e-12) || !std::isfinite(length)) return false;
    for (int a = 0; a < 3; ++a) v[a] /= length;
    return true;
}

// The normal matrix of `bake`: its inverse, transposed, applied to directions.
Matrix4 NormalMatrix(const Matrix4& bake) {
    Matrix4 inverse, out;
    // A bake without an inverse, such as one with a zero scale, serves as its own normal matrix.
    if (!Invert(bake, inverse)) return bake;
    // Where the bake doubles x, a normal's x has to be halved to stay at right angles to the
    // stretched surface. Lengths are not kept, so CornerNormal normalises after applying this
    // matrix.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out.at(r, c) = inverse.at(c, r);
    return out;
}

// glTF wants unit normals: a corner without a usable one gets its triangle's.
void CornerNormal(const msModel& model, const msTriangle& tri, int k, const Matrix4& normals,
                  float out[3]) {
    float skinned[3];
    // The normal is skinned by the model's current pose, as AddCorner does with the position, so
    // the pose must not change while a mesh is being built.
    model.SkinNormal(model.vertices[tri.vertexIndices[k]], tri.vertexNormals[k], skinned);
    double n[3] = {skinned[0], skinned[1], skinned[2]};
    double turned[3];
    TransformDirection(normals, n, turned);
    if (!Normalise(turned)) {
        float p[3][3];
        for (int i = 0; i < 3; ++i) model.SkinPosition(model.vertices[tri.vertexIndices[i]], p[i]);
        // The cross product of edges 0-1 and 0-2 follows the winding: corners (0,0,0), (1,0,0),
        // (0,1,0) give (0,0,1).
        const double e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const double e2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        const double face[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                e1[0] * e2[1] - e1[1] * e2[0]};
        TransformDirection(normals, face, turned);
        if (!Normalise(turned)) {
            // A triangle without area has no direction to offer, so +Y stands in to keep the
            // normal at unit length.
            turned[0] = turned[2] = 0.0;
            turned[1] = 1.0;
        }
    }
    for (int a = 0; a < 3; ++a) out[a] = static_cast<float>(turned[a]);
}

// Builds one primitive a group. The model, the bake matrix and the skin are only referred to and
// must outlive the builder; the normal matrix is worked out once for all groups.
class PrimitiveBuilder {
public:
    PrimitiveBuilder(const msModel& model, const Matrix4& bake, const std::vector<VertexSkin>* skin)
        : model_(model), bake_(bake), normals_(NormalMatrix(bake)), skin_(skin) {}

    GltfPrimitive Build(const msGroup& group, int material) {
        GltfPrimitive p;
        p.material = material;
        // From a corner's bytes to its index. It starts empty for each group because every
        // primitive has its own vertex arrays.
        std::unordered_map<std::string, uint32_t> corners;
        for (uint16_t ti : group.triangleIndices) {
            const msTriangle& tri = model_.triangles[ti];
            for (int k = 0; k < 3; ++k) {
                // Corners are shared by what the model stores for them.
                const uint16_t vi = tri.vertexIndices[k];
                const float st[2] = {tri.s[k], tri.t[k]};
                // The fields have fixed sizes, so the key needs no separators. Bytes are compared,
                // not values: 0.0 and -0.0 make two corners.
                std::string key(reinterpret_cast<const char*>(&vi), sizeof vi);
                key.append(reinterpret_cast<const char*>(tri.vertexNormals[k]), sizeof tri.vertexNormals[k]);
                key.append(reinterpret_cast<const char*>(st), sizeof st);
                // The number of corners so far is the index a new one will take, so it is read
                // before AddCorner runs; emplace leaves a known corner's index alone. A square of
                // two triangles with matching shared corners ends with 4 corners and 6 indices.
                const auto found = corners.emplace(key, static_cast<uint32_t>(p.positions.size() / 3));
                if (found.second) {
                    float normal[3];
                    CornerNormal(model_, tri, k, normals_, normal);
                    AddCorner(p, vi, normal, st);
                }
                p.indices.push_back(found.first->second);
            }
        }
        return p;
    }

private:
    // Appends one entry to each of the parallel arrays. A single index addresses them all, so they
    // have to grow together.
    void AddCorner(GltfPrimitive& p, uint16_t vi, const float normal[3], const float st[2]) {
        float position[3];
        model_.SkinPosition(model_.vertices[vi], position);
        const double drawn[3] = {position[0], position[1], position[2]};
        double baked[3];
        TransformPoint(bake_, drawn, baked);
        for (int a = 0; a < 3; ++a) {
            p.positions.push_back(static_cast<float>(baked[a]));
            p.normals.push_back(normal[a]);
        }
        p.texcoords.push_back(st[0]);
        p.texcoords.push_back(st[1]);
        if (!skin_) return;
        // Looked up by model vertex, so corners that differ only in normal or texture position get
        // the same joints and weights.
        const VertexSkin& s = (*skin_)[vi];
        p.joints.insert(p.joints.end(), s.joints, s.joints + 4);
        p.weights.insert(p.weights.end(), s.weights, s.weights + 4);
    }

    const msModel& model_;
    const Matrix4& bake_;
    const Matrix4 normals_;
    const std::vector<VertexSkin>* skin_;
};

}  // namespace

// The list is one longer than the model's materials, so a group's materialIndex looks up directly
// and back() serves groups without one. With 5 materials already in the scene, a model with 3
// gives 5, 6, 7 and then 8 or -1.
std::vector<int> AddModelMaterials(ExportContext& context, const PlacedModel& placed) {
    const msModel& model = *placed.model->model;
    std::vector<int> indices;
    for (size_t i = 0; i < model.materials.size(); ++i) {
        context.scene.materials.push_back(FromMs3d(context, placed, static_cast<int>(i)));
        indices.push_back(static_cast<int>(context.scene.materials.size()) - 1);
    }
    // This has to agree with AddModelMesh, which skips groups without triangles; that is why the
    // -1 below never reaches a primitive.
    const bool plainUsed = std::any_of(model.groups.begin(), model.groups.end(), [](const msGroup& g) {
        return g.materialIndex < 0 && !g.triangleIndices.empty();
    });
    if (plainUsed) {
        context.scene.materials.push_back(Plain(placed));
        indices.push_back(static_cast<int>(context.scene.materials.size()) - 1);
    } else {
        indices.push_back(-1);
    }
    context.summary.materials += static_cast<int>(model.materials.size()) + (plainUsed ? 1 : 0);
    return indices;
}

int AddModelMesh(ExportContext& context, const PlacedModel& placed,
                 const std::vector<int>& materials, const Matrix4& bake,
                 const std::vector<VertexSkin>* skin) {
    const msModel& model = *placed.model->model;
    GltfMesh mesh;
    mesh.name = placed.name ? *placed.name : std::string();
    PrimitiveBuilder builder(model, bake, skin);
    for (const msGroup& group : model.groups) {
        if (group.triangleIndices.empty()) continue;
        const int material = group.materialIndex < 0 ? materials.back() : materials[static_cast<size_t>(group.materialIndex)];
        mesh.primitives.push_back(builder.Build(group, material));
        const GltfPrimitive& p = mesh.primitives.back();
        context.summary.vertices += static_cast<int>(p.positions.size() / 3);
        context.summary.triangles += static_cast<int>(p.indices.size() / 3);
        ++context.summary.primitives;
    }
    // Nothing was added to the scene or the summary in this case, so both stay as they were.
    if (mesh.primitives.empty()) return -1;
    context.scene.meshes.push_back(mesh);
    ++context.summary.meshes;
    return static_cast<int>(context.scene.meshes.size()) - 1;
}
