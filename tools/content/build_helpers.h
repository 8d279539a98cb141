// Small builders shared by the body and part definitions.
#pragma once
#include "palette.h"
#include "shapes.h"

Mesh At(Mesh mesh, const V3& where);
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
// Torus turned to face the front (-Z), in the XY plane.
Mesh FrontRing(const Material& m, double R, double r, int nu = 28, int nv = 10);
