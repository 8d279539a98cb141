// Painting a model: which of its materials take a colour of the player's own,
// and the colours a painted material is lit with. A model's lists are split
// at its painted groups, so a paint is set between list calls and never
// needs a list compiled again.
#pragma once
#include "models/ms3d_model.h"
#include <GL/gl.h>
#include <cstdint>
#include <string>
#include <vector>

// Below zero: the model's own colours.
constexpr int32_t kModelsOwnColours = -1;

// The materials a catalogue names for painting (its `paint` key); without
// the key (given false) the material covering the most triangles is painted.
struct PaintNames {
    bool given = false;
    std::vector<std::string> names;
};
// "a, b c" as the names "a" and "b c" (blanks around each trimmed, empty ones left out).
PaintNames ParsePaintNames(const std::string& text);

// The painted materials' indices, in material order. Names match the
// materials' names without regard to case; a name no material has is put in
// `unresolved` (comma separated) and left out.
std::vector<int> ResolvePaint(const msModel& model, const PaintNames& names, std::string& unresolved);
// The materials of `to` named as the painted materials of `from` (a far
// model paints what its model paints).
std::vector<int> PaintLikeThat(const msModel& from, const std::vector<int>& painted, const msModel& to);
bool IsPainted(const std::vector<int>& painted, int material);

// A paint 0xRRGGBB as the ambient and diffuse colours of material m (alpha
// its transparency). The paint takes the place of the material's colour,
// keeping its share of ambient and diffuse light: where the scene's light
// falls full on it (an ambient sum of kSceneAmbient and a diffuse of 1) it
// shows the paint itself.
constexpr float kSceneAmbient = 1.2f;  // the two lights' 0.5 each and the GL's own 0.2
void PaintColours(const msMaterial& m, int32_t paint, GLfloat ambient[4], GLfloat diffuse[4]);

// How one set of a model's lists (its poses, or its far model's) is split:
// per pose `perPose` lists from `base + pose * perPose`, the first drawing
// up to the first painted group, each further one from a painted group on
// (whose ambient and diffuse are left to whoever calls it), for the painted
// material `materials[k - 1]`. Empty (perPose 0) when nothing is painted.
struct PaintSplit {
    GLuint base = 0;
    int perPose = 0;
    int lists = 0;  // names reserved from base
    std::vector<int> materials;
    int Lists(int poses) const { return perPose * poses; }
};
// Releases the split's lists and empties it.
void DeleteSplit(PaintSplit& split);
// Calls the split lists of one pose: each painted group in the paint, or in
// its material's own colours for kModelsOwnColours.
void CallSplitPose(const msModel& model, const PaintSplit& split, int pose, int32_t paint);
