// The editor's figures: stepped and drawn in roster order, and the local
// one's picture read back from the frame.
#include "app/editor_scene.h"
#include "app/editor_view.h"
#include "game/figure_store.h"
#include "game/idle.h"
#include "gui/zux_core.h"
#include "figure/figure.h"
#include <GL/gl.h>
#include <allegro.h>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kDegreesPerUnit = 1.40625f;  // 360 / 256
// How far a figure's picture reaches around its body's centre, in body sizes:
// room for the hat above and the feet below.
constexpr float kPictureReach = 1.3f;

// Figure i of the frame: the local one in single player, else roster order.
template <class F>
void ForEachShownFigure(GameData& game, F&& f) {
    if (game.mode == ModeSingle) {
        if (PlayerInfo* local = game.LocalPlayer()) f(*local, 0.0f);
        return;
    }
    const int count = static_cast<int>(game.roster.size());
    for (int i = 0; i < count; ++i)
        f(game.roster[static_cast<size_t>(i)], static_cast<float>(RowFigureX(i, count)));
}

}  // namespace

int EditorSkyColour() { return makecol(161, 214, 255); }

void StepFigures(GameData& game) {
    ForEachShownFigure(game, [&](PlayerInfo& player, float) { StepFigure(game, player); });
}

namespace {

// Where the figure drawn at x shows on the screen under the current GL
// matrices: a square around its body's centre, kept inside the screen.
ScreenSquare ProjectFigure(GameData& game, const PlayerInfo& player, float x) {
    ScreenSquare square;
    const CharacterInfo* body = game.CharacterOf(player);
    if (!body) return square;
    // The body as its look sizes it (and the placement stands it).
    const float size = ClampLook(CategoryCharacter, player.looks[CategoryCharacter]).size;
    const Vector3 half(body->model.halfSize.x * size, body->model.halfSize.y * size, body->model.halfSize.z * size);
    Vector3 centre(x, 0.0f, 0.0f);
    if (game.mode != ModeSingle) {
        centre.y += half.y;
        centre.z += half.z;
    }
    const double scale = body->scale;
    const double reach = std::max(half.x, half.y) * kPictureReach;
    const ScreenPoint c = ProjectToScreen(scale * centre.x, scale * centre.y, scale * centre.z);
    const ScreenPoint t = ProjectToScreen(scale * centre.x, scale * (centre.y + reach), scale * centre.z);
    const int halfSide = static_cast<int>(std::lround(std::hypot(t.x - c.x, t.y - c.y)));
    square.size = std::min({2 * halfSide, SCREEN_W, SCREEN_H});
    square.x = std::clamp(static_cast<int>(std::lround(c.x)) - square.size / 2, 0, SCREEN_W - square.size);
    square.y = std::clamp(static_cast<int>(std::lround(c.y)) - square.size / 2, 0, SCREEN_H - square.size);
    return square;
}

}  // namespace

void DrawFigures(GameData& game, const EditorSession& session, ScreenSquare* local, std::vector<NameTagInfo>* tags) {
    const ViewCamera camera = EditorCamera(game, session);
    SetupView3D(camera);
    SceneLights lights;
    glPushMatrix();
    glRotatef(game.sway, 0.0f, 1.0f, 0.0f);
    glRotatef(game.viewRotation.x * kDegreesPerUnit, 1.0f, 0.0f, 0.0f);
    glRotatef(game.viewRotation.y * kDegreesPerUnit, 0.0f, 1.0f, 0.0f);
    glRotatef(game.viewRotation.z * kDegreesPerUnit, 0.0f, 0.0f, 1.0f);
    const PlayerInfo* localPlayer = game.LocalPlayer();
    FigureFrame frame;
    ForEachShownFigure(game, [&](const PlayerInfo& player, float x) {
        FigurePlacement placement = PlaceFigure(game, player, x, 0.0f, 0.0f);
        if (local && &player == localPlayer) *local = ProjectFigure(game, player, x);
        NameTagInfo tag;
        if (tags && ProjectNameTag(placement, player, tag)) tags->push_back(tag);
        frame.Add(std::move(placement));
    });
    frame.Draw();
    glPopMatrix();
}

RgbaImage FigurePicture(GameData& game, const EditorSession& session) {
    ZUX_Leave2D();
    ZUX_ClearScreen(EditorSkyColour());
    ScreenSquare square;
    DrawFigures(game, session, &square);
    if (square.size <= 0) return RgbaImage();
    const RgbaImage frame = ReadFramePixels(square.x, square.y, square.size, square.size);
    return ScaleImage(frame, kFigurePictureSize, kFigurePictureSize);
}
