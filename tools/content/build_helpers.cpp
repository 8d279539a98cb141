// Shared builders for bodies and parts.
#include "build_helpers.h"
#include <algorithm>

namespace {
// The grid row nearest to the share of the profile.
double CreaseAt(double share, int rows) { return std::max(1.0, std::round(share * rows)) / rows; }
}  // namespace

Mesh At(Mesh mesh, const V3& where) {
    mesh.Translate(where);
    return mesh;
}

Mesh Ball(const Material& m, const V3& centre, const V3& radii, int nu, int nv) {
    return At(Solid(Ellipsoid(radii, nu, nv), m), centre);
}

Mesh Dome(const Material& m, double r, double h, int nu, int nv) {
    // About a fifth of the profile is the flat underside, the rest a quarter
    // ellipse; the crease lies on a grid row so no triangle straddles it.
    const double crease = CreaseAt(0.2, nv);
    Profile profile = [r, h, crease](double v) -> std::pair<double, double> {
        if (v <= crease) return {r * v / crease, 0.0};
        double a = (v - crease) / (1 - crease) * kPi / 2;
        return {v >= 1 ? 0.0 : r * std::cos(a), h * std::sin(a)};
    };
    return Solid(Lathe(profile, true, nu, nv), m);
}

Mesh Drum(const Material& m, double r, double halfHeight, double roundness, int nu, int nv) {
    return Solid(Superellipsoid(V3(r, halfHeight, r), roundness, 1.0, nu, nv), m);
}

Mesh Cone(const Material& m, double r, double h, int nu, int nv) {
    // Flat base, straight flank, a small round tip.
    const double crease = CreaseAt(0.15, nv);
    Profile profile = [r, h, crease](double v) -> std::pair<double, double> {
        if (v <= crease) return {r * v / crease, 0.0};
        double t = (v - crease) / (1 - crease);
        double rad = r * (1 - t);
        double y = h * t;
        if (t > 0.9) rad = r * 0.1 * std::sqrt(std::max(0.0, 1 - ((t - 0.9) / 0.1) * ((t - 0.9) / 0.1)));
        return {v >= 1 ? 0.0 : rad, y};
    };
    return Solid(Lathe(profile, true, nu, nv), m);
}

Mesh Stroke(const Material& m, const std::function<V3(double)>& curve, double radius, double depth,
            double capShare, const std::function<double(double)>& wobble, int nv) {
    auto rad = [=](double v) {
        double r = CappedRadius(v, radius, capShare);
        return wobble ? r * wobble(v) : r;
    };
    return Solid(Tube(curve, rad, 1.0, depth, V3(0, 0, 1), 10, nv), m);
}

Mesh FrontRing(const Material& m, double R, double r, int nu, int nv) {
    Mesh ring = Solid(Torus(R, r, nu, nv), m);
    ring.RotateX(kPi / 2);
    return ring;
}
