// Writes an msModel in the MS3D revision 4 layout the loader reads, section by
// section, with the optional trailing sections chosen by the options.
#include "ms3d/ms3d_writer.h"
#include "platform/file_path.h"
#include <cstdio>
#include <cstring>

namespace {

// Collects the file in memory. Numbers are split into bytes by shifting, lowest byte first, so the
// output is little-endian whatever the host's byte order, and no struct padding can slip in.
class ByteWriter {
public:
    std::vector<uint8_t> out;

    void bytes(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void u8(uint8_t v) { out.push_back(v); }
    void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
    // 0x1234 goes out as 34 12.
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    // The bits are copied with memcpy because reading a float through an integer pointer would be
    // undefined behaviour.
    void f32(float f) {
        uint32_t bits;
        memcpy(&bits, &f, sizeof bits);
        u32(bits);
    }
    void floats(const float* f, int n) {
        for (int i = 0; i < n; ++i) f32(f[i]);
    }
    // A 32-bit length comes first and no terminator follows, so an empty string is just four zero
    // bytes.
    void text(const std::string& s) {
        i32(static_cast<int32_t>(s.size()));
        bytes(s.data(), s.size());
    }
};

struct CommentEntry {
    int32_t index;
    std::string text;
};

// Keeps only the items that have a comment, each with its position in the full list: comments on
// items 0 and 3 of five give two entries with indices 0 and 3. T needs a comment member with
// empty().
template <typename T>
std::vector<CommentEntry> CommentsOf(const std::vector<T>& items) {
    std::vector<CommentEntry> entries;
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].comment.empty()) entries.push_back({static_cast<int32_t>(i), items[i].comment});
    return entries;
}

void WriteComments(ByteWriter& w, const std::vector<CommentEntry>& entries) {
    w.i32(static_cast<int32_t>(entries.size()));
    for (const CommentEntry& e : entries) {
        w.i32(e.index);
        w.text(e.text);
    }
}

// Writes no count of its own; the caller must have written it already.
void WriteKeys(ByteWriter& w, const std::vector<msKeyframe>& keys, float scale) {
    for (const msKeyframe& k : keys) {
        w.f32(k.time * scale);
        w.floats(k.value, 3);
    }
}

}  // namespace

// Builds the whole file in memory, in the fixed order the format expects. The main lists are
// preceded by 16-bit counts, so each must hold at most 65535 items.
std::vector<uint8_t> WriteMs3d(const msModel& model, const Ms3dWriteOptions& options) {
    ByteWriter w;
    // Exactly ten characters, without the string's terminator; the version number follows
    // directly.
    w.bytes("MS3D000000", 10);
    w.i32(options.version);

    w.u16(static_cast<uint16_t>(model.vertices.size()));
    for (const msVertex& v : model.vertices) {
        w.u8(v.flags);
        w.floats(v.position, 3);
        w.i8(v.bone);
        w.u8(v.referenceCount);
    }

    w.u16(static_cast<uint16_t>(model.triangles.size()));
    for (const msTriangle& t : model.triangles) {
        w.u16(t.flags);
        for (uint16_t i : t.vertexIndices) w.u16(i);
        for (const auto& n : t.vertexNormals) w.floats(n, 3);
        w.floats(t.s, 3);
        w.floats(t.t, 3);
        w.u8(t.smoothingGroup);
        w.u8(t.groupIndex);
    }

    w.u16(static_cast<uint16_t>(model.groups.size()));
    for (const msGroup& g : model.groups) {
        w.u8(g.flags);
        // Name fields are fixed in width: the whole array is written, including whatever lies
        // after the text's end.
        w.bytes(g.name, sizeof g.name);
        w.u16(static_cast<uint16_t>(g.triangleIndices.size()));
        for (uint16_t i : g.triangleIndices) w.u16(i);
        w.i8(g.materialIndex);
    }

    w.u16(static_cast<uint16_t>(model.materials.size()));
    for (const msMaterial& m : model.materials) {
        w.bytes(m.name, sizeof m.name);
        w.floats(m.ambient, 4);
        w.floats(m.diffuse, 4);
        w.floats(m.specular, 4);
        w.floats(m.emissive, 4);
        w.f32(m.shininess);
        w.f32(m.transparency);
        w.u8(m.mode);
        w.bytes(m.texture, sizeof m.texture);
        w.bytes(m.alphaMap, sizeof m.alphaMap);
    }

    w.f32(model.animationRate);
    w.f32(model.currentTime);
    w.i32(model.totalFrames);

    // The reader multiplies by the rate it keeps (never below 1), so divide by that.
    float rate = model.animationRate >= 1.0f ? model.animationRate : 1.0f;
    // At a rate of 25 a key time of 50 is stored as 2, and the reader's multiplication brings back
    // 50. A rate of 0.5 counts as 1, which leaves the times unchanged. The as-stored option writes
    // them untouched.
    float keyScale = options.keyTimesAsStored ? 1.0f : 1.0f / rate;
    w.u16(static_cast<uint16_t>(model.joints.size()));
    for (const msJoint& j : model.joints) {
        w.u8(j.flags);
        w.bytes(j.name, sizeof j.name);
        w.bytes(j.parentName, sizeof j.parentName);
        w.floats(j.rotation, 3);
        w.floats(j.position, 3);
        // Both key counts come before either list of keys, rotations first in each case.
        w.u16(static_cast<uint16_t>(j.rotationKeys.size()));
        w.u16(static_cast<uint16_t>(j.positionKeys.size()));
        WriteKeys(w, j.rotationKeys, keyScale);
        WriteKeys(w, j.positionKeys, keyScale);
    }

    // The trailing sections carry no tags and are told apart by order alone, so each can only
    // follow the one before it. Turning one off ends the file there, even if later options are on.
    if (!options.comments) return w.out;
    w.i32(options.commentSubVersion);
    // With any other sub-version only the number itself is written, and the next section follows
    // straight after it.
    if (options.commentSubVersion == 1) {
        std::vector<CommentEntry> groupComments = CommentsOf(model.groups);
        // Extra entries go after the model's own with their index taken as given, so they can
        // repeat a group or name one that does not exist.
        for (const auto& extra : options.extraGroupComments)
            groupComments.push_back({extra.first, extra.second});
        WriteComments(w, groupComments);
        WriteComments(w, CommentsOf(model.materials));
        WriteComments(w, CommentsOf(model.joints));
        // The model's comment has a count of 0 or 1 in front but no index, unlike the entries
        // above.
        w.i32(model.comment.empty() ? 0 : 1);
        if (!model.comment.empty()) w.text(model.comment);
    }

    if (!options.vertexWeights) return w.out;
    w.i32(options.vertexWeightSubVersion);
    // There is no count here: one record per vertex, in vertex order. Sub-version 2 adds one
    // 32-bit value to the bones and weights of sub-version 1.
    if (options.vertexWeightSubVersion == 1 || options.vertexWeightSubVersion == 2) {
        for (const msVertex& v : model.vertices) {
            for (int8_t b : v.extraBones) w.i8(b);
            for (uint8_t wt : v.weights) w.u8(wt);
            if (options.vertexWeightSubVersion == 2) w.u32(v.extra);
        }
    }

    if (!options.jointColours) return w.out;
    w.i32(1);
    for (const msJoint& j : model.joints) w.floats(j.colour, 3);

    if (!options.modelExtras) return w.out;
    w.i32(1);
    w.f32(model.jointSize);
    w.i32(model.transparencyMode);
    w.f32(model.alphaRef);
    return w.out;
}

// Returns false if the file cannot be opened, written in full or closed; after a failed write a
// partial file may remain.
bool WriteMs3dFile(const std::string& path, const msModel& model, const Ms3dWriteOptions& options) {
    std::vector<uint8_t> bytes = WriteMs3d(model, options);
    FILE* f = OpenFile(path, "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the expression so that it runs even after a short write. Its result
    // counts because buffered bytes may only reach the disk, and fail, at that point.
    ok = (fclose(f) == 0) && ok;
    return ok;
}
