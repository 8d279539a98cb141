// Where a figure's body and parts go: for a player, every model with the
// matrix it is drawn with. DrawFigure draws this list and the exporter writes
// it, so what is drawn and what is exported cannot drift apart.
#pragma once
#include "game/game_data.h"
#include "figure/figure_matrix.h"
#include <vector>

struct PlacedModel {
    const ModelResource* model = nullptr;
    // From the model's own (centred) coordinates to those DrawFigure was called in.
    Matrix4 matrix;
    PartCategory category = CategoryCharacter;
    int side = 0;                 // 0: the left one of a pair (or a single part), 1: the right one
    const std::string* name = nullptr;  // the catalogue entry's name
    bool showsBackFaces = false;  // drawn without culling (hats with backfaces = 1)
    int32_t paint = -1;           // the colour of its painted materials, 0xRRGGBB; -1: as made
};

struct FigurePlacement {
    // The body first, then the parts in drawing order; empty when the player's
    // body index does not fit the catalogue.
    std::vector<PlacedModel> models;
    // The body or a part is scaled: normals need GL_NORMALIZE.
    bool scaled = false;
};

// The figure of a player standing at (x, y, z), as DrawFigure draws it in the
// game's mode (lifted onto the floor in network games), with the player's
// looks: the body sized about its centre (in network games about the middle
// of its lowest side, so it stays on the floor) with its attach points
// following it; each part sized about its attach point (a pair each side
// about its own), raised by its Raise and moved out by its Spacing (the left
// one towards -x); every model in its category's paint.
FigurePlacement PlaceFigure(const GameData& game, const PlayerInfo& player, float x, float y,
                            float z);

// The animation frame a model's current list shows (-1: a model that is not
// animated, drawn in its rest pose).
int DrawnFrame(const ModelResource& model);
