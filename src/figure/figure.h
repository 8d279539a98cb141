// Drawing an assembled figure: the camera, the two scene lights, the body
// with its parts at the attach points, as the idle step left them.
#pragma once
#include "figure/figure_placement.h"
#include "models/vector3.h"
#include <vector>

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

// A frame's figures: placed and culled as they are added, under the current
// GL matrices, then drawn together. The software renderer rasterises only
// what a flush hands it, on threads of its own, so one flush once half of the
// frame's triangles are issued lets it fill the first half while this thread
// issues the second (the picture is the same).
class FigureFrame {
public:
    void Add(const PlayerInfo& player, float x, float y, float z);
    void Draw() const;

private:
    struct Shown {
        std::vector<PlacedModel> inView;  // the models not wholly out of view, in drawing order
        bool scaled = false;
        bool small = false;
    };
    std::vector<Shown> shown;
};

// Where a frame of models with these triangle counts (in drawing order) is
// flushed: after the first model by whose end half of its triangles are
// issued, -1 when that is the last model or there is none.
int HalfwayFlushAfter(const std::vector<size_t>& triangles);

void DrawFigure(const PlayerInfo& player, float x, float y, float z);
// Whether the placed figure shows so small under the current GL matrices
// that its parts are drawn with their far models (where they have them).
bool FigureDrawnSmall(const FigurePlacement& placement);

// Whether nothing of the placed model can show under the current GL matrices
// (a figure frame leaves such models out; an animated one is always drawn).
bool PlacedOutOfView(const PlacedModel& placed);
