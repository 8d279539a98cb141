// The primitive shapes the content is made of, each centred on the origin
// unless said otherwise: ellipsoids, superellipsoids (rounded boxes), lathed
// profiles, tori and tubes swept along curves.
#pragma once
#include "geom.h"
#include <utility>

// A one-material mesh holding the piece.
Mesh Solid(Piece piece, const Material& material);

Piece Ellipsoid(const V3& radii, int nu = 22, int nv = 14);
// Rounded box: e = 1 is an ellipsoid, small e gives flat faces with round edges.
Piece Superellipsoid(const V3& radii, double eVertical, double eAround, int nu = 26, int nv = 18);
// Surface of revolution about +Y; profile(v) gives (radius, y) from v = 0 (bottom)
// to v = 1 (top). Closed when the radius is 0 at both ends.
using Profile = std::function<std::pair<double, double>(double v)>;
Piece Lathe(const Profile& profile, bool closed, int nu = 28, int nv = 18, bool inward = false);
// Ring about +Y in the XZ plane: R to the tube's centre, r the tube radius.
Piece Torus(double R, double r, int nu = 28, int nv = 10);
// Tube along curve(v), v in [0,1], radius radius(v) (0 at both ends closes it),
// cross-section stretched by (across, depth) in the plane normal to the curve,
// where "depth" lies along 'side' (a direction roughly perpendicular to the curve).
Piece Tube(const std::function<V3(double)>& curve, const std::function<double(double)>& radius,
           double across, double depth, const V3& side, int nu = 14, int nv = 28);
// Radius profile for tubes: full in the middle, rounded to 0 at the ends.
double CappedRadius(double v, double r, double capShare = 0.12);
// Bends a mesh about the vertical axis so its x extent follows a face of the
// given radius: points move back (+z) by x^2 / (2 radius).
void BendToFace(Mesh& mesh, double radius);
