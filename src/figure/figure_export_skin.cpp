// An animated body in the export: its joints as nodes standing as in the
// drawn frame, the skin with the weights the program blends with, and one
// animation sampled at every frame the program compiles, looping as it does.
#include "figure/figure_export_model.h"
#include <cmath>

namespace {

// Joints times frames beyond which an animation is not sampled (a bound on
// the memory a hostile file could ask for; the default bodies use a few hundred).
constexpr long kMaxJointFrames = 4 * 1000 * 1000;

Matrix4 FromMs3d(const msMatrix m) {
    Matrix4 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) out.at(r, c) = m[r][c];
    return out;
}

void Append(std::vector<float>& to, const double* values, int count) {
    for (int i = 0; i < count; ++i) to.push_back(static_cast<float>(values[i]));
}

// The joints of a vertex as the program blends it: its influences in the
// current pose, one weight per joint, scaled to add up to 1. A vertex the
// program leaves unskinned goes to `unskinned`.
VertexSkin SkinOf(const msModel& model, const msVertex& vertex, int unskinned, int& strongest) {
    int indices[4];
    float factors[4];
    const int count = model.SkinInfluences(vertex, indices, factors);
    VertexSkin skin;
    strongest = -1;
    if (count == 0) {
        skin.joints[0] = static_cast<uint16_t>(unskinned);
        return skin;
    }
    int used = 0;
    float total = 0.0f;
    skin.weights[0] = 0.0f;
    for (int k = 0; k < count; ++k) {
        int slot = 0;
        while (slot < used && skin.joints[slot] != indices[k]) ++slot;
        if (slot == used) {
            skin.joints[used] = static_cast<uint16_t>(indices[k]);
            skin.weights[used++] = 0.0f;
        }
        skin.weights[slot] += factors[k];
        total += factors[k];
    }
    float best = -1.0f;
    for (int k = 0; k < used; ++k) {
        skin.weights[k] /= total;
        if (skin.weights[k] > best) {
            best = skin.weights[k];
            strongest = skin.joints[k];
        }
    }
    return skin;
}

// Every joint's local translation and rotation at every frame; rotations
// keep the sign nearest the frame before, so that each step takes the short way.
struct Tracks {
    std::vector<std::vector<double>> translations, rotations;  // by joint, 3 or 4 a frame
};

Tracks SampleFrames(msModel& model) {
    const size_t joints = model.joints.size();
    Tracks tracks;
    tracks.translations.resize(joints);
    tracks.rotations.resize(joints);
    for (int f = 0; f < model.totalFrames; ++f) {
        model.PoseAtFrame(static_cast<float>(f));
        for (size_t j = 0; j < joints; ++j) {
            double t[3], q[4];
            DecomposeRigid(FromMs3d(model.joints[j].local), t, q);
            std::vector<double>& r = tracks.rotations[j];
            if (!r.empty()) {
                const double* before = &r[r.size() - 4];
                if (before[0] * q[0] + before[1] * q[1] + before[2] * q[2] + before[3] * q[3] < 0.0)
                    for (double& v : q) v = -v;
            }
            tracks.translations[j].insert(tracks.translations[j].end(), t, t + 3);
            r.insert(r.end(), q, q + 4);
        }
    }
    return tracks;
}

bool Varies(const std::vector<double>& track, int width) {
    for (size_t i = static_cast<size_t>(width); i < track.size(); ++i)
        if (track[i] != track[i % static_cast<size_t>(width)]) return true;
    return false;
}

// One key a frame, and a last one one frame after the end that repeats the
// first: the loop then lasts total frames / rate, as the program's does.
GltfChannel Channel(int node, bool rotation, const std::vector<double>& track) {
    GltfChannel channel;
    channel.node = node;
    channel.rotation = rotation;
    const int width = rotation ? 4 : 3;
    Append(channel.values, track.data(), static_cast<int>(track.size()));
    double first[4];
    for (int a = 0; a < width; ++a) first[a] = track[static_cast<size_t>(a)];
    if (rotation) {
        const double* last = &track[track.size() - 4];
        if (last[0] * first[0] + last[1] * first[1] + last[2] * first[2] + last[3] * first[3] < 0.0)
            for (double& v : first) v = -v;
    }
    Append(channel.values, first, width);
    return channel;
}

void AddAnimation(ExportContext& context, const PlacedModel& body, const Tracks& tracks,
                  const std::vector<int>& nodes) {
    const msModel& model = *body.model->model;
    GltfAnimation animation;
    animation.name = body.name ? *body.name : std::string("loop");
    for (int f = 0; f <= model.totalFrames; ++f)
        animation.times.push_back(static_cast<float>(f / static_cast<double>(model.animationRate)));
    for (size_t j = 0; j < nodes.size(); ++j) {
        if (Varies(tracks.translations[j], 3))
            animation.channels.push_back(Channel(nodes[j], false, tracks.translations[j]));
        if (Varies(tracks.rotations[j], 4))
            animation.channels.push_back(Channel(nodes[j], true, tracks.rotations[j]));
    }
    if (animation.channels.empty()) return;  // nothing moves
    context.summary.keys = static_cast<int>(animation.times.size());
    context.scene.animations.push_back(animation);
}

int AddJointNode(GltfScene& scene, const std::string& name, const Matrix4& local, int parent) {
    GltfNode node;
    node.name = name;
    node.byMatrix = false;
    DecomposeRigid(local, node.translation, node.rotation);
    scene.nodes.push_back(node);
    const int index = static_cast<int>(scene.nodes.size()) - 1;
    scene.nodes[static_cast<size_t>(parent)].children.push_back(index);
    return index;
}

void AppendInverse(std::vector<double>& to, const Matrix4& m) {
    Matrix4 inverse;
    if (!Invert(m, inverse)) inverse = Matrix4();
    to.insert(to.end(), inverse.m, inverse.m + 16);
}

}  // namespace

ModelPose::ModelPose(msModel& model, int frame) : model_(model), saved_(model.currentTime) {
    model_.PoseAtFrame(static_cast<float>(frame));
}

ModelPose::~ModelPose() { model_.PoseAtFrame(saved_); }

void AddSkeleton(ExportContext& context, const PlacedModel& body, int bodyNode,
                 const Matrix4& bind, BodySkeleton& out) {
    msModel& model = *body.model->model;
    const size_t joints = model.joints.size();
    Tracks tracks;
    const bool sampled = static_cast<long>(joints) * model.totalFrames <= kMaxJointFrames;
    if (sampled) {
        ModelPose restored(model, 0);
        tracks = SampleFrames(model);
    }

    ModelPose drawn(model, DrawnFrame(*body.model));
    GltfSkin skin;
    skin.name = body.name ? *body.name : std::string();
    skin.skeleton = bodyNode;
    for (size_t j = 0; j < joints; ++j) {
        const msJoint& joint = model.joints[j];
        const int parent = joint.parentIndex >= 0 ? out.nodes[static_cast<size_t>(joint.parentIndex)] : bodyNode;
        out.nodes.push_back(AddJointNode(context.scene, Ms3dFieldText(joint.name), FromMs3d(joint.local), parent));
        out.posed.push_back(FromMs3d(joint.global));
        skin.joints.push_back(out.nodes.back());
        AppendInverse(skin.inverseBind, bind * FromMs3d(joint.globalSkeleton));
    }

    // Vertices the program never moves hang on a joint of their own that stays put.
    const int unskinned = static_cast<int>(joints);
    bool anyUnskinned = false;
    for (const msVertex& v : model.vertices) {
        int strongest = -1;
        out.weights.push_back(SkinOf(model, v, unskinned, strongest));
        out.strongestJoint.push_back(strongest);
        anyUnskinned = anyUnskinned || strongest < 0;
        float p[3];
        model.SkinPosition(v, p);
        out.drawnPositions.emplace_back(p[0], p[1], p[2]);
    }
    if (anyUnskinned) {
        skin.joints.push_back(AddJointNode(context.scene, "(unskinned)", Matrix4(), bodyNode));
        AppendInverse(skin.inverseBind, bind);
    }
    context.scene.skins.push_back(skin);
    out.skin = static_cast<int>(context.scene.skins.size()) - 1;
    context.summary.joints = static_cast<int>(skin.joints.size());
    if (sampled && model.totalFrames > 0) AddAnimation(context, body, tracks, out.nodes);
}

int JointUnder(const BodySkeleton& skeleton, const double point[3]) {
    int nearest = -1;
    double best = 0.0;
    for (size_t i = 0; i < skeleton.drawnPositions.size(); ++i) {
        const Vector3& p = skeleton.drawnPositions[i];
        const double dx = p.x - point[0], dy = p.y - point[1], dz = p.z - point[2];
        const double d = dx * dx + dy * dy + dz * dz;
        if (nearest < 0 || d < best) {
            nearest = static_cast<int>(i);
            best = d;
        }
    }
    return nearest < 0 ? -1 : skeleton.strongestJoint[static_cast<size_t>(nearest)];
}
