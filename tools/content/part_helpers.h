// What the part catalogues share: the entry maker, the materials several
// categories use, and the eye and face builders.
#pragma once
#include "build_helpers.h"
#include "catalogue_recipe.h"
#include <string>
#include <vector>

// An entry of a part catalogue. `paint` names the materials a player's colour
// goes on; `adjust` is the hat's offset adjustment (hats only).
PartRecipe Part(const std::string& name, const std::string& file, std::vector<std::string> paint,
                std::function<Mesh()> build, const V3& adjust = V3(), bool backfaces = false,
                int transparencyMode = 0);

// Wraps every part of a face category so its model follows the curve of a face.
void BendAllToFace(CategoryRecipe& c);

Material White();
Material Pupil();
Material Shine();
Material Skin();
Material Pink();
Material Chrome();
Material Lips();
Material Hair(double r, double g, double b);
Material Teeth();
Material MouthInside();
Material Tongue();

// An eyeball with an iris and a pupil on its front.
Mesh Eyeball(double r, const Material& iris, double irisR, double pupilR, V3 look = V3());
// A lid (a dome) over the top of an eye of radius r, tipped forward and to the side.
Mesh Lid(const Material& m, double r, double forward, double sideways);
// A flat solid in the XY plane, rounded over its edge like a lens: its
// outline lies outline(angle) from the origin (angle 0 along +X, a quarter
// turn up +Y) and it is 2 depth thick in the middle.
Mesh Plate(const Material& m, const std::function<double(double)>& outline, double depth, int nu = 40,
           int nv = 8);
// The outline of a rounded rectangle (a superellipse of power 4) for Plate.
std::function<double(double)> RoundedRectangle(double halfWidth, double halfHeight);
// A smooth curve through the points (Catmull-Rom, one stretch of v per
// span), for strokes that zigzag or wave.
std::function<V3(double)> Spline(std::vector<V3> points);

// One category's entries, each in its own file.
CategoryRecipe Eyes();
CategoryRecipe Ears();
CategoryRecipe Noses();
CategoryRecipe Mouths();
CategoryRecipe Eyebrows();
CategoryRecipe Moustaches();
CategoryRecipe Feet();
CategoryRecipe Hats();
