// The MS3D revision 4 reader: the whole file is read once and parsed from
// memory; every count, length and index is checked before it is used, and a
// file that is refused says why.
#include "models/ms3d_model.h"
#include "platform/file_path.h"
#include "platform/image_bitmap.h"
#include "platform/byte_reader.h"
#include "models/texture_cache.h"
#include <allegro.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace {

constexpr size_t kVertexBytes = 15;
constexpr size_t kTriangleBytes = 70;
constexpr size_t kGroupMinBytes = 1 + 32 + 2 + 1;
constexpr size_t kMaterialBytes = 361;
constexpr size_t kJointMinBytes = 1 + 32 + 32 + 12 + 12 + 2 + 2;
constexpr size_t kKeyBytes = 16;
constexpr size_t kCommentMinBytes = 8;
// GL refuses a specular exponent outside this range (and keeps the last one).
constexpr float kMaxShininess = 128.0f;

const char* const kNotFinite = " that is not a finite number";

bool Fail(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

bool EndsInside(std::string& why, const char* section) {
    return Fail(why, std::string("the file ends inside the ") + section);
}

bool AllFinite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// The file's numbers are little-endian, and its floats IEEE 754 singles; on a
// machine whose own are the same, a field of several is copied as it stands.
constexpr bool kNativeLayout = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// The bits of four numbers, in one vector register where the machine has them.
typedef uint32_t FourBits __attribute__((vector_size(16)));

// Whether any of the floats stored in the file at the places given is NaN or
// infinite: an exponent of all ones is the only one that carries into the top
// bit when one is added to it. Checked in the file's bytes, four at a time and
// without a branch, the numbers cost little beside copying them.
class FiniteCheck {
public:
    void Add(const uint8_t* p, int n) {
        int i = 0;
        if (kNativeLayout) {
            for (; i + 4 <= n; i += 4) {
                FourBits bits;
                memcpy(&bits, p + 4 * i, sizeof bits);
                four_ |= (bits & 0x7f800000u) + 0x00800000u;
            }
        }
        for (; i < n; ++i) one_ |= (RecordView(p + 4 * i).u32() & 0x7f800000u) + 0x00800000u;
    }
    bool Failed() const { return ((four_[0] | four_[1] | four_[2] | four_[3] | one_) & 0x80000000u) != 0; }

private:
    FourBits four_ = {0, 0, 0, 0};
    uint32_t one_ = 0;
};

std::string JointName(const msModel& m, size_t index) {
    return "joint " + std::to_string(index) + " (\"" + Ms3dFieldText(m.joints[index].name) + "\")";
}

void ReadFloats(ByteReader& r, float* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = r.f32();
}

void CopyFloats(RecordView& in, float* out, int n) {
    if (kNativeLayout)
        in.bytes(out, static_cast<size_t>(n) * sizeof(float));
    else
        in.floats(out, n);
}

void CopyU16s(RecordView& in, uint16_t* out, int n) {
    if (kNativeLayout)
        in.bytes(out, static_cast<size_t>(n) * sizeof(uint16_t));
    else
        for (int i = 0; i < n; ++i) out[i] = in.u16();
}

// A bone index is a signed byte: moved up by one and taken unsigned, -1 (no
// bone) is 0, the joints are 1 .. joints, and indices below -1 lie above 128.
inline uint8_t BoneUp(int8_t bone) { return static_cast<uint8_t>(bone + 1); }
// The largest moved-up bone that names a joint or none.
inline unsigned BonesUpTo(size_t joints) { return static_cast<unsigned>(std::min<size_t>(joints, 128)); }

// What the required sections leave for the later ones to check.
struct Pending {
    uint8_t bonesUpTo = 0;  // the largest moved-up primary bone of any vertex
};

// Each record is decoded into a new last element as it is appended, so the
// sequence is written once, a record at a time, not first filled with
// defaults. The checks look at the file's bytes, or at values still at hand.
bool ReadVertices(ByteReader& r, msModel& m, Pending& pending, std::string& why) {
    const uint16_t count = r.u16();
    const uint8_t* block = r.records(count, kVertexBytes);
    if (!block) return EndsInside(why, "vertices");
    m.vertices.reserve(count);
    FiniteCheck numbers;
    for (const uint8_t* record = block; record != block + count * kVertexBytes; record += kVertexBytes) {
        RecordView in(record);
        numbers.Add(record + 1, 3);
        msVertex& v = m.vertices.emplace_back();
        v.flags = in.u8();
        CopyFloats(in, v.position, 3);
        const int8_t bone = in.i8();
        v.bone = bone;
        pending.bonesUpTo = std::max(pending.bonesUpTo, BoneUp(bone));
        v.referenceCount = in.u8();
    }
    for (size_t i = 0; numbers.Failed() && i < m.vertices.size(); ++i)
        if (!AllFinite(m.vertices[i].position, 3))
            return Fail(why, "vertex " + std::to_string(i) + " has a position" + kNotFinite);
    return true;
}

bool ReadTriangles(ByteReader& r, msModel& m, std::string& why) {
    const uint16_t count = r.u16();
    const uint8_t* block = r.records(count, kTriangleBytes);
    if (!block) return EndsInside(why, "triangles");
    m.triangles.reserve(count);
    const size_t vertices = m.vertices.size();
    FiniteCheck numbers;
    uint32_t badCorner = 0;
    for (const uint8_t* record = block; record != block + count * kTriangleBytes; record += kTriangleBytes) {
        RecordView in(record);
        numbers.Add(record + 8, 15);  // normals, s and t
        msTriangle& t = m.triangles.emplace_back();
        t.flags = in.u16();
        const uint16_t a = in.u16(), b = in.u16(), c = in.u16();
        t.vertexIndices[0] = a;
        t.vertexIndices[1] = b;
        t.vertexIndices[2] = c;
        badCorner |= static_cast<uint32_t>((a >= vertices) | (b >= vertices) | (c >= vertices));
        CopyFloats(in, &t.vertexNormals[0][0], 9);
        CopyFloats(in, t.s, 3);
        CopyFloats(in, t.t, 3);
        t.smoothingGroup = in.u8();
        t.groupIndex = in.u8();
    }
    const bool bad = badCorner || numbers.Failed();
    for (size_t n = 0; bad && n < m.triangles.size(); ++n) {
        const msTriangle& t = m.triangles[n];
        const std::string triangle = "triangle " + std::to_string(n);
        for (uint16_t i : t.vertexIndices)
            if (i >= vertices)
                return Fail(why, triangle + " names vertex " + std::to_string(i) + ", which does not exist");
        if (!AllFinite(&t.vertexNormals[0][0], 9)) return Fail(why, triangle + " has a normal" + kNotFinite);
        if (!AllFinite(t.s, 3) || !AllFinite(t.t, 3))
            return Fail(why, triangle + " has a texture coordinate" + kNotFinite);
    }
    return true;
}

bool ReadGroups(ByteReader& r, msModel& m, std::string& why) {
    const uint16_t count = r.u16();
    if (!r.has(count, kGroupMinBytes)) return EndsInside(why, "groups");
    m.groups.resize(count);
    for (size_t n = 0; n < m.groups.size(); ++n) {
        msGroup& g = m.groups[n];
        g.flags = r.u8();
        r.bytes(g.name, sizeof g.name);
        const uint16_t triangles = r.u16();
        const uint8_t* block = r.records(triangles, 2);
        if (!block) return EndsInside(why, "groups");
        RecordView in(block);
        g.triangleIndices.resize(triangles);
        CopyU16s(in, g.triangleIndices.data(), triangles);
        const size_t known = m.triangles.size();
        uint32_t bad = 0;
        for (uint16_t i : g.triangleIndices) bad |= static_cast<uint32_t>(i >= known);
        for (size_t k = 0; bad && k < g.triangleIndices.size(); ++k)
            if (const uint16_t i = g.triangleIndices[k]; i >= known)
                return Fail(why, "group " + std::to_string(n) + " names triangle " + std::to_string(i) +
                                     ", which does not exist");
        g.materialIndex = r.i8();
    }
    return r.ok() || EndsInside(why, "groups");
}

// Colours and numbers that only shade a material are made usable rather
// than refused: a colour part that is not a number is 0, a transparency
// that is not one is opaque, the shininess lies in what GL takes.
void MakeUsable(msMaterial& mat) {
    for (float* colour : {mat.ambient, mat.diffuse, mat.specular, mat.emissive})
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(colour[c])) colour[c] = 0.0f;
    if (!std::isfinite(mat.transparency)) mat.transparency = 1.0f;
    mat.shininess = std::isnan(mat.shininess) ? 0.0f : std::min(std::max(mat.shininess, 0.0f), kMaxShininess);
}

bool ReadMaterials(ByteReader& r, msModel& m, std::string& why) {
    const uint16_t count = r.u16();
    const uint8_t* block = r.records(count, kMaterialBytes);
    if (!block) return EndsInside(why, "materials");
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
        MakeUsable(mat);
        mat.ambient[3] = mat.diffuse[3] = mat.specular[3] = mat.emissive[3] = mat.transparency;
    }
    // A group naming a material that does not exist is drawn without one.
    for (msGroup& g : m.groups)
        if (g.materialIndex < -1 || g.materialIndex >= static_cast<int>(m.materials.size()))
            g.materialIndex = -1;
    return true;
}

bool ReadAnimation(ByteReader& r, msModel& m, std::string& why) {
    const float rate = r.f32();
    // NaN and infinity would poison every key time; treat them like a rate below 1.
    m.animationRate = (rate >= 1.0f && std::isfinite(rate)) ? rate : 1.0f;
    const float time = r.f32();
    m.currentTime = std::isfinite(time) ? time : 1.0f;
    m.totalFrames = r.i32();
    if (!r.ok()) return EndsInside(why, "animation settings");
    if (m.totalFrames < 0 || m.totalFrames > kMs3dMaxTotalFrames)
        return Fail(why, "its " + std::to_string(m.totalFrames) + " total frames are not between 0 and " +
                             std::to_string(kMs3dMaxTotalFrames));
    return true;
}

// Key times are stored in seconds and kept in frames; a time the rate takes
// beyond the float range is no more finite than one stored so. False when a
// key is not finite.
bool ReadKeys(RecordView& in, std::vector<msKeyframe>& keys, uint16_t count, float rate) {
    keys.resize(count);
    bool finite = true;
    for (msKeyframe& k : keys) {
        k.time = in.f32() * rate;
        in.floats(k.value, 3);
        finite = finite && std::isfinite(k.time) && AllFinite(k.value, 3);
    }
    return finite;
}

bool ReadJoints(ByteReader& r, msModel& m, const Pending& pending, std::string& why) {
    const uint16_t count = r.u16();
    if (!r.has(count, kJointMinBytes)) return EndsInside(why, "joints");
    m.joints.resize(count);
    for (size_t n = 0; n < m.joints.size(); ++n) {
        msJoint& j = m.joints[n];
        j.flags = r.u8();
        r.bytes(j.name, sizeof j.name);
        r.bytes(j.parentName, sizeof j.parentName);
        ReadFloats(r, j.rotation, 3);
        ReadFloats(r, j.position, 3);
        const uint16_t rotations = r.u16();
        const uint16_t positions = r.u16();
        const uint8_t* block = r.records(uint64_t(rotations) + positions, kKeyBytes);
        if (!block) return EndsInside(why, "joints");
        if (!AllFinite(j.rotation, 3)) return Fail(why, JointName(m, n) + " has a rest rotation" + kNotFinite);
        if (!AllFinite(j.position, 3)) return Fail(why, JointName(m, n) + " has a rest position" + kNotFinite);
        RecordView in(block);
        if (!ReadKeys(in, j.rotationKeys, rotations, m.animationRate))
            return Fail(why, JointName(m, n) + " has a rotation key" + kNotFinite);
        if (!ReadKeys(in, j.positionKeys, positions, m.animationRate))
            return Fail(why, JointName(m, n) + " has a position key" + kNotFinite);
    }
    m.ResolveParentIndices();
    // A primary bone that names no joint means no bone.
    const unsigned upTo = BonesUpTo(m.joints.size());
    if (pending.bonesUpTo > upTo)
        for (msVertex& v : m.vertices)
            if (BoneUp(v.bone) > upTo) v.bone = -1;
    return true;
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
    // A bone that names no joint is none.
    const unsigned upTo = BonesUpTo(m.joints.size());
    auto bone = [upTo](int8_t b) { return BoneUp(b) <= upTo ? b : int8_t(-1); };
    const bool extra = subVersion == 2;
    for (msVertex& v : m.vertices) {
        int8_t bones[3];
        in.bytes(bones, sizeof bones);
        v.extraBones[0] = bone(bones[0]);
        v.extraBones[1] = bone(bones[1]);
        v.extraBones[2] = bone(bones[2]);
        in.bytes(v.weights, sizeof v.weights);
        if (extra) v.extra = in.u32();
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

bool Parse(ByteReader& r, msModel& m, std::string& why) {
    char id[10];
    r.bytes(id, sizeof id);
    if (!r.ok() || memcmp(id, "MS3D000000", 10) != 0) return Fail(why, "not an MS3D file");
    const int32_t version = r.i32();
    if (!r.ok()) return EndsInside(why, "header");
    if (version != 4) return Fail(why, "MS3D version " + std::to_string(version) + "; only version 4 is read");
    Pending pending;
    if (!ReadVertices(r, m, pending, why) || !ReadTriangles(r, m, why) || !ReadGroups(r, m, why) ||
        !ReadMaterials(r, m, why) || !ReadAnimation(r, m, why) || !ReadJoints(r, m, pending, why))
        return false;
    const size_t fileSize = r.position() + r.remaining();
    struct Section {
        Tail (*read)(ByteReader&, size_t, msModel&);
        const char* name;
    };
    const Section optional[] = {{ReadComments, "comments"},
                                {ReadVertexWeights, "vertex weights"},
                                {ReadJointColours, "joint colours"},
                                {ReadModelExtras, "model extras"}};
    for (const Section& section : optional) {
        if (r.atEnd()) break;
        const Tail t = section.read(r, fileSize, m);
        if (t == Tail::Corrupt)
            return Fail(why, std::string("the ") + section.name + " hold a count or length larger than the file");
        if (t == Tail::CutShort) {
            m.optionalCutShort = true;
            break;
        }
    }
    // Values that only shade the model are made usable (see MakeUsable).
    if (!std::isfinite(m.alphaRef)) m.alphaRef = 0.5f;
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

// The joints' names, looked up as the file gives them.
int msModel::JointIndexByName(const char* name) const {
    for (size_t i = 0; i < joints.size(); ++i)
        if (strncmp(joints[i].name, name, sizeof joints[i].name) == 0 &&
            strnlen(name, sizeof joints[i].name + 1) <= sizeof joints[i].name)
            return static_cast<int>(i);
    return -1;
}

void msModel::ResolveParentIndices() {
    // By name through a map: a file may hold tens of thousands of joints.
    std::unordered_map<std::string, int> firstByName;
    for (size_t i = 0; i < joints.size(); ++i)
        firstByName.emplace(Ms3dFieldText(joints[i].name), static_cast<int>(i));
    for (size_t i = 0; i < joints.size(); ++i) {
        auto found = firstByName.find(Ms3dFieldText(joints[i].parentName));
        int parent = found == firstByName.end() ? -1 : found->second;
        joints[i].parentIndex = parent < static_cast<int>(i) ? parent : -1;
    }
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
    error.clear();
}

namespace {

// The file's bytes; false when it cannot be read, the model left as it was
// but for its error (empty when there is no such file: the caller's message
// names the path, which says enough).
bool ReadModelFile(const char* path, std::string& bytes, msModel& m) {
    std::string why;
    switch (ReadWholeFileAtMost(path, kMs3dMaxFileBytes, bytes, why)) {
        case FileReadResult::Read: return true;
        case FileReadResult::Missing: m.error.clear(); break;
        case FileReadResult::TooLarge:
            m.error = "the file is larger than " + std::to_string(kMs3dMaxFileBytes >> 20) + " MiB";
            break;
        case FileReadResult::Failed: m.error = FileExists(path) ? why : std::string(); break;
    }
    return false;
}

}  // namespace

bool msModel::LoadFromFile(const char* path) {
    std::string bytes;
    if (!ReadModelFile(path, bytes, *this)) return false;
    return LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path);
}

bool msModel::ReadFromFile(const char* path) {
    std::string bytes;
    if (!ReadModelFile(path, bytes, *this)) return false;
    return ReadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool msModel::ReadFromMemory(const uint8_t* data, size_t size) {
    Reset();
    ByteReader reader(data, size);
    std::string why;
    if (!Parse(reader, *this, why)) {
        Reset();
        error = why;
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
