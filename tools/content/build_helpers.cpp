// Shared builders for bodies and parts.
#include "build_helpers.h"
#include <algorithm>

namespace {
// The grid row nearest to the share of the profile.
double CreaseAt(double share, int rows) { return std::max(1.0, std::round(share * rows)) / rows; }
double Largest(const V3& r) { return std::max({r.x, r.y, r.z}); }
Detail gDetail = kNearDetail;
}  // namespace

void UseDetail(const Detail& detail) { gDetail = detail; }

int Fit(const Material& material, int asked, double radius, double turn, int least) {
    least = std::min(least, asked);
    const double chord = gDetail.chord;
    double step = radius > chord ? 2 * std::acos(1 - chord / radius) : turn;
    // A bright highlight is lit at the corners only: keep two of them across
    // the angle where it fades to half, or it flickers between them and goes.
    const double shine = std::max({material.specular[0], material.specular[1], material.specular[2]});
    if (gDetail.keepHighlights && (shine >= kBrightHighlight || (material.mode & 0x80)) &&
        material.shininess >= 1)
        step = std::min(step, 2 * std::acos(std::pow(0.5, 1.0 / material.shininess)));
    return std::clamp(static_cast<int>(std::ceil(turn / step - 1e-9)), least, asked);
}

Mesh At(Mesh mesh, const V3& where) {
    mesh.Translate(where);
    return mesh;
}

Mesh FittedGrid(const Material& m, const SurfaceFn& surface, int nu, int nv, double radiusAround,
                double radiusAlong) {
    GridOptions o;
    o.nu = Fit(m, nu, radiusAround, 2 * kPi, 8);
    o.nv = Fit(m, nv, radiusAlong, kPi, 4);
    Mesh fitted = Solid(Grid(surface, o), m);
    if (CountBadCorners(fitted) == 0) return fitted;
    o.nu = nu;
    o.nv = nv;
    return Solid(Grid(surface, o), m);
}

Mesh Ball(const Material& m, const V3& centre, const V3& radii, int nu, int nv) {
    Mesh fitted = Solid(Ellipsoid(radii, Fit(m, nu, std::max(radii.x, radii.z), 2 * kPi, 8),
                                      Fit(m, nv, Largest(radii), kPi, 4)),
                         m);
    // A thin disc turns its normal round in a narrow rim: when the fitted rows
    // are too far apart for that, it keeps the rows asked for.
    if (CountBadCorners(fitted) > 0) fitted = Solid(Ellipsoid(radii, nu, nv), m);
    return At(std::move(fitted), centre);
}

Mesh Dome(const Material& m, double r, double h, int nu, int nv) {
    // About a fifth of the profile is the flat underside, the rest a quarter
    // ellipse; the crease lies on a grid row so no triangle straddles it.
    // The rows stay: the rim's shared normal leans down, and only close rows
    // keep the first facet above it turned the same way.
    nu = Fit(m, nu, r, 2 * kPi, 8);
    const double crease = CreaseAt(0.2, nv);
    Profile profile = [r, h, crease](double v) -> std::pair<double, double> {
        if (v <= crease) return {r * v / crease, 0.0};
        double a = (v - crease) / (1 - crease) * kPi / 2;
        return {v >= 1 ? 0.0 : r * std::cos(a), h * std::sin(a)};
    };
    return Solid(Lathe(profile, true, nu, nv), m);
}

Mesh Drum(const Material& m, double r, double halfHeight, double roundness, int nu, int nv) {
    return Solid(Superellipsoid(V3(r, halfHeight, r), roundness, 1.0, Fit(m, nu, r, 2 * kPi, 8), nv), m);
}

Mesh Cone(const Material& m, double r, double h, int nu, int nv) {
    // Flat base, straight flank, a small round tip.
    nu = Fit(m, nu, r, 2 * kPi, 8);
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
    double widest = 0;
    for (int i = 0; i <= 64; ++i) widest = std::max(widest, rad(i / 64.0));
    const int around = Fit(m, 10, widest * std::max(1.0, depth), 2 * kPi, 6);
    const int rows = std::max(std::min(nv, 8), static_cast<int>(std::lround(nv * gDetail.strokeRows)));
    return Solid(Tube(curve, rad, 1.0, depth, V3(0, 0, 1), around, rows), m);
}

Mesh Ring(const Material& m, double R, double r, int nu, int nv) {
    return Solid(Torus(R, r, Fit(m, nu, R + r, 2 * kPi, 8), Fit(m, nv, r, 2 * kPi, 6)), m);
}

Mesh FrontRing(const Material& m, double R, double r, int nu, int nv) {
    Mesh ring = Ring(m, R, r, nu, nv);
    ring.RotateX(kPi / 2);
    return ring;
}
