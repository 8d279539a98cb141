// The figure's placement: body scale, body size and floor lift, then each
// part at its attach point with its look, the eyes' turn, the eyebrows'
// raise and the hat's offset.
#include "figure/figure_placement.h"
#include "game/part_look.h"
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

// As DrawAt: moved to the point, turned about -y, then tipped about x; then
// sized about its own centre, which is the point.
Matrix4 PartMatrix(const Matrix4& figure, const Vector3& at, float angleX, float angleY, float size) {
    Matrix4 m = figure * Matrix4::Translation(at.x, at.y, at.z);
    if (angleY != 0.0f) m = m * Matrix4::Rotation(angleY * kDegreesPerUnit, 0.0, -1.0, 0.0);
    if (angleX != 0.0f) m = m * Matrix4::Rotation(angleX * kDegreesPerUnit, 1.0, 0.0, 0.0);
    if (size != 1.0f) m = m * Matrix4::Scaling(size, size, size);
    return m;
}

// A model's place and turn as the placer hands them on.
struct Seat {
    Vector3 at;
    float angleX = 0.0f, angleY = 0.0f;
    bool backFaces = false;
};

class Placer {
public:
    Placer(FigurePlacement& out, const Matrix4& figure, const CharacterInfo& body, const PlayerInfo& player,
           float bodySize)
        : out_(out), figure_(figure), body_(body), player_(player), bodySize_(bodySize) {}

    void Add(const ModelResource& model, PartCategory category, int side, const std::string& name,
             const Seat& seat, float size) {
        PlacedModel placed;
        placed.model = &model;
        placed.matrix = PartMatrix(figure_, seat.at, seat.angleX, seat.angleY, size);
        placed.category = category;
        placed.side = side;
        placed.name = &name;
        placed.showsBackFaces = seat.backFaces;
        placed.paint = player_.looks[category].colour;
        out_.models.push_back(placed);
    }

    void Paired(const std::vector<PairedPartInfo>& records, PartCategory category, AttachPoint left,
                AttachPoint right, const Vector3& angles, float lift) {
        const PairedPartInfo* part = PartAt(records, player_.Part(category));
        if (!part) return;
        const PartLook look = LookOf(category);
        Seat seat{Placed(left, look, lift, -look.spacing), angles.x, angles.y, false};
        Add(part->leftModel, category, 0, part->name, seat, look.size);
        seat.at = Placed(right, look, lift, look.spacing);
        Add(part->rightModel, category, 1, part->name, seat, look.size);
    }

    void Single(const std::vector<PartInfo>& records, PartCategory category, AttachPoint at) {
        const PartInfo* part = PartAt(records, player_.Part(category));
        if (!part) return;
        const PartLook look = LookOf(category);
        Add(part->model, category, 0, part->name, Seat{Placed(at, look, 0.0f, 0.0f)}, look.size);
    }

    void Hat(const std::vector<HatInfo>& records) {
        const HatInfo* hat = PartAt(records, player_.Part(CategoryHat));
        if (!hat) return;
        const PartLook look = LookOf(CategoryHat);
        // Sized about the body's Hat point, so the offset that seats it grows with it.
        Vector3 at = Placed(::Hat, look, 0.0f, 0.0f);
        at = Vector3(at.x + hat->offset.x * look.size, at.y + hat->offset.y * look.size,
                     at.z + hat->offset.z * look.size);
        Add(hat->model, CategoryHat, 0, hat->name, Seat{at, 0.0f, 0.0f, hat->backfaces}, look.size);
    }

private:
    PartLook LookOf(PartCategory category) const { return ClampLook(category, player_.looks[category]); }

    // An attach point where the sized body has it, moved by the look.
    Vector3 Placed(AttachPoint point, const PartLook& look, float lift, float outwards) const {
        const Vector3& a = body_.attach[point];
        return Vector3(a.x * bodySize_ + outwards, a.y * bodySize_ + lift + look.raise, a.z * bodySize_);
    }

    FigurePlacement& out_;
    const Matrix4& figure_;
    const CharacterInfo& body_;
    const PlayerInfo& player_;
    const float bodySize_;
};

bool AnySized(const PlayerInfo& player) {
    for (int c = 0; c < kCategoryCount; ++c)
        if (ClampLook(c, player.looks[c]).size != 1.0f) return true;
    return false;
}

}  // namespace

FigurePlacement PlaceFigure(const GameData& game, const PlayerInfo& player, float x, float y,
                            float z) {
    FigurePlacement placement;
    // A body index that no longer fits the catalogue places nothing.
    const CharacterInfo* body = game.CharacterOf(player);
    if (!body) return placement;

    const float bodySize = ClampLook(CategoryCharacter, player.looks[CategoryCharacter]).size;
    placement.scaled = body->scale != 1.0f || AnySized(player);
    if (game.mode != ModeSingle) {
        // Figures of every size stand on one floor and line up in depth.
        y += body->model.halfSize.y * bodySize;
        z += body->model.halfSize.z * bodySize;
    }
    Matrix4 figure;
    if (body->scale != 1.0f) figure = Matrix4::Scaling(body->scale, body->scale, body->scale);
    figure = figure * Matrix4::Translation(x, y, z);

    Placer placer(placement, figure, *body, player, bodySize);
    placer.Add(body->model, CategoryCharacter, 0, body->name, Seat(), bodySize);
    const Vector3 still;
    placer.Paired(game.eyes, CategoryEyes, LeftEye, RightEye, player.eyeLook, 0.0f);
    placer.Paired(game.ears, CategoryEars, LeftEar, RightEar, still, 0.0f);
    placer.Single(game.noses, CategoryNose, Nose);
    placer.Single(game.mouths, CategoryMouth, Mouth);
    placer.Paired(game.eyebrows, CategoryEyebrows, LeftEyebrow, RightEyebrow, still, player.eyebrowRaise);
    placer.Single(game.moustaches, CategoryMoustache, Moustache);
    placer.Paired(game.feet, CategoryFeet, LeftFoot, RightFoot, still, 0.0f);
    placer.Hat(game.hats);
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
