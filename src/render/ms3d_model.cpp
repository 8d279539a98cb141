// The MS3D revision 4 reader: the whole file is read once and parsed from
// memory; every count, length and index is checked before it is used.
#include "render/ms3d_model.h"
#include "gui/file_path.h"
#include "render/byte_reader.h"
#include "render/texture_cache.h"
#include <cmath>
#include <cstring>

namespace {

// Parses a model from memory into msModel's vectors, then takes textures for its materials. Parse
// reads the sections in file order, and later ones lean on earlier ones: triangles are checked
// against the vertices, groups against the triangles, and key times are scaled by the rate read
// just before the joints. The sections after the joints may be absent. A failed parse returns
// false up to ReadFromMemory, which empties the model, so callers get a whole model or an empty
// one.
constexpr size_t kVertexBytes = 15;
// Must equal what ReadTriangles takes per record: 2 flags, 6 indices, 36 normals, 12 s, 12 t, 1
// smoothing group and 1 group index make 70.
constexpr size_t kTriangleBytes = 70;
// A group without triangles: flags, name, triangle count and material, 36 bytes. Groups vary in
// length, so this only bounds the count from below.
constexpr size_t kGroupMinBytes = 1 + 32 + 2 + 1;
constexpr size_t kMaterialBytes = 361;
// A joint without keys takes 93 bytes; its keys are checked separately once their counts are
// known.
constexpr size_t kJointMinBytes = 1 + 32 + 32 + 12 + 12 + 2 + 2;
constexpr size_t kKeyBytes = 16;
constexpr size_t kCommentMinBytes = 8;

void ReadFloats(ByteReader& r, float* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = r.f32();
}

bool ReadVertices(ByteReader& r, msModel& m) {
    uint16_t count = r.u16();
    // The whole block is claimed before the resize, so a count larger than the file can back fails
    // without allocating. RecordView gets no length, so the loop must read exactly kVertexBytes a
    // vertex: 1 + 12 + 1 + 1.
    const uint8_t* block = r.records(count, kVertexBytes);
    if (!block) return false;
    m.vertices.resize(count);
    RecordView in(block);
    for (msVertex& v : m.vertices) {
        v.flags = in.u8();
        in.floats(v.position, 3);
        v.bone = in.i8();
        v.referenceCount = in.u8();
    }
    return true;
}

bool ReadTriangles(ByteReader& r, msModel& m) {
    uint16_t count = r.u16();
    const uint8_t* block = r.records(count, kTriangleBytes);
    if (!block) return false;
    m.triangles.resize(count);
    RecordView in(block);
    const size_t vertices = m.vertices.size();
    for (msTriangle& t : m.triangles) {
        t.flags = in.u16();
        for (uint16_t& i : t.vertexIndices) {
            i = in.u16();
            // Later code such as ModelMesh uses these indices unchecked. With 8 vertices, 7 passes
            // and 8 rejects the file.
            if (i >= vertices) return false;
        }
        in.floats(&t.vertexNormals[0][0], 9);
        in.floats(t.s, 3);
        in.floats(t.t, 3);
        t.smoothingGroup = in.u8();
        t.groupIndex = in.u8();
    }
    return true;
}

bool ReadGroups(ByteReader& r, msModel& m) {
    uint16_t count = r.u16();
    // Tested before the resize. Each group's own triangle list is checked again inside the loop,
    // as its length is only known there.
    if (!r.has(count, kGroupMinBytes)) return false;
    m.groups.resize(count);
    for (msGroup& g : m.groups) {
        g.flags = r.u8();
        r.bytes(g.name, sizeof g.name);
        uint16_t n = r.u16();
        const uint8_t* block = r.records(n, 2);
        if (!block) return false;
        g.triangleIndices.resize(n);
        RecordView in(block);
        for (uint16_t& i : g.triangleIndices) {
            i = in.u16();
            if (i >= m.triangles.size()) return false;
        }
        g.materialIndex = r.i8();
    }
    // The single reads in the loop go unchecked one by one; this result covers them.
    return r.ok();
}

// The groups come earlier in the file, so their material numbers can be checked only here, when
// the number of materials is known.
bool ReadMaterials(ByteReader& r, msModel& m) {
    uint16_t count = r.u16();
    const uint8_t* block = r.records(count, kMaterialBytes);
    if (!block) return false;
    m.materials.resize(count);
    RecordView in(block);
    for (msMaterial& mat : m.materials) {
        in.bytes(mat.name, sizeof mat.name);
        in.floats(mat.ambient, 4);
        in.floats(mat.diffuse, 4);
        in.floats(mat.specular, 4);
        in.floats(mat.emissive, 4);
        mat.shininess = in.f32();
        mat.transparency = in.f32();
        mat.mode = in.u8();
        in.bytes(mat.texture, sizeof mat.texture);
        in.bytes(mat.alphaMap, sizeof mat.alphaMap);
        // Transparency replaces the alpha read with each of the four colours.
        mat.ambient[3] = mat.diffuse[3] = mat.specular[3] = mat.emissive[3] = mat.transparency;
    }
    // A group naming a material that does not exist is drawn without one.
    for (msGroup& g : m.groups)
        if (g.materialIndex < -1 || g.materialIndex >= static_cast<int>(m.materials.size()))
            g.materialIndex = -1;
    return true;
}

bool ReadAnimation(ByteReader& r, msModel& m) {
    float rate = r.f32();
    // NaN and infinity would poison every key time; treat them like a rate below 1.
    m.animationRate = (rate >= 1.0f && std::isfinite(rate)) ? rate : 1.0f;
    m.currentTime = r.f32();
    m.totalFrames = r.i32();
    // Zero frames are accepted; a negative count or one above kMs3dMaxTotalFrames rejects the
    // file.
    return r.ok() && m.totalFrames >= 0 && m.totalFrames <= kMs3dMaxTotalFrames;
}

void ReadKeys(RecordView& in, std::vector<msKeyframe>& keys, uint16_t count, float rate) {
    keys.resize(count);
    for (msKeyframe& k : keys) {
        // Times are stored multiplied by the rate: a key at 0.5 with a rate of 24 lands at 12.
        // ReadAnimation must therefore run before the joints are read.
        k.time = in.f32() * rate;
        in.floats(k.value, 3);
    }
}

bool ReadJoints(ByteReader& r, msModel& m) {
    uint16_t count = r.u16();
    if (!r.has(count, kJointMinBytes)) return false;
    m.joints.resize(count);
    for (msJoint& j : m.joints) {
        j.flags = r.u8();
        r.bytes(j.name, sizeof j.name);
        r.bytes(j.parentName, sizeof j.parentName);
        ReadFloats(r, j.rotation, 3);
        ReadFloats(r, j.position, 3);
        uint16_t rotations = r.u16();
        uint16_t positions = r.u16();
        // Both key lists lie in one block, rotations first, and one RecordView runs through them,
        // so the two ReadKeys calls must keep this order. The sum can reach 131070, more than 16
        // bits hold.
        const uint8_t* block = r.records(uint64_t(rotations) + positions, kKeyBytes);
        if (!block) return false;
        RecordView in(block);
        ReadKeys(in, j.rotationKeys, rotations, m.animationRate);
        ReadKeys(in, j.positionKeys, positions, m.animationRate);
    }
    // Parents are given by name, so they are resolved once all the joints are in the list.
    m.ResolveParentIndices();
    // A primary bone that names no joint means no bone.
    for (msVertex& v : m.vertices)
        if (v.bone < -1 || v.bone >= static_cast<int>(m.joints.size())) v.bone = -1;
    return r.ok();
}

// One comment list: count, then (index, length, text); entries outside the
// sequence are read past and dropped.
template <typename T>
bool ReadCommentList(ByteReader& r, std::vector<T>& items) {
    int32_t count = r.i32();
    // The sign is tested before the cast, which would turn -1 into a huge count.
    if (count < 0 || !r.has(static_cast<uint64_t>(count), kCommentMinBytes)) return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t index = r.i32();
        int32_t length = r.i32();
        if (length < 0) return false;
        const uint8_t* text = r.take(static_cast<size_t>(length));
        if (!text) return false;
        // An index that appears twice keeps the later text, since assign replaces the earlier one.
        if (index >= 0 && index < static_cast<int64_t>(items.size()))
            items[index].comment.assign(reinterpret_cast<const char*>(text), length);
    }
    return true;
}

bool ReadComments(ByteReader& r, msModel& m) {
    // Any other number means the section has no content this reader knows; only these four bytes
    // are consumed.
    if (r.i32() != 1) return r.ok();
    if (!ReadCommentList(r, m.groups) || !ReadCommentList(r, m.materials) ||
        !ReadCommentList(r, m.joints))
        return false;
    int32_t present = r.i32();
    if (present == 1) {
        int32_t length = r.i32();
        if (length < 0) return false;
        const uint8_t* text = r.take(static_cast<size_t>(length));
        if (!text) return false;
        m.comment.assign(reinterpret_cast<const char*>(text), length);
    }
    return r.ok();
}

bool ReadVertexWeights(ByteReader& r, msModel& m) {
    int32_t subVersion = r.i32();
    if (subVersion != 1 && subVersion != 2) return r.ok();
    // A record is three bones and three weights, 6 bytes; subversion 2 adds a 4-byte value. The
    // section has no count of its own and holds one record per vertex.
    const uint8_t* block = r.records(m.vertices.size(), subVersion == 2 ? 10 : 6);
    if (!block) return false;
    RecordView in(block);
    const int joints = static_cast<int>(m.joints.size());
    for (msVertex& v : m.vertices) {
        for (int8_t& b : v.extraBones) {
            b = in.i8();
            // Possible here because the joints are already read. A bone outside the list becomes
            // -1, as for the primary bone.
            if (b < -1 || b >= joints) b = -1;
        }
        for (uint8_t& w : v.weights) w = in.u8();
        if (subVersion == 2) v.extra = in.u32();
    }
    return true;
}

bool ReadJointColours(ByteReader& r, msModel& m) {
    if (r.i32() != 1) return r.ok();
    const uint8_t* block = r.records(m.joints.size(), 12);
    if (!block) return false;
    RecordView in(block);
    for (msJoint& j : m.joints) in.floats(j.colour, 3);
    return true;
}

bool ReadModelExtras(ByteReader& r, msModel& m) {
    if (r.i32() != 1) return r.ok();
    m.jointSize = r.f32();
    m.transparencyMode = r.i32();
    m.alphaRef = r.f32();
    return r.ok();
}

bool Parse(ByteReader& r, msModel& m) {
    char id[10];
    r.bytes(id, sizeof id);
    if (!r.ok() || memcmp(id, "MS3D000000", 10) != 0) return false;
    if (r.i32() != 4) return false;
    if (!ReadVertices(r, m) || !ReadTriangles(r, m) || !ReadGroups(r, m) ||
        !ReadMaterials(r, m) || !ReadAnimation(r, m) || !ReadJoints(r, m))
        return false;
    bool (*const optional[])(ByteReader&, msModel&) = {ReadComments, ReadVertexWeights,
                                                      ReadJointColours, ReadModelExtras};
    // The file may end between optional sections, and the model is then complete. A section that
    // has begun and breaks off fails the whole file.
    for (auto section : optional) {
        if (r.atEnd()) break;
        if (!section(r, m)) return false;
    }
    return r.ok();
}

// Takes every named texture from the shared ones; one that cannot be loaded
// empties its name.
void LoadTextures(msModel& m, const std::string& modelPath) {
    for (msMaterial& mat : m.materials) {
        std::string name = Ms3dFieldText(mat.texture);
        if (name.empty()) continue;
        // The handle is held by the material until Reset releases it.
        mat.textureHandle = AcquireModelTexture(Ms3dTexturePath(modelPath, name));
        if (mat.textureHandle == 0) memset(mat.texture, 0, sizeof mat.texture);
    }
}

}  // namespace

std::string Ms3dFieldText(const char* field, size_t size) {
    // A field filled to its last byte has no closing zero, so the length is bounded by the field's
    // size.
    return std::string(field, strnlen(field, size));
}

// The texture is looked for beside the model: "a/b//hat.ms3d" with "x.bmp" gives "a/b/x.bmp", and
// a model path without a folder gives just "x.bmp". A result longer than kMs3dMaxTexturePath comes
// back empty.
std::string Ms3dTexturePath(const std::string& modelPath, const std::string& textureName) {
    if (textureName.empty()) return "";
    size_t cut = modelPath.find_last_of("\\/");
    std::string path;
    if (cut != std::string::npos) {
        path = modelPath.substr(0, cut);
        while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
        path += "/";
    }
    path += textureName;
    return path.size() <= kMs3dMaxTexturePath ? path : "";
}

msModel::~msModel() { Reset(); }

void msModel::Reset() {
    // Handles are released before materials.clear() loses them.
    for (msMaterial& mat : materials) ReleaseModelTexture(mat.textureHandle);
    vertices.clear();
    triangles.clear();
    groups.clear();
    materials.clear();
    joints.clear();
    comment.clear();
    // These values stand for whatever a file leaves out: one without the model extras keeps joint
    // size 1, mode 0 and alpha reference 0.5.
    animationRate = 24.0f;
    currentTime = 1.0f;
    totalFrames = 30;
    jointSize = 1.0f;
    transparencyMode = 0;
    alphaRef = 0.5f;
}

bool msModel::LoadFromFile(const char* path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    return LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path);
}

bool msModel::ReadFromMemory(const uint8_t* data, size_t size) {
    // Releases what an earlier load held. The second Reset, after a failure, drops the sections
    // read before the bad one.
    Reset();
    ByteReader reader(data, size);
    if (!Parse(reader, *this)) {
        Reset();
        return false;
    }
    return true;
}

bool msModel::LoadFromMemory(const uint8_t* data, size_t size, const char* path) {
    // Textures are made only once the whole file has proved sound.
    if (!ReadFromMemory(data, size)) return false;
    // A null path counts as empty, so textures are then looked for by their bare names.
    LoadTextures(*this, path ? path : "");
    return true;
}
