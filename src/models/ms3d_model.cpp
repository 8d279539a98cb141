// The MS3D revision 4 reader: the whole file is read once and parsed from
// memory; every count, length and index is checked before it is used.
#include "models/ms3d_model.h"
#include "platform/file_path.h"
#include "platform/image_bitmap.h"
#include "platform/byte_reader.h"
#include "models/texture_cache.h"
#include <allegro.h>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr size_t kVertexBytes = 15;
constexpr size_t kTriangleBytes = 70;
constexpr size_t kGroupMinBytes = 1 + 32 + 2 + 1;
constexpr size_t kMaterialBytes = 361;
constexpr size_t kJointMinBytes = 1 + 32 + 32 + 12 + 12 + 2 + 2;
constexpr size_t kKeyBytes = 16;
constexpr size_t kCommentMinBytes = 8;

void ReadFloats(ByteReader& r, float* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = r.f32();
}

bool ReadVertices(ByteReader& r, msModel& m) {
    uint16_t count = r.u16();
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
    return r.ok();
}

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
    return r.ok() && m.totalFrames >= 0 && m.totalFrames <= kMs3dMaxTotalFrames;
}

void ReadKeys(RecordView& in, std::vector<msKeyframe>& keys, uint16_t count, float rate) {
    keys.resize(count);
    for (msKeyframe& k : keys) {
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
        const uint8_t* block = r.records(uint64_t(rotations) + positions, kKeyBytes);
        if (!block) return false;
        RecordView in(block);
        ReadKeys(in, j.rotationKeys, rotations, m.animationRate);
        ReadKeys(in, j.positionKeys, positions, m.animationRate);
    }
    m.ResolveParentIndices();
    // A primary bone that names no joint means no bone.
    for (msVertex& v : m.vertices)
        if (v.bone < -1 || v.bone >= static_cast<int>(m.joints.size())) v.bone = -1;
    return r.ok();
}

// How an optional trailing section ended. The file may stop inside one (other
// tools pad or cut their files): that section is ignored and the model keeps
// what came before it. A count or length that needs more bytes than the whole
// file has is taken as corrupt, not as a cut, and fails the model as before.
enum class Tail { Read, CutShort, Corrupt };

// Reads a length-prefixed text; its bytes are those of the file.
Tail ReadText(ByteReader& r, size_t fileSize, const uint8_t*& text, int32_t& length) {
    length = r.i32();
    if (!r.ok()) return Tail::CutShort;
    if (length < 0 || static_cast<uint64_t>(length) > fileSize) return Tail::Corrupt;
    text = r.take(static_cast<size_t>(length));
    return text ? Tail::Read : Tail::CutShort;
}

// Comments are gathered first and given to the model only once the whole
// section has been read.
using CommentTexts = std::vector<std::pair<std::string*, std::string>>;

// One comment list: count, then (index, length, text); entries outside the
// sequence are read past and dropped.
template <typename T>
Tail ReadCommentList(ByteReader& r, size_t fileSize, std::vector<T>& items, CommentTexts& out) {
    const int32_t count = r.i32();
    if (!r.ok()) return Tail::CutShort;
    if (count < 0 || static_cast<uint64_t>(count) * kCommentMinBytes > fileSize) return Tail::Corrupt;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = r.i32();
        const uint8_t* text = nullptr;
        int32_t length = 0;
        const Tail t = ReadText(r, fileSize, text, length);
        if (t != Tail::Read) return t;
        if (index >= 0 && index < static_cast<int64_t>(items.size()))
            out.emplace_back(&items[index].comment,
                             std::string(reinterpret_cast<const char*>(text), length));
    }
    return Tail::Read;
}

Tail ReadComments(ByteReader& r, size_t fileSize, msModel& m) {
    const int32_t subVersion = r.i32();
    if (!r.ok()) return Tail::CutShort;
    if (subVersion != 1) return Tail::Read;
    CommentTexts texts;
    Tail t = ReadCommentList(r, fileSize, m.groups, texts);
    if (t == Tail::Read) t = ReadCommentList(r, fileSize, m.materials, texts);
    if (t == Tail::Read) t = ReadCommentList(r, fileSize, m.joints, texts);
    if (t != Tail::Read) return t;
    const int32_t present = r.i32();
    if (!r.ok()) return Tail::CutShort;
    if (present == 1) {
        const uint8_t* text = nullptr;
        int32_t length = 0;
        t = ReadText(r, fileSize, text, length);
        if (t != Tail::Read) return t;
        texts.emplace_back(&m.comment, std::string(reinterpret_cast<const char*>(text), length));
    }
    for (auto& [target, text] : texts) *target = std::move(text);
    return Tail::Read;
}

Tail ReadVertexWeights(ByteReader& r, size_t, msModel& m) {
    const int32_t subVersion = r.i32();
    if (!r.ok()) return Tail::CutShort;
    if (subVersion != 1 && subVersion != 2) return Tail::Read;
    // The record count is the model's own, so a missing block is a cut.
    const uint8_t* block = r.records(m.vertices.size(), subVersion == 2 ? 10 : 6);
    if (!block) return Tail::CutShort;
    RecordView in(block);
    const int joints = static_cast<int>(m.joints.size());
    for (msVertex& v : m.vertices) {
        for (int8_t& b : v.extraBones) {
            b = in.i8();
            if (b < -1 || b >= joints) b = -1;
        }
        for (uint8_t& w : v.weights) w = in.u8();
        if (subVersion == 2) v.extra = in.u32();
    }
    return Tail::Read;
}

Tail ReadJointColours(ByteReader& r, size_t, msModel& m) {
    const int32_t subVersion = r.i32();
    if (!r.ok()) return Tail::CutShort;
    if (subVersion != 1) return Tail::Read;
    const uint8_t* block = r.records(m.joints.size(), 12);
    if (!block) return Tail::CutShort;
    RecordView in(block);
    for (msJoint& j : m.joints) in.floats(j.colour, 3);
    return Tail::Read;
}

Tail ReadModelExtras(ByteReader& r, size_t, msModel& m) {
    const int32_t subVersion = r.i32();
    if (!r.ok()) return Tail::CutShort;
    if (subVersion != 1) return Tail::Read;
    const uint8_t* block = r.take(12);
    if (!block) return Tail::CutShort;
    RecordView in(block);
    m.jointSize = in.f32();
    m.transparencyMode = in.i32();
    m.alphaRef = in.f32();
    return Tail::Read;
}

bool Parse(ByteReader& r, msModel& m) {
    char id[10];
    r.bytes(id, sizeof id);
    if (!r.ok() || memcmp(id, "MS3D000000", 10) != 0) return false;
    if (r.i32() != 4) return false;
    if (!ReadVertices(r, m) || !ReadTriangles(r, m) || !ReadGroups(r, m) ||
        !ReadMaterials(r, m) || !ReadAnimation(r, m) || !ReadJoints(r, m))
        return false;
    const size_t fileSize = r.position() + r.remaining();
    Tail (*const optional[])(ByteReader&, size_t, msModel&) = {
        ReadComments, ReadVertexWeights, ReadJointColours, ReadModelExtras};
    for (auto section : optional) {
        if (r.atEnd()) break;
        const Tail t = section(r, fileSize, m);
        if (t == Tail::Corrupt) return false;
        if (t == Tail::CutShort) {
            m.optionalCutShort = true;
            break;
        }
    }
    return true;
}

// Takes every named texture from the shared ones; one that cannot be loaded
// empties its name.
void LoadTextures(msModel& m, const std::string& modelPath) {
    for (msMaterial& mat : m.materials) {
        std::string name = Ms3dFieldText(mat.texture);
        if (name.empty()) continue;
        mat.textureHandle = AcquireModelTexture(Ms3dTexturePath(modelPath, name));
        if (mat.textureHandle == 0) memset(mat.texture, 0, sizeof mat.texture);
    }
}

}  // namespace

std::string Ms3dFieldText(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

std::string Ms3dTexturePath(const std::string& modelPath, const std::string& textureName) {
    std::string refused;
    if (textureName.empty() || !TextureNameStaysInFolder(textureName, refused)) return "";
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

BITMAP* Ms3dLoadTextureBitmap(const std::string& modelPath, const std::string& textureName) {
    const std::string path = Ms3dTexturePath(modelPath, textureName);
    if (path.empty()) return nullptr;
    std::string reason;
    return LoadImageBitmap(path, reason);
}

msModel::~msModel() { Reset(); }

void msModel::Reset() {
    for (msMaterial& mat : materials) ReleaseModelTexture(mat.textureHandle);
    vertices.clear();
    triangles.clear();
    groups.clear();
    materials.clear();
    joints.clear();
    comment.clear();
    animationRate = 24.0f;
    currentTime = 1.0f;
    totalFrames = 30;
    jointSize = 1.0f;
    transparencyMode = 0;
    alphaRef = 0.5f;
    optionalCutShort = false;
}

bool msModel::LoadFromFile(const char* path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    return LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path);
}

bool msModel::ReadFromMemory(const uint8_t* data, size_t size) {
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
    LoadTextures(*this, path ? path : "");
    return true;
}
