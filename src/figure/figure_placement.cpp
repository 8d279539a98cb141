// The figure's placement: body scale and floor lift, then each part at its
// attach point with the eyes' turn, the eyebrows' raise and the hat's offset.
#include "figure/figure_placement.h"
#include <cmath>

namespace {

// A part's turn is in units of 360 / 256 degrees, as ModelResource::DrawAt takes it.
constexpr double kDegreesPerUnit = 1.40625;

// The entry a part index names, or null for none and for an index that does
// not fit the catalogue (other players' indices after a reload).
template <class Record>
const Record* PartAt(const std::vector<Record>& records, int index) {
    if (index < 0 || index >= static_cast<int>(records.size())) return nullptr;
    return &records[static_cast<size_t>(index)];
}

// As DrawAt: moved to the point, turned about -y, then tipped about x.
Matrix4 PartMatrix(const Matrix4& figure, const Vector3& at, float angleX, float angleY) {
    Matrix4 m = figure * Matrix4::Translation(at.x, at.y, at.z);
    if (angleY != 0.0f) m = m * Matrix4::Rotation(angleY * kDegreesPerUnit, 0.0, -1.0, 0.0);
    if (angleX != 0.0f) m = m * Matrix4::Rotation(angleX * kDegreesPerUnit, 1.0, 0.0, 0.0);
    return m;
}

class Placer {
public:
    Placer(FigurePlacement& out, const Matrix4& figure, const CharacterInfo& body)
        : out_(out), figure_(figure), body_(body) {}

    void Add(const ModelResource& model, PartCategory category, int side, const std::string& name,
             const Vector3& at, float angleX = 0.0f, float angleY = 0.0f, bool backFaces = false) {
        PlacedModel placed;
        placed.model = &model;
        placed.matrix = PartMatrix(figure_, at, angleX, angleY);
        placed.category = category;
        placed.side = side;
        placed.name = &name;
        placed.showsBackFaces = backFaces;
        out_.models.push_back(placed);
    }

    void Paired(const std::vector<PairedPartInfo>& records, int index, PartCategory category,
                AttachPoint left, AttachPoint right, const Vector3& angles, float lift) {
        const PairedPartInfo* part = PartAt(records, index);
        if (!part) return;
        Add(part->leftModel, category, 0, part->name, Lifted(body_.attach[left], lift), angles.x,
            angles.y);
        Add(part->rightModel, category, 1, part->name, Lifted(body_.attach[right], lift), angles.x,
            angles.y);
    }

    void Single(const std::vector<PartInfo>& records, int index, PartCategory category,
                AttachPoint at) {
        if (const PartInfo* part = PartAt(records, index))
            Add(part->model, category, 0, part->name, body_.attach[at]);
    }

    void Hat(const std::vector<HatInfo>& records, int index) {
        const HatInfo* hat = PartAt(records, index);
        if (!hat) return;
        const Vector3& at = body_.attach[::Hat];
        Add(hat->model, CategoryHat, 0, hat->name,
            Vector3(at.x + hat->offset.x, at.y + hat->offset.y, at.z + hat->offset.z), 0.0f, 0.0f,
            hat->backfaces);
    }

private:
    static Vector3 Lifted(Vector3 point, float lift) {
        point.y += lift;
        return point;
    }

    FigurePlacement& out_;
    const Matrix4& figure_;
    const CharacterInfo& body_;
};

}  // namespace

FigurePlacement PlaceFigure(const GameData& game, const PlayerInfo& player, float x, float y,
                            float z) {
    FigurePlacement placement;
    // A body index that no longer fits the catalogue places nothing.
    const CharacterInfo* body = game.CharacterOf(player);
    if (!body) return placement;

    placement.scaled = body->scale != 1.0f;
    if (game.mode != ModeSingle) {
        // Figures of every size stand on one floor and line up in depth.
        y += body->model.halfSize.y;
        z += body->model.halfSize.z;
    }
    Matrix4 figure;
    if (placement.scaled) figure = Matrix4::Scaling(body->scale, body->scale, body->scale);
    figure = figure * Matrix4::Translation(x, y, z);

    Placer placer(placement, figure, *body);
    placer.Add(body->model, CategoryCharacter, 0, body->name, Vector3());
    const Vector3 still;
    placer.Paired(game.eyes, player.Part(CategoryEyes), CategoryEyes, LeftEye, RightEye,
                  player.eyeLook, 0.0f);
    placer.Paired(game.ears, player.Part(CategoryEars), CategoryEars, LeftEar, RightEar, still, 0.0f);
    placer.Single(game.noses, player.Part(CategoryNose), CategoryNose, Nose);
    placer.Single(game.mouths, player.Part(CategoryMouth), CategoryMouth, Mouth);
    placer.Paired(game.eyebrows, player.Part(CategoryEyebrows), CategoryEyebrows, LeftEyebrow,
                  RightEyebrow, still, player.eyebrowRaise);
    placer.Single(game.moustaches, player.Part(CategoryMoustache), CategoryMoustache, Moustache);
    placer.Paired(game.feet, player.Part(CategoryFeet), CategoryFeet, LeftFoot, RightFoot, still,
                  0.0f);
    placer.Hat(game.hats, player.Part(CategoryHat));
    return placement;
}

int DrawnFrame(const ModelResource& model) {
    if (!model.animated || !model.model) return -1;
    const int frames = model.model->totalFrames;
    if (frames <= 0) return -1;
    // As CurrentList: a frame past the end shows the last, NaN and negatives the first.
    const float frame = model.currentFrame;
    if (frame >= static_cast<float>(frames)) return frames - 1;
    if (frame >= 0.0f) return static_cast<int>(frame);
    return 0;
}
