// Drawing an assembled figure: the camera (and the network row's places and
// camera), the two scene lights, the body with its parts at the attach
// points, as the idle step left them.
#pragma once
#include "figure/figure_placement.h"
#include "models/vector3.h"
#include <vector>

struct PlayerInfo;

struct ViewCamera {
    Vector3 eye;
    Vector3 target;
    Vector3 up{0.0f, 1.0f, 0.0f};
    // Where the line of sight lands on the screen, in normalised device
    // coordinates (0, 0: the centre): the picture is moved, not turned.
    float shiftX = 0.0f, shiftY = 0.0f;
};

// The projection and camera matrices for the screen's aspect.
void SetupView3D(const ViewCamera& camera);
void SetupView3D(const ViewCamera& camera, int screenW, int screenH);

// A rectangle of the screen in pixels, y down: [left, right) x [top, bottom).
struct ScreenArea {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The row of a network game: bodies stand 170 units apart along x, the
// first at the +x end (the left of the screen), centred on x = 0, on the
// floor (y = 0) with their fronts at z = 0.
constexpr int kRowSpacing = 170;
int RowFigureX(int index, int count);
// The room one figure of the row may take around its place: every shipped
// body with its widest parts, its tallest hat and its feet, and some to spare.
struct RowRoom {
    float halfWidth, bottom, top, front, back;
};
constexpr RowRoom kRowRoom{62.0f, -10.0f, 172.0f, -14.0f, 96.0f};
// The camera that shows a row of `count` figures whole and centred in `free`
// (the part of a screenW x screenH screen that no widget covers), looking
// straight along +z from as near as the room of the row allows.
ViewCamera RowCamera(int count, int screenW, int screenH, const ScreenArea& free);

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
    // A figure placed already (its models are taken over).
    void Add(FigurePlacement placement);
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
