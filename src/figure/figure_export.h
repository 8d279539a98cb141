// A player's figure as one binary glTF 2.0 file (.glb): every model placed,
// turned and scaled as DrawFigure draws it, with its materials and textures,
// and an animated body with its skeleton, skin and looping animation.
#pragma once
#include "platform/png_file.h"
#include "figure/figure_placement.h"
#include <functional>
#include <string>

// Fills in the picture of material `material` of a model; false when that
// material is drawn without a texture. Pictures that are alike are embedded once.
using TextureSource = std::function<bool(const ModelResource& model, int material, RgbaImage& out)>;

// What an export holds, for the log line and the tests.
struct ExportSummary {
    int meshes = 0;      // one a model with triangles
    int primitives = 0;  // one a group with triangles
    int vertices = 0;    // a group's triangle corners that differ in vertex, normal or texture position
    int triangles = 0;
    int materials = 0;
    int textures = 0;    // pictures that differ
    int joints = 0;      // of the body's skin (0: not animated)
    int keys = 0;        // of each animation track (0: no animation)
};

// glTF's space from the program's: 1 unit is 1 cm, and a half turn about +Y
// brings the figure's front (which faces -Z here) round to +Z.
Matrix4 GltfFromProgram();

// The player's figure standing at the origin, placed as in the game's mode.
// False with `error` set when the figure cannot be written (no body, a part
// without its model); nothing is changed either way.
bool ExportFigure(const GameData& game, const PlayerInfo& player, const TextureSource& textures,
                  std::string& glb, std::string& error, ExportSummary* summary = nullptr);
