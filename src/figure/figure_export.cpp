// The export of a figure: its placement as a node tree under one node that
// turns the program's units and axes into glTF's, then written as a .glb.
#include "figure/figure_export.h"
#include "game/categories.h"
#include "game/figure_file.h"
#include "figure/figure_export_model.h"
#include <memory>

namespace {

int AddNode(GltfScene& scene, const std::string& name, const Matrix4& matrix, int parent) {
    GltfNode node;
    node.name = name;
    for (int i = 0; i < 16; ++i) node.matrix[i] = matrix.m[i];
    scene.nodes.push_back(node);
    const int index = static_cast<int>(scene.nodes.size()) - 1;
    scene.nodes[static_cast<size_t>(parent)].children.push_back(index);
    return index;
}

std::string Describe(const PlacedModel& placed) {
    const std::string name = placed.name ? *placed.name : std::string();
    return FigureKey(placed.category) + " \"" + name + "\"";
}

std::string NodeName(const PlacedModel& placed) {
    const bool paired = CategoryOf(placed.category).kind == RecordKind::Paired;
    const std::string name = FigureKey(placed.category) + " " + (placed.name ? *placed.name : std::string());
    if (!paired) return name;
    return name + (placed.side == 0 ? " (left)" : " (right)");
}

// An animated model with no frames has no list to draw, so it shows nothing.
bool DrawsNothing(const ModelResource& model) {
    return model.animated && model.model->totalFrames <= 0;
}

// A static model's mesh, as its current list draws it (posed in its drawn
// frame when it is an animated part).
int AddStaticMesh(ExportContext& context, const PlacedModel& placed) {
    if (DrawsNothing(*placed.model)) return -1;
    const std::vector<int> materials = AddModelMaterials(context, placed);
    if (!placed.model->animated) return AddModelMesh(context, placed, materials, Matrix4(), nullptr);
    ModelPose drawn(*placed.model->model, DrawnFrame(*placed.model));
    return AddModelMesh(context, placed, materials, Matrix4(), nullptr);
}

class FigureWriter {
public:
    FigureWriter(GltfScene& scene, ExportContext& context, const FigurePlacement& placement)
        : scene_(scene), context_(context), placement_(placement) {}

    bool Write(const std::string& figureName, std::string& error) {
        GltfNode root;
        root.name = figureName.empty() ? std::string("figure") : figureName;
        const Matrix4 toGltf = GltfFromProgram();
        for (int i = 0; i < 16; ++i) root.matrix[i] = toGltf.m[i];
        scene_.nodes.push_back(root);
        scene_.roots.push_back(0);

        const PlacedModel& body = placement_.models.front();
        if (!Invert(body.matrix, bodyInverse_)) {
            error = "Unable to export a figure of scale 0";
            return false;
        }
        const int bodyNode = AddNode(scene_, body.name ? *body.name : std::string(), body.matrix, 0);
        skinned_ = body.model->animated && DrawnFrame(*body.model) >= 0;
        if (skinned_)
            AddSkinnedBody(body, bodyNode, toGltf * body.matrix);
        else
            scene_.nodes[static_cast<size_t>(bodyNode)].mesh = AddStaticMesh(context_, body);

        for (size_t i = 1; i < placement_.models.size(); ++i) AddPart(placement_.models[i]);
        return true;
    }

private:
    // glTF ignores a skinned mesh's own node placement, and readers differ
    // when it has one: the mesh hangs from the scene with none, its rest
    // positions baked into `bind`, the space of the skin's bind pose.
    void AddSkinnedBody(const PlacedModel& body, int bodyNode, const Matrix4& bind) {
        AddSkeleton(context_, body, bodyNode, bind, skeleton_);
        const std::vector<int> materials = AddModelMaterials(context_, body);
        int mesh = -1;
        {
            ModelPose rest(*body.model->model, -1);
            mesh = AddModelMesh(context_, body, materials, bind, &skeleton_.weights);
        }
        if (mesh < 0) return;
        GltfNode node;
        node.name = (body.name ? *body.name : std::string()) + " (skin)";
        node.mesh = mesh;
        node.skin = skeleton_.skin;
        scene_.nodes.push_back(node);
        scene_.roots.push_back(static_cast<int>(scene_.nodes.size()) - 1);
    }

    // A part follows the joint it sits on, and stands where it is drawn.
    void AddPart(const PlacedModel& part) {
        int parent = 0;
        Matrix4 local = part.matrix;
        if (skinned_) {
            const double origin[3] = {0, 0, 0};
            double seat[3];
            TransformPoint(bodyInverse_ * part.matrix, origin, seat);
            const int joint = JointUnder(skeleton_, seat);
            Matrix4 jointInverse;
            if (joint >= 0 &&
                Invert(placement_.models.front().matrix * skeleton_.posed[static_cast<size_t>(joint)],
                       jointInverse)) {
                parent = skeleton_.nodes[static_cast<size_t>(joint)];
                local = jointInverse * part.matrix;
            }
        }
        const int node = AddNode(scene_, NodeName(part), local, parent);
        scene_.nodes[static_cast<size_t>(node)].mesh = AddStaticMesh(context_, part);
    }

    GltfScene& scene_;
    ExportContext& context_;
    const FigurePlacement& placement_;
    Matrix4 bodyInverse_;
    bool skinned_ = false;
    BodySkeleton skeleton_;
};

// Models read again from their files for an export, where the drawn ones let
// go of their geometry once their lists were compiled; freed with the export.
struct ReadAgain {
    std::vector<std::unique_ptr<ModelResource>> models;
    ~ReadAgain() {
        for (auto& model : models) model->Free();
    }
    // Points `placed` at a model with its geometry; false with `error` set.
    bool Fill(PlacedModel& placed, std::string& error) {
        if (!placed.model->geometryReleased) return true;
        models.push_back(std::make_unique<ModelResource>());
        std::string why;
        if (!placed.model->ReadGeometryAgain(*models.back(), why)) {
            error = "Unable to export: " + why;
            return false;
        }
        placed.model = models.back().get();
        return true;
    }
};

}  // namespace

Matrix4 GltfFromProgram() { return Matrix4::Scaling(-0.01, 0.01, -0.01); }

bool ExportFigure(const GameData& game, const PlayerInfo& player, const TextureSource& textures,
                  std::string& glb, std::string& error, ExportSummary* summary) {
    FigurePlacement placement = PlaceFigure(game, player, 0.0f, 0.0f, 0.0f);
    if (placement.models.empty()) {
        error = "Unable to export: the figure has no body";
        return false;
    }
    ReadAgain readAgain;
    for (PlacedModel& placed : placement.models) {
        if (!placed.model->loaded || !placed.model->model) {
            error = "Unable to export: the " + Describe(placed) + " has no model";
            return false;
        }
        if (!readAgain.Fill(placed, error)) return false;
    }
    GltfScene scene;
    ExportSummary counts;
    ExportContext context{scene, textures, counts, {}};
    FigureWriter writer(scene, context, placement);
    if (!writer.Write(player.name, error)) return false;
    if (!WriteGlb(scene, glb, error)) return false;
    if (summary) *summary = counts;
    return true;
}
