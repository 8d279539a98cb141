// Truncated and corrupt MS3D files: each fails cleanly (empty model), loads
// with its harmless bad indices dropped, or loads without an optional section
// the file ends inside; none crashes or over-allocates.
#include "support/ms3d_fixtures.h"
#include <gtest/gtest.h>
#include <cmath>
#include <set>

namespace {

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

void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = v & 0xff;
    b[at + 1] = v >> 8;
}
void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

bool ExpectEmpty(const msModel& m) {
    return m.vertices.empty() && m.triangles.empty() && m.groups.empty() &&
           m.materials.empty() && m.joints.empty() && m.comment.empty();
}

TEST(Ms3dCorrupt, PrefixesFailInsideTheRequiredSectionsAndLoadInsideTheOptionalTail) {
    const msModel& src = Small();
    std::vector<uint8_t> full = WriteMs3d(src);
    // The lengths at which the file ends at a section boundary (after the joints).
    std::set<size_t> ends = {full.size()};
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
            continue;
        }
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
    src.vertices[0].weights[0] = 40;
    src.joints[0].colour[0] = 0.5f;
    src.comment = "made elsewhere";
    src.jointSize = 3.0f;
    src.transparencyMode = 2;
    src.alphaRef = 0.25f;
    const std::vector<uint8_t> full = WriteMs3d(src);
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

TEST(Ms3dCorrupt, CorruptCountsAndIndicesFailCleanly) {
    const msModel& src = Small();
    const std::vector<uint8_t> good = WriteMs3d(src);
    const size_t vertexCount = 14;
    const size_t triangles = vertexCount + 2 + 15 * src.vertices.size();
    const size_t firstCorner = triangles + 2 + 2;
    const size_t groups = triangles + 2 + 70 * src.triangles.size();
    const size_t groupTriangleCount = groups + 2 + 1 + 32;
    Ms3dWriteOptions noOptional;
    noOptional.comments = false;
    const size_t comments = WriteMs3d(src, noOptional).size();
    const size_t jointsEnd = comments;
    const size_t keyCounts = jointsEnd - 2 * 16 - 4;  // the last joint's two key counts
    const size_t groupCommentCount = comments + 4;
    const size_t groupCommentLength = comments + 12;

    const struct {
        const char* what;
        size_t at;
        bool wide;
        int32_t value;
    } cases[] = {
        {"vertex count", vertexCount, false, 0xffff},
        {"triangle count", triangles, false, 0xffff},
        {"corner = vertex count", firstCorner, false, 4},
        {"corner far out", firstCorner, false, 0xffff},
        {"group triangle count", groupTriangleCount, false, 0xffff},
        {"group triangle = triangle count", groupTriangleCount + 2, false, 2},
        {"rotation key count", keyCounts, false, 0xffff},
        {"position key count", keyCounts + 2, false, 0xffff},
        {"comment count huge", groupCommentCount, true, 0x7fffffff},
        {"comment count negative", groupCommentCount, true, -1},
        {"comment length huge", groupCommentLength, true, 0x7fffffff},
        {"comment length negative", groupCommentLength, true, -5},
        {"identifier", 3, false, 0x4141},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = good;
        ASSERT_LT(c.at + (c.wide ? 4 : 2), bad.size() + 1) << c.what;
        if (c.wide)
            PutI32(bad, c.at, c.value);
        else
            PutU16(bad, c.at, static_cast<uint16_t>(c.value));
        msModel m;
        EXPECT_FALSE(LoadBytes(m, bad)) << c.what;
        EXPECT_TRUE(ExpectEmpty(m)) << c.what;
    }
    msModel m;
    EXPECT_TRUE(LoadBytes(m, good));
}

TEST(Ms3dCorrupt, NonFiniteNumbersLoad) {
    msModel src = {};
    src.materials.push_back(MakeMaterial("mat", "", NAN));
    AddQuad(src, NAN, 0, INFINITY, 1, -INFINITY, 0, 0);
    src.joints.push_back(MakeJoint("root", "", NAN, 0, 0));
    src.joints[0].positionKeys.push_back(Key(NAN, NAN, 0, 0));
    msModel m;
    ASSERT_TRUE(LoadBytes(m, WriteMs3d(src)));
    EXPECT_TRUE(std::isnan(m.vertices[0].position[0]));
    m.BuildSkeleton();
    for (float frame : {-1.0f, 0.0f, 1.0f, float(NAN), float(INFINITY)}) {
        m.PoseAtFrame(frame);
        float out[3];
        for (const msVertex& v : m.vertices) m.SkinPosition(v, out);
    }
}

}  // namespace
