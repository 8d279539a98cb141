// Primitive shapes as parametric grids.
#include "shapes.h"
#include <algorithm>

namespace {
// Exponents below 1 push values towards -1 or 1, which flattens the faces: 0.5 to the power 0.3 is
// 0.81.
double SignedPow(double x, double e) { return (x < 0 ? -1.0 : 1.0) * std::pow(std::fabs(x), e); }
}  // namespace

Mesh Solid(Piece piece, const Material& material) {
    Mesh mesh;
    mesh.Add(std::move(piece), mesh.AddMaterial(material));
    return mesh;
}

Piece Ellipsoid(const V3& r, int nu, int nv) {
    GridOptions o;
    o.nu = nu;
    o.nv = nv;
    return Grid(
        [r](double u, double v) {
            // v climbs from the bottom pole to the top one, and u starts at +X and faces the front
            // (-Z) at a quarter turn. Superellipsoid and Lathe run the same way round.
            double th = 2 * kPi * u, ph = kPi * v;
            return V3(r.x * std::sin(ph) * std::cos(th), -r.y * std::cos(ph), -r.z * std::sin(ph) * std::sin(th));
        },
        o);
}

Piece Superellipsoid(const V3& r, double e1, double e2, int nu, int nv) {
    GridOptions o;
    o.nu = nu;
    o.nv = nv;
    return Grid(
        [=](double u, double v) {
            double th = 2 * kPi * u, ph = kPi * v - kPi / 2;
            double cp = SignedPow(std::cos(ph), e1), sp = SignedPow(std::sin(ph), e1);
            // Exact poles keep the grid's pole cells degenerate (and skipped).
            if (v <= 0 || v >= 1) cp = 0;
            return V3(r.x * cp * SignedPow(std::cos(th), e2), r.y * sp, -r.z * cp * SignedPow(std::sin(th), e2));
        },
        o);
}

// closed and inward are passed straight to the grid. The profile itself is not checked, so closed
// must agree with its end radii.
Piece Lathe(const Profile& profile, bool closed, int nu, int nv, bool inward) {
    GridOptions o;
    o.nu = nu;
    o.nv = nv;
    o.closed = closed;
    o.flip = inward;
    return Grid(
        [profile](double u, double v) {
            auto [rad, y] = profile(v);
            double th = 2 * kPi * u;
            return V3(rad * std::cos(th), y, -rad * std::sin(th));
        },
        o);
}

Piece Torus(double R, double r, int nu, int nv) {
    GridOptions o;
    o.nu = nu;
    o.nv = nv;
    return Grid(
        [=](double u, double v) {
            double th = 2 * kPi * u, ph = 2 * kPi * v;
            // The distance from the axis runs from R + r on the outside to R - r on the inside, so
            // r has to stay below R to leave a hole.
            double d = R + r * std::cos(ph);
            return V3(d * std::cos(th), r * std::sin(ph), -d * std::sin(th));
        },
        o);
}

Piece Tube(const std::function<V3(double)>& curve, const std::function<double(double)>& radius,
           double across, double depth, const V3& side, int nu, int nv) {
    GridOptions o;
    o.nu = nu;
    o.nv = nv;
    return Grid(
        [=](double u, double v) {
            const double h = 1e-4;
            // The direction comes from two nearby points on the curve. At the ends the clamps make
            // the difference one-sided, so the curve is not asked for v outside 0..1.
            V3 tangent = Normalised(curve(std::min(1.0, v + h)) - curve(std::max(0.0, v - h)));
            // Measuring from the fixed side vector keeps the cross-section from twisting along the
            // curve. Where the curve runs parallel to side the product is zero and gives no
            // direction.
            V3 a = Normalised(Cross(tangent, side));   // across the curve
            V3 b = Normalised(Cross(a, tangent));      // towards 'side'
            double ph = 2 * kPi * u, rad = radius(v);
            return curve(v) + a * (rad * across * std::cos(ph)) + b * (rad * depth * std::sin(ph));
        },
        o);
}

// The cap is a quarter ellipse. With r = 2 and cap = 0.1, v = 0.05 gives x = 0.5 and a radius of
// 1.73, and v = 0 gives 0. A cap of 0 returns early, before the division.
double CappedRadius(double v, double r, double cap) {
    double d = std::min(v, 1.0 - v);
    if (d >= cap) return r;
    double x = 1.0 - d / cap;
    return r * std::sqrt(std::max(0.0, 1.0 - x * x));
}

void BendToFace(Mesh& mesh, double radius) {
    for (auto& piece : mesh.pieces) {
        for (auto& vx : piece.vertices) {
            // The bend z = x^2 / (2 radius) has the slope x / radius, and this is its angle. At x
            // = 9 and radius 45 the point moves back 0.9 and the normal turns about 11 degrees. x
            // itself is left unchanged.
            double a = std::atan2(vx.p.x, radius);
            vx.p.z += vx.p.x * vx.p.x / (2 * radius);
            // The surface turns by the slope's angle about the vertical axis.
            double c = std::cos(a), s = std::sin(a);
            V3 n = vx.n;
            vx.n = Normalised(V3(c * n.x - s * n.z, n.y, s * n.x + c * n.z));
        }
    }
}
