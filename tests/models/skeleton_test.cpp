// Skeleton building, keyframe interpolation and skinning against numbers
// worked out by hand.
#include "support/ms3d_fixtures.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

// Checks joint hierarchies, key tangents, interpolated poses and skinned vertices with small
// models built in memory. Each test fills in joints and keys, calls BuildSkeleton to resolve
// parents, rest matrices and tangents, then PoseAtFrame, and reads the joint matrices or skins a
// vertex. The order matters: a pose builds on what BuildSkeleton derived, and skinning uses the
// pose set last. Angles are in radians.
const float kPi = 3.14159265f;

void ExpectVec(const float* got, float x, float y, float z, const char* what) {
    EXPECT_NEAR(got[0], x, 1e-4f) << what;
    EXPECT_NEAR(got[1], y, 1e-4f) << what;
    EXPECT_NEAR(got[2], z, 1e-4f) << what;
}

// The matrices act on column vectors, so the translation is the fourth column and the first index
// picks the axis.
float Translation(const msMatrix m, int axis) { return m[axis][3]; }

TEST(Skeleton, ParentsByNameRootsAndFirstOfEqualNames) {
    msModel m;
    m.joints = {MakeJoint("a", ""), MakeJoint("b", "a"), MakeJoint("c", "nobody"),
                MakeJoint("b", "c"), MakeJoint("d", "b"), MakeJoint("e", "f"), MakeJoint("f", "")};
    m.BuildSkeleton();
    // Joint 4 names "b", which joints 1 and 3 both carry, and gets the first, 1. Joint 3 finds "c"
    // at 2. "nobody" matches no joint, so joint 2 becomes a root.
    const int parents[] = {-1, 0, -1, 2, 1, -1, -1};  // "e" names a later joint: a root
    for (size_t i = 0; i < m.joints.size(); ++i) EXPECT_EQ(m.joints[i].parentIndex, parents[i]) << i;
    EXPECT_EQ(m.JointIndexByName("b"), 1);
    EXPECT_EQ(m.JointIndexByName("B"), -1);
    EXPECT_EQ(m.JointIndexByName(""), -1);
}

TEST(Skeleton, RestMatricesChainParentsFirst) {
    msModel m;
    m.joints = {MakeJoint("root", "", 1, 0, 0), MakeJoint("arm", "root", 2, 0, 0)};
    m.joints[0].rotation[2] = kPi / 2;  // quarter turn about z
    m.BuildSkeleton();
    const msJoint& arm = m.joints[1];
    // root . (2, 0, 0) = Rz(90) (2, 0, 0) + (1, 0, 0) = (1, 2, 0)
    EXPECT_NEAR(Translation(arm.globalSkeleton, 0), 1.0f, 1e-5f);
    EXPECT_NEAR(Translation(arm.globalSkeleton, 1), 2.0f, 1e-5f);
    EXPECT_NEAR(arm.globalSkeleton[1][0], 1.0f, 1e-5f);  // x axis now points along y
}

TEST(Skeleton, TwoKeysFollowH1AndH2) {
    msModel m;
    m.joints = {MakeJoint("j", "")};
    m.joints[0].positionKeys = {Key(2, 0, 0, 0), Key(12, 10, 0, 0)};
    m.BuildSkeleton();
    ASSERT_EQ(m.joints[0].tangents.size(), 2u);
    // The keys loop, so with two of them the previous and the next key of each are the same one.
    // Their difference is 10 - 10 = 0 or 0 - 0 = 0, and every tangent vanishes.
    for (const msTangent& t : m.joints[0].tangents) {
        ExpectVec(t.in, 0, 0, 0, "in");
        ExpectVec(t.out, 0, 0, 0, "out");
    }
    // With zero tangents only the two value weights of the Hermite curve remain, and x = 10 * h2
    // with t = (frame - 2) / 10. At t = .25, h2 is .15625.
    const struct {
        float frame, x;
    } cases[] = {
        {-0.0f, 0.0f},      // before the first key: its value
        {1.0f, 0.0f},
        {2.0f, 0.0f},       // at a key: that key
        {4.5f, 1.5625f},    // t = .25: h2 = -2/64 + 3/16
        {7.0f, 5.0f},       // t = .5
        {12.0f, 10.0f},     // at the last key: the last value
        {50.0f, 10.0f},
    };
    for (const auto& c : cases) {
        m.PoseAtFrame(c.frame);
        EXPECT_NEAR(Translation(m.joints[0].local, 0), c.x, 1e-4f) << c.frame;
        // The time is kept as asked for, not clamped to the keys: frame 50 shows the value of key
        // 12 but stays 50.
        EXPECT_FLOAT_EQ(m.currentTime, c.frame);
    }
}

// For each key d is the next value less the previous one, dt1 the time since the previous key, dt2
// the time to the next and dt their sum; in = d * dt1 / dt and out = d * dt2 / dt. The neighbours
// wrap round without adding a loop length, so times at the ends can be negative: for key 0, in =
// -30 * -30 / -20 = -45.
TEST(Skeleton, TangentsLoopOverTheKeys) {
    msModel m;
    m.joints = {MakeJoint("j", "")};
    m.joints[0].positionKeys = {Key(0, 0, 0, 0), Key(10, 10, 0, 0), Key(30, 40, 0, 0)};
    m.BuildSkeleton();
    const std::vector<msTangent>& t = m.joints[0].tangents;
    ASSERT_EQ(t.size(), 3u);
    // k=0: d = 10-40, dt1 = 0-30, dt2 = 10, dt = -20
    EXPECT_NEAR(t[0].in[0], -45.0f, 1e-4f);
    EXPECT_NEAR(t[0].out[0], 15.0f, 1e-4f);
    // k=1: d = 40, dt1 = 10, dt2 = 20
    EXPECT_NEAR(t[1].in[0], 40.0f / 3, 1e-4f);
    EXPECT_NEAR(t[1].out[0], 80.0f / 3, 1e-4f);
    // k=2: d = -10, dt1 = 20, dt2 = -30, dt = -10
    EXPECT_NEAR(t[2].in[0], 20.0f, 1e-4f);
    EXPECT_NEAR(t[2].out[0], -30.0f, 1e-4f);
    // Frame 5: .5*0 + .125*15 + .5*10 - .125*(40/3)
    m.PoseAtFrame(5);
    // The segment leaves key 0 with its out tangent, 15, and reaches key 1 with its in tangent,
    // 40/3. Swapping the two would change the result.
    EXPECT_NEAR(Translation(m.joints[0].local, 0), 1.875f + 5.0f - 5.0f / 3, 1e-4f);
}

TEST(Skeleton, CoincidingKeyTimesGiveZeroTangents) {
    msModel m;
    m.joints = {MakeJoint("j", "")};
    m.joints[0].positionKeys = {Key(0, 0, 0, 0), Key(5, 1, 0, 0), Key(0, 2, 0, 0)};
    m.BuildSkeleton();
    EXPECT_FLOAT_EQ(m.joints[0].tangents[0].in[0], 0.0f);  // dt1 + dt2 = 0 at the wrap
    // Key 1 has a key at time 0 on both sides: dt1 = 5 and dt2 = -5 cancel, and dividing by their
    // sum would not give a finite tangent.
    EXPECT_TRUE(std::isfinite(m.joints[0].tangents[1].in[0]));
}

TEST(Skeleton, RotationKeysSlerp) {
    msModel m;
    m.joints = {MakeJoint("j", "")};
    m.joints[0].rotationKeys = {Key(0, 0, 0, 0), Key(10, 0, 0, kPi / 2)};
    m.BuildSkeleton();
    // Both keys turn about z, so the angle grows evenly with the frame: 2.5 of 10 frames gives a
    // quarter of kPi / 2. Checking cosine and sine together fixes the direction of the turn as
    // well.
    const struct {
        float frame, angle;
    } cases[] = {{0, 0}, {5, kPi / 4}, {2.5f, kPi / 8}, {10, kPi / 2}, {99, kPi / 2}};
    for (const auto& c : cases) {
        m.PoseAtFrame(c.frame);
        EXPECT_NEAR(m.joints[0].local[0][0], cosf(c.angle), 1e-4f) << c.frame;
        EXPECT_NEAR(m.joints[0].local[1][0], sinf(c.angle), 1e-4f) << c.frame;
    }
}

// Three root joints moved by (1,0,0), (0,1,0) and (0,0,1) in every pose.
void BuildThreeMovers(msModel& m) {
    m.joints = {MakeJoint("x", ""), MakeJoint("y", ""), MakeJoint("z", "")};
    for (int i = 0; i < 3; ++i) {
        float v[3] = {0, 0, 0};
        v[i] = 1;
        // A single key holds for any frame, so the frame posed below is arbitrary.
        m.joints[i].positionKeys = {Key(0, v[0], v[1], v[2])};
    }
    m.BuildSkeleton();
    m.PoseAtFrame(3);
}

TEST(Skeleton, WeightsBlendTheLeadingUsableInfluences) {
    msModel m;
    BuildThreeMovers(m);
    // The vertex is (2, 0, 0) and the weights are percentages. For 50 30 20 the sum is .5 * (3, 0,
    // 0) + .3 * (2, 1, 0) + .2 * (2, 0, 1) = (2.5, .3, .2). Blending stops at the first zero
    // weight or invalid bone, and what was gathered is not scaled up: 60 alone gives .6 * 3 = 1.8.
    // An invalid primary bone leaves the vertex where it is.
    const struct {
        const char* what;
        int bone;
        int extra[3];
        int weight[3];
        float x, y, z;
    } cases[] = {
        {"no weights: primary with 1.0", 0, {1, 2, 0}, {0, 0, 0}, 3, 0, 0},
        {"50 30 20", 0, {1, 2, 0}, {50, 30, 20}, 2.5f, 0.3f, 0.2f},
        {"60 0 0 stops at the zero", 0, {1, 2, 0}, {60, 0, 0}, 1.8f, 0, 0},
        {"40 40 0: fourth never reached", 1, {2, 0, 0}, {40, 40, 0}, 1.6f, 0.4f, 0.4f},
        {"invalid second bone stops", 0, {-1, 2, 0}, {50, 50, 0}, 1.5f, 0, 0},
        {"primary -1 stays", -1, {1, 2, 0}, {50, 30, 20}, 2, 0, 0},
    };
    for (const auto& c : cases) {
        msVertex v;
        v.position[0] = 2;
        v.bone = static_cast<int8_t>(c.bone);
        for (int k = 0; k < 3; ++k) {
            v.extraBones[k] = static_cast<int8_t>(c.extra[k]);
            v.weights[k] = static_cast<uint8_t>(c.weight[k]);
        }
        float out[3];
        m.SkinPosition(v, out);
        ExpectVec(out, c.x, c.y, c.z, c.what);
    }
}

TEST(Skeleton, GatherInfluencesFillsTheFourthWeight) {
    msModel m;
    msVertex v;
    v.bone = 2;
    v.extraBones[0] = -1;
    v.extraBones[1] = 4;
    v.extraBones[2] = 5;
    int idx[4], w[4];
    m.GatherInfluences(v, idx, w);
    EXPECT_EQ(idx[0], 2);
    // Bone numbers are passed on unchecked, -1 included; stopping at an invalid one is left to the
    // blending.
    EXPECT_EQ(idx[1], -1);
    // With all three stored weights at zero the primary bone gets the full 100 and nothing is left
    // for the fourth.
    EXPECT_EQ(w[0], 100);
    EXPECT_EQ(w[3], 0);
    v.weights[0] = 50;
    v.weights[1] = 30;
    m.GatherInfluences(v, idx, w);
    EXPECT_EQ(idx[3], 5);
    EXPECT_EQ(w[2], 0);
    // The fourth weight is the rest, 100 - 50 - 30 - 0 = 20, even though the third is zero.
    EXPECT_EQ(w[3], 20);
}

TEST(Skeleton, SkinningIsRelativeToTheRestPose) {
    msModel m;
    m.joints = {MakeJoint("root", "", 5, 0, 0)};
    // A rest rotation about another axis than the keys' shows that keys add to the rest pose: if
    // they replaced it, the zero key at frame 0 would move the vertex.
    m.joints[0].rotation[1] = 0.7f;
    m.joints[0].rotationKeys = {Key(0, 0, 0, 0), Key(10, 0, 0, kPi / 2)};
    m.BuildSkeleton();
    msVertex v;
    v.position[0] = 6;
    v.position[1] = 1;
    v.bone = 0;
    float n[3] = {0, 1, 0}, out[3], outN[3];

    m.PoseAtFrame(0);  // keys at rest: nothing moves
    m.SkinPosition(v, out);
    ExpectVec(out, 6, 1, 0, "frame 0");
    m.SkinNormal(v, n, outN);
    ExpectVec(outN, 0, 1, 0, "frame 0 normal");

    m.PoseAtFrame(-1);  // rest pose
    m.SkinPosition(v, out);
    ExpectVec(out, 6, 1, 0, "rest");
    EXPECT_FLOAT_EQ(m.currentTime, -1.0f);
}

TEST(Skeleton, PosedRotationTurnsPositionsAndNormals) {
    msModel m;
    m.joints = {MakeJoint("root", "", 1, 0, 0)};
    m.joints[0].rotationKeys = {Key(0, 0, 0, kPi / 2)};
    m.BuildSkeleton();
    m.PoseAtFrame(4);
    msVertex v;
    v.position[0] = 3;  // two units out along the joint's x
    v.bone = 0;
    float n[3] = {1, 0, 0}, out[3];
    // The vertex lies at (2, 0, 0) from the joint; the quarter turn makes that (0, 2, 0), and
    // adding the joint's (1, 0, 0) gives (1, 2, 0).
    m.SkinPosition(v, out);
    ExpectVec(out, 1, 2, 0, "position about the joint");
    // Normals take the rotation but not the translation, or the joint's offset would show up in x.
    m.SkinNormal(v, n, out);
    ExpectVec(out, 0, 1, 0, "normal");
    v.weights[0] = 50;  // half the influence, not renormalised
    // The other 50 falls to the fourth influence, which the zero second weight keeps out of reach,
    // so the normal comes back with length .5.
    m.SkinNormal(v, n, out);
    ExpectVec(out, 0, 0.5f, 0, "half normal");
}

}  // namespace
