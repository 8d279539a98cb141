// The later bodies: Boo the waving ghost, the sugared Gumdrop and the
// Toadstool. Fronts face -Z; the figure's left is -X.
#include "body_helpers.h"
#include <algorithm>

namespace {

// A point of a profile outline: distance from the axis and height.
struct Outline {
    double r, y;
};

// Where along a profile of spans with these lengths the share v falls: the
// span's index and how far into it (0..1), so rows are spread by length.
std::pair<int, double> SpanAt(const std::vector<double>& lengths, double v) {
    double total = 0;
    for (double l : lengths) total += l;
    double at = std::clamp(v, 0.0, 1.0) * total;
    for (size_t i = 0; i + 1 < lengths.size(); ++i) {
        if (at <= lengths[i]) return {int(i), at / lengths[i]};
        at -= lengths[i];
    }
    return {int(lengths.size()) - 1, std::min(1.0, at / lengths.back())};
}

// Boo's hem hangs in scallops; the front (+90 degrees) is a scallop's tip.
double Hem(double theta) { return -44 + 2.5 * std::cos(7 * (theta - kPi / 2)); }

// A ghost: a dome on a flaring skirt with a scalloped hem, hollow
// underneath, and two stubby arms. The left one waves, the right one bobs.
}  // namespace

BodyModel Boo() {
    const double R = 36, flare = 4, yc = 14, rim = 2.5;
    const double Rb = R + flare;
    const std::vector<double> spans{Rb - rim, rim * kPi / 2, yc + 44, R * kPi / 2};
    SurfaceFn ghost = [=](double u, double v) {
        const double th = 2 * kPi * u, hem = Hem(th);
        auto [span, s] = SpanAt(spans, v);
        Outline o{};
        if (span == 0) {           // the underside, level in the middle
            o = {(Rb - rim) * s, -44 + (hem + 44) * s * s};
        } else if (span == 1) {    // round edge of the hem
            double a = -kPi / 2 + s * kPi / 2;
            o = {Rb - rim + rim * std::cos(a), hem + rim + rim * std::sin(a)};
        } else if (span == 2) {    // the skirt, flaring out towards the hem
            o = {R + flare * (1 - s) * (1 - s), hem + rim + (yc - hem - rim) * s};
        } else {                   // the dome
            double a = s * kPi / 2;
            o = {v >= 1 ? 0.0 : R * std::cos(a), yc + R * std::sin(a)};
        }
        return V3(o.r * std::cos(th), o.y, -o.r * std::sin(th));
    };
    GridOptions options;
    options.nu = 35;
    options.nv = 24;
    Material skin = Colour("skin", 0.45, 0.86, 0.95, 0.3, 30);
    Mesh m = Solid(Grid(ghost, options), skin);
    for (double side : {-1.0, 1.0}) m = BellyOn(m, Colour("cheeks", 1.0, 0.62, 0.72, 0.2), side * 21, 11, 5, 3.2);
    for (auto& p : m.pieces)
        for (auto& v : p.vertices) v.bone = 0;

    // Arms reach out of the skirt's sides, the left one raised to wave.
    const V3 leftShoulder(-30, -14, -4), leftHand(-56, 5, -9);
    const V3 rightShoulder(30, -16, -4), rightHand(51, -30, -8);
    auto arm = [&](const V3& from, const V3& to) {
        return Stroke(skin, [=](double v) { return from + (to - from) * v; }, 7.0, 1.0, 0.22,
                      [](double v) { return 1.0 - 0.2 * v; }, 12);
    };
    Mesh left = arm(leftShoulder, leftHand), right = arm(rightShoulder, rightHand);
    BindLimb(left, 1, leftShoulder, leftHand);
    BindLimb(right, 2, rightShoulder, rightHand);
    m.Add(left);
    m.Add(right);

    Skeleton s;
    s.animationRate = 24;
    s.totalFrames = 36;
    s.joints.push_back({"body", "", V3(), {}});
    JointRecipe wave{"arm.L", "body", leftShoulder, {}}, bob{"arm.R", "body", rightShoulder, {}};
    for (int f = 0; f <= 36; f += 3) {
        double ph = 2 * kPi * f / 36.0;
        // Two waves of the hand in a second and a half; the other arm bobs once.
        wave.rotationKeys.push_back({double(f), V3(0.08 * std::sin(ph), 0, -0.3 * std::sin(2 * ph))});
        bob.rotationKeys.push_back({double(f), V3(0, 0, 0.1 * std::sin(ph))});
    }
    s.joints.push_back(wave);
    s.joints.push_back(bob);
    // The feet stand forward, to peek out from under the hem.
    Layout l{21, 13, 32, 13, 11, 4, -4, 24, 0, 15, -30, 0};
    return Finish(m, s, l, 1.0, 16);
}

BodyModel Gumdrop() {
    // A flat base with a rounded edge, a flank leaning in, a round top that
    // meets the flank: rows spread over the outline by length.
    const double Rb = 46, e = 14, Rd = 26, lean = 0.3;
    const Outline p1{Rb - e + e * std::cos(lean), e + e * std::sin(lean)};
    const double flank = (p1.r - Rd * std::cos(lean)) / std::sin(lean);
    const double yd = p1.y + flank * std::cos(lean) - Rd * std::sin(lean);
    const std::vector<double> spans{Rb - e, e * (lean + kPi / 2), flank, Rd * (kPi / 2 - lean)};
    Profile gumdrop = [=](double v) -> std::pair<double, double> {
        auto [span, s] = SpanAt(spans, v);
        if (span == 0) return {(Rb - e) * s, 0.0};
        if (span == 1) {
            double a = -kPi / 2 + s * (lean + kPi / 2);
            return {Rb - e + e * std::cos(a), e + e * std::sin(a)};
        }
        if (span == 2) return {p1.r - flank * s * std::sin(lean), p1.y + flank * s * std::cos(lean)};
        double a = lean + s * (kPi / 2 - lean);
        return {v >= 1 ? 0.0 : Rd * std::cos(a), yd + Rd * std::sin(a)};
    };
    Piece piece = Lathe(gumdrop, true, 36, 30);
    for (auto& vx : piece.vertices) vx.s *= 6, vx.t *= 4;
    Mesh m = Solid(piece, Textured("skin", "sugar.tga", 0.95, 0.3, 0.45, 0.35));
    // The feet stand forward, out from under the wide base.
    Layout l{58, 12, 68, 12, 48, 41, 34, 56, 0, 17, -28, 0};
    return Finish(m, {}, l, 1.0, 16);
}

BodyModel Toadstool() {
    // A plump stem carrying the face, under a wide spotted cap.
    Profile stem = [](double v) -> std::pair<double, double> {
        if (v <= 0.15) return {21 * v / 0.15, 0.0};   // flat base
        if (v <= 0.25) {                              // its rounded edge
            double a = -kPi / 2 + (v - 0.15) / 0.1 * kPi / 2;
            return {21 + 5 * std::cos(a), 5 + 5 * std::sin(a)};
        }
        double t = (v - 0.25) / 0.75;                 // the plump side, closed under the cap
        return {v >= 1 ? 0.0 : 26 + 4 * std::sin(kPi * t) - 2 * t, 5 + 59 * t};
    };
    Mesh m = Solid(Lathe(stem, true, 24, 14), Colour("skin", 1.0, 0.9, 0.72, 0.2));
    m = BellyOn(m, Colour("belly", 1.0, 0.8, 0.62, 0.15), 0, 14, 14, 9);

    const double capR = 54, capH = 36, capY = 58;
    Profile cap = [=](double v) -> std::pair<double, double> {
        if (v <= 0.2) return {(capR - 4) * v / 0.2, capY};
        if (v <= 0.3) {
            double a = -kPi / 2 + (v - 0.2) / 0.1 * kPi / 2;
            return {capR - 4 + 4 * std::cos(a), capY + 4 + 4 * std::sin(a)};
        }
        double a = (v - 0.3) / 0.7 * kPi / 2;
        return {v >= 1 ? 0.0 : capR * std::cos(a), capY + 4 + (capH - 4) * std::sin(a)};
    };
    Material red = Colour("cap", 0.92, 0.16, 0.14, 0.35, 30);
    m.Add(Solid(Lathe(cap, true, 32, 14), red));
    // The gills bulge out of the cap's underside, their upper half inside it.
    m.Add(Ball(Colour("gills", 0.98, 0.86, 0.7, 0.1), V3(0, capY, 0), V3(capR - 3, 6, capR - 3), 28, 8));
    // White spots on the cap, each a flat lens on the surface.
    Material white = Glowing("spots", 1, 1, 1, 0.15);
    const double spots[][3] = {{90, 0.3, 7}, {35, 0.5, 6}, {145, 0.5, 6}, {-15, 0.25, 6.5},
                               {195, 0.25, 6.5}, {270, 0.45, 7}, {90, 0.75, 6}};
    for (const auto& spot : spots) {
        double th = spot[0] * kPi / 180, a = spot[1] * kPi / 2;
        const double h = capH - 4;
        V3 on(capR * std::cos(a) * std::cos(th), capY + 4 + h * std::sin(a), -capR * std::cos(a) * std::sin(th));
        V3 n = Normalised(V3(std::cos(a) * std::cos(th) / capR, std::sin(a) / h, -std::cos(a) * std::sin(th) / capR));
        Mesh lens = Ball(white, V3(), V3(spot[2], 1.2, spot[2]), 12, 6);
        // Up (the lens's flat side) turned onto the cap's normal there.
        lens.RotateX(std::acos(std::clamp(n.y, -1.0, 1.0)));
        lens.RotateY(std::atan2(n.x, n.z));
        m.Add(At(lens, on - n * 0.4));
    }
    Layout l{36, 10, 46, 10, 27, 20, 13, 32, 0, 12, -8, 0};
    return Finish(m, {}, l, 1.0, 12);
}
