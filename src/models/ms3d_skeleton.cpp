// Skeletal posing and skinning of an msModel: rest matrices, keyframe
// interpolation (Hermite positions, slerped rotations) and vertex blending.
#include "models/ms3d_model.h"
#include <cmath>
#include <cstring>

namespace {

// Defaults to the identity rotation, which InterpolateRotation returns for a joint without
// rotation keys. Values must have unit length, because QuaternionToMatrix does not normalize them.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
};

// Angles are in radians, and the result turns a column vector about x by a[0], then y by a[1],
// then z by a[2]. EulerToQuaternion must keep the same order, or keyed rotations would not match
// the rest pose.
void EulerToMatrix(const float a[3], msMatrix m) {
    float sr = sinf(a[0]), cr = cosf(a[0]);
    float sp = sinf(a[1]), cp = cosf(a[1]);
    float sy = sinf(a[2]), cy = cosf(a[2]);
    m[0][0] = cp * cy;
    m[0][1] = sr * sp * cy - cr * sy;
    m[0][2] = cr * sp * cy + sr * sy;
    m[1][0] = cp * sy;
    m[1][1] = sr * sp * sy + cr * cy;
    m[1][2] = cr * sp * sy - sr * cy;
    m[2][0] = -sp;
    m[2][1] = sr * cp;
    m[2][2] = cr * cp;
    // The translation column is cleared here; BuildSkeleton fills it from the joint's position
    // afterwards.
    m[0][3] = m[1][3] = m[2][3] = 0.0f;
}

// Half angles are used because a quaternion holds the sine and cosine of half the turn: a[0] = pi
// alone gives x = 1, w = 0.
Quaternion EulerToQuaternion(const float a[3]) {
    float sr = sinf(a[0] * 0.5f), cr = cosf(a[0] * 0.5f);
    float sp = sinf(a[1] * 0.5f), cp = cosf(a[1] * 0.5f);
    float sy = sinf(a[2] * 0.5f), cy = cosf(a[2] * 0.5f);
    Quaternion q;
    q.x = sr * cp * cy - cr * sp * sy;
    q.y = cr * sp * cy + sr * cp * sy;
    q.z = cr * cp * sy - sr * sp * cy;
    q.w = cr * cp * cy + sr * sp * sy;
    return q;
}

// Writes only the 3x3 rotation part. Column 3 stays as it was, so the caller must set the
// translation itself.
void QuaternionToMatrix(const Quaternion& q, msMatrix m) {
    m[0][0] = 1 - 2 * q.y * q.y - 2 * q.z * q.z;
    m[0][1] = 2 * q.x * q.y - 2 * q.w * q.z;
    m[0][2] = 2 * q.x * q.z + 2 * q.w * q.y;
    m[1][0] = 2 * q.x * q.y + 2 * q.w * q.z;
    m[1][1] = 1 - 2 * q.x * q.x - 2 * q.z * q.z;
    m[1][2] = 2 * q.y * q.z - 2 * q.w * q.x;
    m[2][0] = 2 * q.x * q.z - 2 * q.w * q.y;
    m[2][1] = 2 * q.y * q.z + 2 * q.w * q.x;
    m[2][2] = 1 - 2 * q.x * q.x - 2 * q.y * q.y;
}

// out = a * b; out may not alias a or b.
void Concatenate(const msMatrix a, const msMatrix b, msMatrix out) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
        // The matrices have an implied last row 0 0 0 1, so b's translation is rotated by a before
        // a's own is added. The product applies b first, then a.
        out[i][3] = a[i][0] * b[0][3] + a[i][1] * b[1][3] + a[i][2] * b[2][3] + a[i][3];
    }
}

void CopyMatrix(const msMatrix from, msMatrix to) { memcpy(to, from, sizeof(msMatrix)); }

Quaternion Slerp(const Quaternion& p, Quaternion q, float t) {
    float a = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
              (p.z - q.z) * (p.z - q.z) + (p.w - q.w) * (p.w - q.w);
    float b = (p.x + q.x) * (p.x + q.x) + (p.y + q.y) * (p.y + q.y) +
              (p.z + q.z) * (p.z + q.z) + (p.w + q.w) * (p.w + q.w);
    // q and -q are the same rotation. The difference a - b equals -4 times the dot product, so
    // flipping q when a is larger makes the dot product non-negative and the blend takes the
    // shorter arc.
    if (a > b) q = {-q.x, -q.y, -q.z, -q.w};
    float dot = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
    Quaternion r;
    if (1.0f + dot > 1e-8f) {
        float kp, kq;
        // Nearly equal rotations would divide by a sine close to zero, so they are mixed linearly.
        // This also keeps a dot product rounded slightly above 1 away from acosf, which would
        // return NaN.
        if (1.0f - dot > 1e-8f) {
            float omega = acosf(dot);
            float s = sinf(omega);
            // With perpendicular quaternions omega is pi/2, so t = 0.5 weights both by about 0.707
            // and the result keeps unit length.
            kp = sinf((1.0f - t) * omega) / s;
            kq = sinf(t * omega) / s;
        } else {
            kp = 1.0f - t;
            kq = t;
        }
        r = {kp * p.x + kq * q.x, kp * p.y + kq * q.y, kp * p.z + kq * q.z, kp * p.w + kq * q.w};
    } else {
        const float halfPi = 1.57079632679f;
        Quaternion o = {-p.y, p.x, -p.w, p.z};
        float kp = sinf((1.0f - t) * halfPi), kq = sinf(t * halfPi);
        r = {kp * p.x + kq * o.x, kp * p.y + kq * o.y, kp * p.z + kq * o.z, p.z};
    }
    return r;
}

// The interval [keys[i].time, keys[i+1].time) that holds frame, or -1.
int FindInterval(const std::vector<msKeyframe>& keys, float frame) {
    // Writing i + 1 < size avoids unsigned wraparound on an empty list. Two keys at the same time
    // can never match, so callers may divide by the interval's length.
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        if (keys[i].time <= frame && frame < keys[i + 1].time) return static_cast<int>(i);
    return -1;
}

// The key to hold outside every interval: first before the start, last at and after the end.
const msKeyframe* HeldKey(const std::vector<msKeyframe>& keys, float frame) {
    // The list must not be empty. Callers ask only after FindInterval has failed, so null is left
    // for comparisons with NaN, and they then fall back to no movement or no rotation.
    if (frame < keys.front().time) return &keys.front();
    if (frame >= keys.back().time) return &keys.back();
    return nullptr;
}

// Yields an offset from the joint's rest position, not a position of its own, so a joint without
// position keys gets zero.
void InterpolatePosition(const msJoint& j, float frame, float p[3]) {
    p[0] = p[1] = p[2] = 0.0f;
    const std::vector<msKeyframe>& keys = j.positionKeys;
    if (keys.empty()) return;
    int i = FindInterval(keys, frame);
    if (i < 0) {
        if (const msKeyframe* k = HeldKey(keys, frame)) memcpy(p, k->value, sizeof k->value);
        return;
    }
    const msKeyframe& k0 = keys[i];
    const msKeyframe& k1 = keys[i + 1];
    float t = (frame - k0.time) / (k1.time - k0.time);
    float t2 = t * t, t3 = t2 * t;
    // Hermite weights: h1 and h2 scale the two key values, h3 and h4 the leaving and arriving
    // tangents. At t = 0.5 they are 0.5, 0.5, 0.125 and -0.125.
    float h1 = 2 * t3 - 3 * t2 + 1, h2 = -2 * t3 + 3 * t2, h3 = t3 - 2 * t2 + t, h4 = t3 - t2;
    // Tangents exist once the skeleton is built; before that they count as zero.
    bool tangents = j.tangents.size() == keys.size();
    for (int a = 0; a < 3; ++a) {
        float out = tangents ? j.tangents[i].out[a] : 0.0f;
        float in = tangents ? j.tangents[i + 1].in[a] : 0.0f;
        p[a] = h1 * k0.value[a] + h3 * out + h2 * k1.value[a] + h4 * in;
    }
}

Quaternion InterpolateRotation(const msJoint& j, float frame) {
    const std::vector<msKeyframe>& keys = j.rotationKeys;
    if (keys.empty()) return {};
    int i = FindInterval(keys, frame);
    if (i < 0) {
        const msKeyframe* k = HeldKey(keys, frame);
        return k ? EulerToQuaternion(k->value) : Quaternion{};
    }
    const msKeyframe& k0 = keys[i];
    const msKeyframe& k1 = keys[i + 1];
    float t = (frame - k0.time) / (k1.time - k0.time);
    // Keys are turned into quaternions before blending, because mixing the three angles separately
    // would not follow a single steady turn.
    return Slerp(EulerToQuaternion(k0.value), EulerToQuaternion(k1.value), t);
}

// p' = S^-1 p for a rigid rest matrix: transposed rotation applied to p - translation.
void InverseRigid(const msMatrix s, const float p[3], float out[3]) {
    // The transpose is the inverse only while the matrix has no scale or shear, which holds for
    // rest matrices built from rotations and translations. Working on the copy d lets out alias p.
    float d[3] = {p[0] - s[0][3], p[1] - s[1][3], p[2] - s[2][3]};
    for (int i = 0; i < 3; ++i) out[i] = s[0][i] * d[0] + s[1][i] * d[1] + s[2][i] * d[2];
}

// For directions, which have no position, so the translation is ignored. Here out must not alias
// n, since n is still read after out[0] is written.
void InverseRotate(const msMatrix s, const float n[3], float out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = s[0][i] * n[0] + s[1][i] * n[1] + s[2][i] * n[2];
}

void Rotate(const msMatrix m, const float v[3], float out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

void Transform(const msMatrix m, const float v[3], float out[3]) {
    Rotate(m, v, out);
    for (int i = 0; i < 3; ++i) out[i] += m[i][3];
}

}  // namespace

void msModel::BuildSkeleton() {
    // Parents must be known first. They always have a lower index, so one forward pass finds each
    // parent's globalSkeleton already built.
    ResolveParentIndices();
    for (size_t i = 0; i < joints.size(); ++i) {
        msJoint& j = joints[i];
        EulerToMatrix(j.rotation, j.localSkeleton);
        for (int a = 0; a < 3; ++a) j.localSkeleton[a][3] = j.position[a];
        if (j.parentIndex < 0)
            CopyMatrix(j.localSkeleton, j.globalSkeleton);
        else
            Concatenate(joints[j.parentIndex].globalSkeleton, j.localSkeleton, j.globalSkeleton);
    }
    ComputePositionTangents();
}

void msModel::ComputePositionTangents() {
    for (msJoint& j : joints) {
        const std::vector<msKeyframe>& keys = j.positionKeys;
        size_t n = keys.size();
        // One zeroed entry per key, even when the loop skips the joint: InterpolatePosition uses
        // tangents only if the two counts match.
        j.tangents.assign(n, msTangent{});
        // With two keys or fewer the tangents stay zero, so movement between two keys eases in and
        // out.
        if (n <= 2) continue;
        for (size_t k = 0; k < n; ++k) {
            // Neighbours wrap around, so the first key takes the last as its predecessor and the
            // last takes the first as its successor.
            size_t k0 = k == 0 ? n - 1 : k - 1;
            size_t k2 = k == n - 1 ? 0 : k + 1;
            float dt1 = keys[k].time - keys[k0].time;
            float dt2 = keys[k2].time - keys[k].time;
            float dt = dt1 + dt2;
            // Coinciding times leave no finite tangent: keep it zero.
            if (dt == 0.0f || !std::isfinite(dt)) continue;
            for (int a = 0; a < 3; ++a) {
                float d = keys[k2].value[a] - keys[k0].value[a];
                // The vector between the neighbours is shared out by time. For a middle key at 11
                // between keys at 1 and 31, dt1 = 10 and dt2 = 20, so in gets a third of d and out
                // two thirds.
                j.tangents[k].in[a] = d * dt1 / dt;
                j.tangents[k].out[a] = d * dt2 / dt;
            }
        }
    }
}

void msModel::PoseAtFrame(float frame) {
    // A negative frame selects the rest pose. The negative currentTime stored below also makes
    // CountInfluences return 0, so vertices are left unskinned.
    if (frame < 0.0f) {
        for (msJoint& j : joints) {
            CopyMatrix(j.localSkeleton, j.local);
            CopyMatrix(j.globalSkeleton, j.global);
        }
    } else {
        // Ascending order is required, as PoseJoint reads the parent's global matrix for this same
        // frame.
        for (size_t i = 0; i < joints.size(); ++i) PoseJoint(static_cast<int>(i), frame);
    }
    currentTime = frame;
}

// Poses one joint and leaves currentTime and its children alone, so its parent must already be
// posed at the same frame.
void msModel::PoseJoint(int index, float frame) {
    if (index < 0 || index >= static_cast<int>(joints.size())) return;
    msJoint& j = joints[index];
    float p[3];
    InterpolatePosition(j, frame, p);
    msMatrix animation;
    QuaternionToMatrix(InterpolateRotation(j, frame), animation);
    for (int a = 0; a < 3; ++a) animation[a][3] = p[a];
    // Keys are relative to the rest pose, so the animation is applied inside the joint's rest
    // frame. Without keys it is the identity and local equals localSkeleton.
    Concatenate(j.localSkeleton, animation, j.local);
    int parent = j.parentIndex;
    if (parent < 0 || parent >= index)
        CopyMatrix(j.local, j.global);
    else
        Concatenate(joints[parent].global, j.local, j.global);
}

void msModel::GatherInfluences(const msVertex& vertex, int indices[4], int weights[4]) const {
    indices[0] = vertex.bone;
    for (int k = 0; k < 3; ++k) indices[k + 1] = vertex.extraBones[k];
    weights[0] = 100;
    weights[1] = weights[2] = weights[3] = 0;
    if (vertex.weights[0] || vertex.weights[1] || vertex.weights[2]) {
        for (int k = 0; k < 3; ++k) weights[k] = vertex.weights[k];
        // Weights are percentages and the fourth is whatever remains: 50, 30, 10 leaves 10. Stored
        // weights adding up to more than 100 make it negative, and CountInfluences stops there.
        // With all three zero, the first bone keeps the full 100.
        weights[3] = 100 - vertex.weights[0] - vertex.weights[1] - vertex.weights[2];
    }
}

namespace {

// The leading usable influences of a vertex and their factors; 0 when the
// vertex is not skinned in the current pose.
int CountInfluences(const msModel& m, const msVertex& v, int indices[4], float factors[4]) {
    int weights[4];
    m.GatherInfluences(v, indices, weights);
    const int joints = static_cast<int>(m.joints.size());
    // Without a valid first bone the vertex is not skinned at all, whatever its extra bones say.
    if (indices[0] < 0 || indices[0] >= joints || m.currentTime < 0.0f) return 0;
    int count = 0;
    // Stops at the first unusable influence. Weights 50, 30, 20 leave 0 for the fourth, giving
    // three factors: 0.5, 0.3 and 0.2.
    while (count < 4 && weights[count] > 0 && indices[count] >= 0 && indices[count] < joints) {
        factors[count] = weights[count] / 100.0f;
        ++count;
    }
    // Reached when the first weight is 0 but another is not. The first bone, already checked
    // above, then moves the vertex alone.
    if (count == 0) {
        factors[0] = 1.0f;
        count = 1;
    }
    return count;
}

}  // namespace

// Only as many factors as the returned count are written, while indices receives all four stored
// bone numbers, including unusable ones.
int msModel::SkinInfluences(const msVertex& vertex, int indices[4], float factors[4]) const {
    return CountInfluences(*this, vertex, indices, factors);
}

void msModel::SkinPosition(const msVertex& vertex, float out[3]) const {
    int indices[4];
    float factors[4];
    int count = CountInfluences(*this, vertex, indices, factors);
    if (count == 0) {
        memcpy(out, vertex.position, sizeof vertex.position);
        return;
    }
    out[0] = out[1] = out[2] = 0.0f;
    for (int k = 0; k < count; ++k) {
        const msJoint& j = joints[indices[k]];
        float rest[3], posed[3];
        // The stored position is in model space. It is taken into the joint's rest space, then
        // carried out by the posed matrix, so a joint still at rest returns it unchanged apart
        // from rounding.
        InverseRigid(j.globalSkeleton, vertex.position, rest);
        Transform(j.global, rest, posed);
        for (int a = 0; a < 3; ++a) out[a] += factors[k] * posed[a];
    }
}

// Uses the same influences as SkinPosition but rotations only, so normals turn with the surface
// without being shifted. The blended sum is not normalized here.
void msModel::SkinNormal(const msVertex& vertex, const float normal[3], float out[3]) const {
    int indices[4];
    float factors[4];
    int count = CountInfluences(*this, vertex, indices, factors);
    if (count == 0) {
        memcpy(out, normal, 3 * sizeof(float));
        return;
    }
    out[0] = out[1] = out[2] = 0.0f;
    for (int k = 0; k < count; ++k) {
        const msJoint& j = joints[indices[k]];
        float rest[3], posed[3];
        InverseRotate(j.globalSkeleton, normal, rest);
        Rotate(j.global, rest, posed);
        for (int a = 0; a < 3; ++a) out[a] += factors[k] * posed[a];
    }
}
