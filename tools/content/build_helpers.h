// Small builders shared by the body and part definitions.
#pragma once
#include "palette.h"
#include "shapes.h"

// The builders below take their segment counts as upper limits: a round
// surface gets only as many as keep every chord within the detail's chord
// of it, so small parts are not cut finer than the body they sit on. A
// material with a bright highlight (specular kBrightHighlight or more, or
// sphere-mapped) keeps enough corners across the highlight for it to show,
// where the detail asks for that.
struct Detail {
    double chord;         // the farthest a chord may lie from its surface, in units
    bool keepHighlights;
    double strokeRows;    // share of a stroke's rows along its curve
};
// The models themselves: a fifth of a unit is under a pixel in the close-up view.
constexpr Detail kNearDetail{0.2, true, 1.0};
// The lighter models for figures drawn small (the row of a network game shows
// them at about a quarter of the close-up's size): four times the chord is
// still under a pixel there, a highlight of a pixel or two needs no corners,
// and half the rows along a stroke lie as far apart on the screen as all of
// them do at twice that size.
constexpr Detail kFarDetail{0.8, false, 0.5};
constexpr double kBrightHighlight = 0.3;
// The detail the builders cut with from now on (kNearDetail until changed).
void UseDetail(const Detail& detail);
// Segments for `turn` radians of a circle of the radius in the material:
// at most asked, at least least.
int Fit(const Material& material, int asked, double radius, double turn, int least);

Mesh At(Mesh mesh, const V3& where);
// A closed surface cut into the rows and columns the detail needs for a round
// shape of those radii around (u) and along (v), at most those asked; the
// rows asked when fewer would turn a normal against its triangle.
Mesh FittedGrid(const Material& m, const SurfaceFn& surface, int nu, int nv, double radiusAround,
                double radiusAlong);
Mesh Ball(const Material& m, const V3& centre, const V3& radii, int nu = 22, int nv = 14);
// Closed dome: a flat disc at y = 0 rising to height h, radius r.
Mesh Dome(const Material& m, double r, double h, int nu = 28, int nv = 15);
// Rounded cylinder along +Y, centred on the origin.
Mesh Drum(const Material& m, double r, double halfHeight, double roundness = 0.25, int nu = 28, int nv = 12);
// Tapering cone along +Y from radius r at y = 0 to a rounded tip at y = h.
Mesh Cone(const Material& m, double r, double h, int nu = 24, int nv = 13);
// A tube in the XY plane along the curve, with rounded ends.
Mesh Stroke(const Material& m, const std::function<V3(double)>& curve, double radius, double depth = 0.75,
            double capShare = 0.12, const std::function<double(double)>& wobble = nullptr, int nv = 30);
// Torus lying in the XZ plane about +Y.
Mesh Ring(const Material& m, double R, double r, int nu = 28, int nv = 10);
// Torus turned to face the front (-Z), in the XY plane.
Mesh FrontRing(const Material& m, double R, double r, int nu = 28, int nv = 10);
