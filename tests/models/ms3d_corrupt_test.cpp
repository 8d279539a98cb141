// Truncated and corrupt MS3D files: each fails cleanly (empty model, and the
// reason), loads with its harmless bad indices dropped, or loads without an
// optional section the file ends inside; none crashes or over-allocates.
// Numbers that are not finite refuse the file, or are made usable.
#include "support/ms3d_fixtures.h"
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <set>

namespace {

// Built on the first call and then shared, with a filled vertex list as the sign that it is done.
// Callers must not change it: the byte offsets in the corrupt-count test rest on its 4 vertices, 2
// triangles, one group and one key of each kind on its only joint.
msModel& Small() {
    static msModel m;
    if (m.vertices.empty()) {
        m.materials.push_back(MakeMaterial("mat"));
        AddQuad(m, 0, 0, 1, 1, 0, 0, 0);
        m.joints.push_back(MakeJoint("root", ""));
        m.joints[0].positionKeys.push_back(Key(0, 0, 0, 0));
        m.joints[0].rotationKeys.push_back(Key(1, 0, 0, 0));
        m.groups[0].comment = "g";
        m.comment = "c";
    }
    return m;
}

// Overwrites two bytes in place, low byte first as MS3D stores its numbers. The caller makes sure
// that at + 1 is still inside b.
void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = v & 0xff;
    b[at + 1] = v >> 8;
}
// The same order over four bytes. The value is made unsigned before the shift, so a negative one
// goes out in two's complement: -5 becomes fb ff ff ff.
void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Returns the answer instead of asserting it, so that the caller can say which case failed. It
// looks at the lists and the model comment, not at the error text or at single numbers such as the
// joint size.
bool ExpectEmpty(const msModel& m) {
    return m.vertices.empty() && m.triangles.empty() && m.groups.empty() &&
           m.materials.empty() && m.joints.empty() && m.comment.empty();
}

// Tries every length of one file from 0 to complete. Before the end of the joints the load must
// fail and leave an empty model; from there on it must succeed, with the note set exactly when the
// length is not a section boundary.
TEST(Ms3dCorrupt, PrefixesFailInsideTheRequiredSectionsAndLoadInsideTheOptionalTail) {
    const msModel& src = Small();
    std::vector<uint8_t> full = WriteMs3d(src);
    // The lengths at which the file ends at a section boundary (after the joints).
    std::set<size_t> ends = {full.size()};
    // Switching off one optional section makes the writer stop there, so each size is the offset
    // at which the section before it ends: without comments the joints, without weights the
    // comments, without joint colours the weights, without extras the joint colours. With the full
    // length that makes five boundaries, and the check on the set's size proves that no two fell
    // together.
    Ms3dWriteOptions o;
    o.comments = false;
    const size_t jointsEnd = WriteMs3d(src, o).size();
    ends.insert(jointsEnd);
    o = {};
    o.vertexWeights = false;
    ends.insert(WriteMs3d(src, o).size());
    o = {};
    o.jointColours = false;
    ends.insert(WriteMs3d(src, o).size());
    o = {};
    o.modelExtras = false;
    ends.insert(WriteMs3d(src, o).size());
    ASSERT_EQ(ends.size(), 5u);

    for (size_t len = 0; len <= full.size(); ++len) {
        std::vector<uint8_t> prefix(full.begin(), full.begin() + len);
        msModel m;
        bool loaded = LoadBytes(m, prefix);
        // A cut inside an optional section drops that section only.
        EXPECT_EQ(loaded, len >= jointsEnd) << "length " << len;
        if (!loaded) {
            EXPECT_TRUE(ExpectEmpty(m)) << "length " << len;
            // The identifier takes the first ten bytes, so nine or fewer cannot be recognised at
            // all. From ten on the reason must name a section; comparing only its start leaves
            // open which one.
            const std::string why = len < 10 ? "not an MS3D file" : "the file ends inside the ";
            EXPECT_EQ(m.error.substr(0, why.size()), why) << "length " << len;
            continue;
        }
        // A file that stops right after the joints is complete, because jointsEnd is among the
        // boundaries. One byte more begins a section that the file cannot finish, and the note
        // appears.
        EXPECT_EQ(m.optionalCutShort, ends.count(len) == 0) << "length " << len;
        EXPECT_EQ(m.vertices.size(), src.vertices.size()) << "length " << len;
        EXPECT_EQ(m.joints.size(), 1u) << "length " << len;
    }
}

// Tails as other tools leave them: padded, or cut inside a section.
TEST(Ms3dCorrupt, ACutShortOptionalSectionIsIgnoredAndTheRestKept) {
    msModel src;
    src.materials.push_back(MakeMaterial("mat"));
    AddQuad(src, 0, 0, 1, 1, 0, 0, 0);
    src.joints.push_back(MakeJoint("root", ""));
    // Each optional section gets a value unlike its default (weight 0, colour 0, joint size 1,
    // transparency mode 0, alpha reference 0.5), so a dropped section can be told from one that
    // was read.
    src.vertices[0].weights[0] = 40;
    src.joints[0].colour[0] = 0.5f;
    src.comment = "made elsewhere";
    src.jointSize = 3.0f;
    src.transparencyMode = 2;
    src.alphaRef = 0.25f;
    const std::vector<uint8_t> full = WriteMs3d(src);
    // These three variants end after the joint colours, after the comments and after the joints.
    Ms3dWriteOptions noExtras;
    noExtras.modelExtras = false;
    const std::vector<uint8_t> withoutExtras = WriteMs3d(src, noExtras);
    Ms3dWriteOptions commentsOnly;
    commentsOnly.vertexWeights = false;
    const std::vector<uint8_t> onlyComments = WriteMs3d(src, commentsOnly);
    Ms3dWriteOptions none;
    none.comments = false;
    const std::vector<uint8_t> required = WriteMs3d(src, none);

    auto padded = [](std::vector<uint8_t> b, size_t zeros) {
        b.resize(b.size() + zeros, 0);
        return b;
    };
    auto cut = [](const std::vector<uint8_t>& b, size_t drop) {
        return std::vector<uint8_t>(b.begin(), b.end() - static_cast<long>(drop));
    };
    // note says whether optionalCutShort must be set, and the four flags after it say which
    // sections must survive. Two zero bytes after a complete file are ignored, but after an
    // earlier section they are too few for the next one's 4-byte sub-version and count as a
    // section cut short. Taking 12 bytes off the full file leaves just the sub-version of the
    // extras.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool note, comment, weights, colours, extras;
    } cases[] = {
        {"complete", full, false, true, true, true, true},
        {"complete, two zero bytes appended", padded(full, 2), false, true, true, true, true},
        {"model extras cut short", cut(full, 5), true, true, true, true, false},
        {"model extras without their values", cut(full, 12), true, true, true, true, false},
        {"no extras, two zero bytes appended", padded(withoutExtras, 2), true, true, true, true, false},
        {"comments only, two zero bytes appended", padded(onlyComments, 2), true, true, false, false, false},
        {"comments cut inside the model comment", cut(onlyComments, 3), true, false, false, false, false},
        {"required only, two zero bytes appended", padded(required, 2), true, false, false, false, false},
    };
    for (const auto& c : cases) {
        msModel m;
        ASSERT_TRUE(LoadBytes(m, c.bytes)) << c.what;
        EXPECT_EQ(m.optionalCutShort, c.note) << c.what;
        EXPECT_EQ(m.vertices.size(), 4u) << c.what;
        EXPECT_EQ(m.comment, c.comment ? "made elsewhere" : "") << c.what;
        EXPECT_EQ(m.vertices[0].weights[0], c.weights ? 40 : 0) << c.what;
        EXPECT_EQ(m.joints[0].colour[0], c.colours ? 0.5f : 0.0f) << c.what;
        EXPECT_EQ(m.jointSize, c.extras ? 3.0f : 1.0f) << c.what;
        EXPECT_EQ(m.transparencyMode, c.extras ? 2 : 0) << c.what;
        EXPECT_EQ(m.alphaRef, c.extras ? 0.25f : 0.5f) << c.what;
    }
    msModel reused;
    ASSERT_TRUE(LoadBytes(reused, cut(full, 5)));
    ASSERT_TRUE(LoadBytes(reused, full));
    EXPECT_FALSE(reused.optionalCutShort) << "a new load starts without the note";
}

// Each case overwrites one number in a good file and expects the exact reason. An optional section
// that the file ends inside is merely dropped, but a comment count or length that is negative or
// larger than the file refuses the whole file.
TEST(Ms3dCorrupt, CorruptCountsAndIndicesFailCleanly) {
    const msModel& src = Small();
    const std::vector<uint8_t> good = WriteMs3d(src);
    // The vertex count follows the 10-byte identifier and the 4-byte version. With 4 vertices of
    // 15 bytes the triangles start at 14 + 2 + 60 = 76, and the first corner, after the count and
    // 2 bytes of flags, is at 80. The groups start at 76 + 2 + 2 * 70 = 218, and the first group's
    // triangle count, past one flags byte and a 32-byte name, is at 253.
    const size_t vertexCount = 14;
    const size_t triangles = vertexCount + 2 + 15 * src.vertices.size();
    const size_t firstCorner = triangles + 2 + 2;
    const size_t groups = triangles + 2 + 70 * src.triangles.size();
    const size_t groupTriangleCount = groups + 2 + 1 + 32;
    Ms3dWriteOptions noOptional;
    noOptional.comments = false;
    const size_t comments = WriteMs3d(src, noOptional).size();
    const size_t jointsEnd = comments;
    // A key is 16 bytes, a time and three values, and the two counts before the keys are 16 bits
    // each, rotation first. The sum holds only while the last joint has exactly one key of each
    // kind.
    const size_t keyCounts = jointsEnd - 2 * 16 - 4;  // the last joint's two key counts
    // The section opens with its 4-byte sub-version, then the group comment count, then the first
    // comment's index and its length, which puts that length at 4 + 4 + 4 = 12.
    const size_t groupCommentCount = comments + 4;
    const size_t groupCommentLength = comments + 12;

    const std::string corruptComments = "the comments hold a count or length larger than the file";
    // wide picks a 4-byte write instead of a 2-byte one. Two index cases use the first invalid
    // value, 4 for 4 vertices and 2 for 2 triangles, to catch a bounds check that is off by one.
    const struct {
        const char* what;
        size_t at;
        bool wide;
        int32_t value;
        std::string why;
    } cases[] = {
        {"vertex count", vertexCount, false, 0xffff, "the file ends inside the vertices"},
        {"triangle count", triangles, false, 0xffff, "the file ends inside the triangles"},
        {"corner = vertex count", firstCorner, false, 4, "triangle 0 names vertex 4, which does not exist"},
        {"corner far out", firstCorner, false, 0xffff, "triangle 0 names vertex 65535, which does not exist"},
        {"group triangle count", groupTriangleCount, false, 0xffff, "the file ends inside the groups"},
        {"group triangle = triangle count", groupTriangleCount + 2, false, 2,
         "group 0 names triangle 2, which does not exist"},
        {"rotation key count", keyCounts, false, 0xffff, "the file ends inside the joints"},
        {"position key count", keyCounts + 2, false, 0xffff, "the file ends inside the joints"},
        {"comment count huge", groupCommentCount, true, 0x7fffffff, corruptComments},
        {"comment count negative", groupCommentCount, true, -1, corruptComments},
        {"comment length huge", groupCommentLength, true, 0x7fffffff, corruptComments},
        {"comment length negative", groupCommentLength, true, -5, corruptComments},
        {"identifier", 3, false, 0x4141, "not an MS3D file"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = good;
        // The offset plus the width of the number may equal the file's size but not exceed it, or
        // the write would run past the buffer.
        ASSERT_LT(c.at + (c.wide ? 4 : 2), bad.size() + 1) << c.what;
        if (c.wide)
            PutI32(bad, c.at, c.value);
        else
            PutU16(bad, c.at, static_cast<uint16_t>(c.value));
        msModel m;
        EXPECT_FALSE(LoadBytes(m, bad)) << c.what;
        EXPECT_TRUE(ExpectEmpty(m)) << c.what;
        EXPECT_EQ(m.error, c.why) << c.what;
    }
    // The same bytes without damage load with no error, which ties each failure above to its one
    // changed number.
    msModel m;
    EXPECT_TRUE(LoadBytes(m, good));
    EXPECT_EQ(m.error, "");
}

// A rigged quad whose every number is finite: two joints with keys.
void MakeRigged(msModel& m) {
    m.materials.push_back(MakeMaterial("mat"));
    AddQuad(m, 0, 0, 1, 1, 0, 0, 0);
    m.joints.push_back(MakeJoint("root", ""));
    // The refusal tests spoil this joint's keys by index and expect its name in the reason, so it
    // has to stay joint 1 and keep two keys of each kind.
    m.joints.push_back(MakeJoint("arm", "root", 1, 0, 0));
    m.joints[1].rotationKeys = {Key(0, 0, 0, 0), Key(1, 0, 0, 0.5f)};
    m.joints[1].positionKeys = {Key(0, 0, 0, 0), Key(2, 1, 0, 0)};
}

// Geometry, rest poses and keys that are not numbers would make the
// model's centre, its poses and anything exported from it not numbers.
TEST(Ms3dCorrupt, GeometryAndKeysThatAreNotFiniteAreRefusedWithTheReason) {
    const std::string notFinite = " that is not a finite number";
    // spoil puts the bad value into one field of a freshly built model. The lambdas capture
    // nothing, as they must to convert to a plain function pointer.
    const struct {
        const char* what;
        void (*spoil)(msModel&, float);
        std::string why;
    } cases[] = {
        {"vertex position", [](msModel& m, float v) { m.vertices[2].position[1] = v; },
         "vertex 2 has a position" + notFinite},
        {"corner normal", [](msModel& m, float v) { m.triangles[1].vertexNormals[2][0] = v; },
         "triangle 1 has a normal" + notFinite},
        {"texture s", [](msModel& m, float v) { m.triangles[1].s[0] = v; },
         "triangle 1 has a texture coordinate" + notFinite},
        {"texture t", [](msModel& m, float v) { m.triangles[0].t[2] = v; },
         "triangle 0 has a texture coordinate" + notFinite},
        {"rest rotation", [](msModel& m, float v) { m.joints[0].rotation[2] = v; },
         "joint 0 (\"root\") has a rest rotation" + notFinite},
        {"rest position", [](msModel& m, float v) { m.joints[1].position[0] = v; },
         "joint 1 (\"arm\") has a rest position" + notFinite},
        {"rotation key value", [](msModel& m, float v) { m.joints[1].rotationKeys[1].value[2] = v; },
         "joint 1 (\"arm\") has a rotation key" + notFinite},
        {"position key value", [](msModel& m, float v) { m.joints[1].positionKeys[0].value[1] = v; },
         "joint 1 (\"arm\") has a position key" + notFinite},
        {"position key time", [](msModel& m, float v) { m.joints[1].positionKeys[1].time = v; },
         "joint 1 (\"arm\") has a position key" + notFinite},
    };
    // NaN is tried as well as both infinities because every ordered comparison with it is false,
    // so a check written as a plain range comparison could catch the infinities and still let it
    // pass.
    for (const auto& c : cases)
        for (float bad : {float(NAN), float(INFINITY), -float(INFINITY)}) {
            msModel src;
            MakeRigged(src);
            c.spoil(src, bad);
            msModel m;
            EXPECT_FALSE(LoadBytes(m, WriteMs3d(src))) << c.what << " " << bad;
            EXPECT_TRUE(ExpectEmpty(m)) << c.what;
            EXPECT_EQ(m.error, c.why) << c.what << " " << bad;
        }
    // The largest finite numbers load; a key time the rate takes past them does not.
    msModel src;
    MakeRigged(src);
    src.vertices[0].position[0] = -FLT_MAX;
    src.triangles[0].vertexNormals[0][0] = FLT_MAX;
    msModel m;
    ASSERT_TRUE(LoadBytes(m, WriteMs3d(src))) << m.error;
    // Normally the writer turns frames into seconds and the reader turns them back. Here FLT_MAX
    // goes out as seconds, and multiplied by 24 it overflows to infinity, so the reader has to
    // check the time after scaling it.
    src.animationRate = 24.0f;
    src.joints[1].rotationKeys[1].time = FLT_MAX;
    Ms3dWriteOptions stored;
    stored.keyTimesAsStored = true;  // FLT_MAX seconds: beyond any float once in frames
    EXPECT_FALSE(LoadBytes(m, WriteMs3d(src, stored)));
    EXPECT_EQ(m.error, "joint 1 (\"arm\") has a rotation key" + notFinite);
}

TEST(Ms3dCorrupt, TheFirstNumberThatIsNotFiniteIsNamed) {
    msModel src;
    MakeRigged(src);
    AddQuad(src, 2, 2, 3, 3, 0, 0);
    // Vertex 5 is spoiled before vertex 1, but the search goes by index and names 1. The bad
    // normal on triangle 3, from the second quad, comes up only once both vertices are mended,
    // because vertices are checked before triangles.
    src.vertices[5].position[2] = NAN;
    src.vertices[1].position[0] = INFINITY;
    src.triangles[3].vertexNormals[0][0] = NAN;
    msModel m;
    EXPECT_FALSE(LoadBytes(m, WriteMs3d(src)));
    EXPECT_EQ(m.error, "vertex 1 has a position that is not a finite number");
    src.vertices[1].position[0] = src.vertices[5].position[2] = 0;
    EXPECT_FALSE(LoadBytes(m, WriteMs3d(src)));
    EXPECT_EQ(m.error, "triangle 3 has a normal that is not a finite number");
}

// Numbers that only shade the model are made usable: GL and glTF take them.
TEST(Ms3dCorrupt, ShadingNumbersThatAreNotUsableAreMadeUsable) {
    msModel src;
    MakeRigged(src);
    // This reference points into the vector, and the push_back calls below may move its storage,
    // so mat must not be used after them.
    msMaterial& mat = src.materials[0];
    mat.ambient[0] = NAN;
    mat.diffuse[1] = INFINITY;
    mat.specular[2] = -INFINITY;
    mat.emissive[0] = NAN;
    mat.transparency = NAN;
    mat.shininess = INFINITY;
    // The third argument is the transparency: an infinite one becomes 1, while 0.5 stays.
    // Shininess is brought into GL's range of 0 to 128, so -5 gives 0, 500 and infinity give 128,
    // and NaN gives 0.
    src.materials.push_back(MakeMaterial("dull", "", -INFINITY));
    src.materials[1].shininess = -5.0f;
    src.materials.push_back(MakeMaterial("shiny", "", 0.5f));
    src.materials[2].shininess = 500.0f;
    src.materials.push_back(MakeMaterial("none"));
    src.materials[3].shininess = NAN;
    // The model-wide numbers are replaced too: the alpha reference by 0.5, the current time and
    // the animation rate by 1.
    src.alphaRef = NAN;
    src.currentTime = INFINITY;
    src.animationRate = NAN;
    msModel m;
    ASSERT_TRUE(LoadBytes(m, WriteMs3d(src))) << m.error;
    EXPECT_EQ(m.materials[0].ambient[0], 0.0f);
    EXPECT_EQ(m.materials[0].diffuse[1], 0.0f);
    EXPECT_EQ(m.materials[0].specular[2], 0.0f);
    EXPECT_EQ(m.materials[0].emissive[0], 0.0f);
    EXPECT_EQ(m.materials[0].transparency, 1.0f) << "opaque";
    EXPECT_EQ(m.materials[0].diffuse[3], 1.0f) << "the alpha follows the transparency";
    EXPECT_EQ(m.materials[0].shininess, 128.0f);
    EXPECT_EQ(m.materials[1].transparency, 1.0f);
    EXPECT_EQ(m.materials[1].shininess, 0.0f);
    EXPECT_EQ(m.materials[2].transparency, 0.5f) << "a usable one stays";
    EXPECT_EQ(m.materials[2].shininess, 128.0f);
    EXPECT_EQ(m.materials[3].shininess, 0.0f);
    EXPECT_EQ(m.alphaRef, 0.5f);
    EXPECT_EQ(m.currentTime, 1.0f);
    EXPECT_EQ(m.animationRate, 1.0f);
}

}  // namespace
