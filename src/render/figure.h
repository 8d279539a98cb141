// Drawing an assembled figure: the camera, the two scene lights, the body
// with its parts at the attach points, as the idle step left them.
#pragma once
#include "render/vector3.h"

struct FigurePlacement;
struct PlacedModel;
struct PlayerInfo;

struct ViewCamera {
    Vector3 eye;
    Vector3 target;
    Vector3 up{0.0f, 1.0f, 0.0f};
};

void SetupView3D(const ViewCamera& camera);

// Switches the two directional lights on for its lifetime.
class SceneLights {
public:
    SceneLights();
    ~SceneLights();
    SceneLights(const SceneLights&) = delete;
    SceneLights& operator=(const SceneLights&) = delete;
};

void DrawFigure(const PlayerInfo& player, float x, float y, float z);
// Whether the placed figure shows so small under the current GL matrices
// that its parts are drawn with their far models (where they have them).
bool FigureDrawnSmall(const FigurePlacement& placement);

// Whether nothing of the placed model can show under the current GL matrices
// (DrawFigure leaves such models out; an animated one is always drawn).
bool PlacedOutOfView(const PlacedModel& placed);
