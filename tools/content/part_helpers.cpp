// The entry maker, the shared materials and the eye builders of the parts.
#include "part_helpers.h"
#include <algorithm>

// Only records the recipe. No geometry is made until the stored build function is called.
PartRecipe Part(const std::string& name, const std::string& file, std::vector<std::string> paint,
                std::function<Mesh()> build, const V3& adjust, bool backfaces, int transparencyMode) {
    PartRecipe p;
    p.name = name;
    p.file = file;
    p.paint = std::move(paint);
    p.build = std::move(build);
    p.offset = adjust;
    p.backfaces = backfaces;
    p.transparencyMode = transparencyMode;
    return p;
}

// Call it once, after the last part is added: parts pushed later stay flat, and a second call
// would bend the models twice.
void BendAllToFace(CategoryRecipe& c) {
    for (auto& p : c.parts) {
        // The old builder is copied out first and captured by value. Reading p.build inside the
        // new function would make it call itself.
        auto build = p.build;
        p.build = [build] {
            Mesh m = build();
            BendToFace(m, 45);
            return m;
        };
    }
}

Material White() { return Glowing("eye white", 1.0, 1.0, 0.98, 0.25); }
Material Pupil() { return Colour("pupil", 0.05, 0.05, 0.07, 0.8, 80); }
Material Shine() { return Glowing("highlight", 1, 1, 1, 0.9); }
Material Skin() { return Colour("skin", 1.0, 0.78, 0.64, 0.15); }
Material Pink() { return Colour("inner", 0.95, 0.55, 0.6, 0.15); }
Material Chrome() {
    Material m = Textured("chrome", "chrome.tga", 1.0, 1.0, 1.0, 0.9);
    // Set afterwards because Textured takes no exponent and leaves the default of 24.
    m.shininess = 90;
    m.mode = 0x80;
    return m;
}
Material Lips() { return Colour("lips", 0.7, 0.12, 0.18, 0.5, 40); }
Material Hair(double r, double g, double b) { return Colour("hair", r, g, b, 0.15, 20); }
Material Teeth() { return Glowing("teeth", 1, 1, 0.95, 0.2); }
Material MouthInside() { return Colour("mouth inside", 0.25, 0.04, 0.08, 0.1); }
Material Tongue() { return Colour("tongue", 1.0, 0.45, 0.5); }

// Each layer stands a little further out than the one under it: the ball ends at -r, the iris at
// -r - 0.35, the pupil at -r - 0.75 and the highlight at -r - 0.85. look moves the layers in x and
// y only, so large values leave them off the ball's curve.
Mesh Eyeball(double r, const Material& iris, double irisR, double pupilR, V3 look) {
    Mesh eye = Ball(White(), V3(), V3(r, r, r), 22, 16);
    eye.Add(Ball(iris, V3(look.x, look.y, -r + 0.55), V3(irisR, irisR, 0.9), 14, 8));
    eye.Add(Ball(Pupil(), V3(look.x, look.y, -r + 0.1), V3(pupilR, pupilR, 0.85), 12, 8));
    eye.Add(Ball(Shine(), V3(look.x - pupilR * 0.6, look.y + pupilR * 0.7, -r - 0.55), V3(0.55, 0.55, 0.3), 8, 5));
    return eye;
}

// The extra 0.45 keeps the lid clear of the eyeball. The forward tip comes before the sideways
// turn, and swapping them would give another pose.
Mesh Lid(const Material& m, double r, double forward, double sideways) {
    Mesh lid = Dome(m, r + 0.45, r + 0.45);
    lid.RotateX(-forward);
    lid.RotateZ(sideways);
    return lid;
}

Mesh Plate(const Material& m, const std::function<double(double)>& outline, double depth, int nu, int nv) {
    // Finds the largest radius in 64 steps round the outline and hands it to FittedGrid as the
    // size in both directions.
    double widest = 0;
    for (int i = 0; i < 64; ++i) widest = std::max(widest, outline(2 * kPi * i / 64));
    return FittedGrid(m, [=](double u, double v) {
        // v = 0 is the middle of the front at z = -depth, v = 0.5 the full outline at z = 0, and v
        // = 1 the middle of the back.
        const double a = 2 * kPi * u, ph = kPi * v, r = outline(a) * std::sin(ph);
        return V3(r * std::cos(a), r * std::sin(a), -depth * std::cos(ph));
    }, nu, nv, widest, widest);
}

std::function<double(double)> RoundedRectangle(double halfWidth, double halfHeight) {
    return [=](double a) {
        // Gives halfWidth at angle 0 and halfHeight at a quarter turn. With both 4, the diagonal
        // is 4.76, between a circle's 4 and a square's 5.66. Neither half size may be 0.
        const double c = std::fabs(std::cos(a)) / halfWidth, s = std::fabs(std::sin(a)) / halfHeight;
        return 1.0 / std::pow(std::pow(c, 4) + std::pow(s, 4), 0.25);
    };
}

std::function<V3(double)> Spline(std::vector<V3> points) {
    return [points](double v) {
        const int spans = int(points.size()) - 1;
        const double at = std::clamp(v, 0.0, 1.0) * spans;
        // At v = 1 the position equals the span count, so the index is held at the last span and t
        // becomes 1, which lands on the last point.
        const int i = std::min(spans - 1, int(at));
        const double t = at - i;
        // Neighbours beyond either end repeat the end point. With 7 points, v = 0.25 is position
        // 1.5: halfway between points 1 and 2, shaped by points 0 and 3.
        auto p = [&](int k) { return points[size_t(std::clamp(k, 0, spans))]; };
        const V3 p0 = p(i - 1), p1 = p(i), p2 = p(i + 1), p3 = p(i + 2);
        const double t2 = t * t, t3 = t2 * t;
        return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
               0.5;
    };
}
