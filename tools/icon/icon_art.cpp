// The Gimbly icon: a round violet face with googly eyes, a smile and a
// striped party hat, each shape drawn over a darker outline of itself.
#include "icon_art.h"
#include <cmath>
#include <functional>

namespace {

// Whether a point of the unit square lies inside a shape grown by `grow`.
using Shape = std::function<bool(double x, double y, double grow)>;
// The colour of a shape at a point (for shading and stripes).
using Paint = std::function<Rgba(double x, double y)>;

Rgba Solid(double r, double g, double b) { return {r / 255, g / 255, b / 255, 1}; }

Shape Ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y, double grow) {
        const double dx = (x - cx) / (rx + grow), dy = (y - cy) / (ry + grow);
        return dx * dx + dy * dy <= 1;
    };
}

// The band between two circles about (cx, cy), below the centre line: a smile.
Shape Smile(double cx, double cy, double radius, double thickness) {
    return [=](double x, double y, double grow) {
        const double d = std::hypot(x - cx, y - cy);
        const double half = thickness / 2 + grow;
        if (std::fabs(d - radius) > half) return false;
        // The ends are rounded: the band runs from 25 to 155 degrees below.
        const double angle = std::atan2(y - cy, x - cx) * 180 / M_PI;
        if (angle >= 25 && angle <= 155) return true;
        for (double end : {25.0, 155.0}) {
            const double ex = cx + radius * std::cos(end * M_PI / 180);
            const double ey = cy + radius * std::sin(end * M_PI / 180);
            if (std::hypot(x - ex, y - ey) <= half) return true;
        }
        return false;
    };
}

// A triangle with corners a, b, c, grown outwards by `grow` along each side.
Shape Triangle(double ax, double ay, double bx, double by, double cx, double cy) {
    return [=](double x, double y, double grow) {
        const double px[3] = {ax, bx, cx}, py[3] = {ay, by, cy};
        const double area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            const double ex = px[j] - px[i], ey = py[j] - py[i];
            const double side = ((x - px[i]) * ey - (y - py[i]) * ex) / std::hypot(ex, ey);
            if ((area > 0 ? -side : side) < -grow) return false;
        }
        return true;
    };
}

// Light from the upper left: brighter there, darker towards the lower right.
Paint Shaded(Rgba base, double cx, double cy, double radius) {
    return [=](double x, double y) {
        const double t = ((x - cx) + (y - cy)) / (2 * radius);  // -1 .. 1 across
        const double k = 1.0 - 0.28 * t;
        Rgba c = base;
        c.r = std::fmin(1, c.r * k);
        c.g = std::fmin(1, c.g * k);
        c.b = std::fmin(1, c.b * k);
        return c;
    };
}

Paint Flat(Rgba colour) {
    return [=](double, double) { return colour; };
}

struct Layer {
    Shape shape;
    Paint paint;
    double outline;  // width of the dark rim, 0 for none
};

void Over(Rgba& dst, const Rgba& src, double coverage) {
    const double a = src.a * coverage;
    const double outA = a + dst.a * (1 - a);
    if (outA <= 0) return;
    dst.r = (src.r * a + dst.r * dst.a * (1 - a)) / outA;
    dst.g = (src.g * a + dst.g * dst.a * (1 - a)) / outA;
    dst.b = (src.b * a + dst.b * dst.a * (1 - a)) / outA;
    dst.a = outA;
}

void PaintShape(Canvas& canvas, const Shape& shape, double grow, const Paint& paint) {
    const int n = canvas.size;
    for (int py = 0; py < n; ++py) {
        for (int px = 0; px < n; ++px) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += shape((px + (sx + 0.5) / 4) / n, (py + (sy + 0.5) / 4) / n, grow) ? 1 : 0;
            if (hits) Over(canvas.At(px, py), paint((px + 0.5) / n, (py + 0.5) / n), hits / 16.0);
        }
    }
}

}  // namespace

void DrawIcon(Canvas& canvas) {
    const Rgba ink = Solid(46, 30, 72);
    const Rgba white = Solid(250, 250, 250);
    // The outline keeps at least about a pixel and a half at 48 pixels.
    const double rim = 0.028;

    const double hatStripe = 0.055;
    Paint hat = [=](double x, double y) {
        const int band = static_cast<int>(std::floor((y + x * 0.45) / hatStripe));
        return band % 2 ? Solid(255, 214, 64) : Solid(236, 72, 112);
    };
    const Layer layers[] = {
        // Face and ears.
        {Ellipse(0.5, 0.62, 0.36, 0.33), Shaded(Solid(138, 120, 246), 0.5, 0.62, 0.36), rim},
        // Eyes: big whites, pupils looking up and to the right.
        {Ellipse(0.37, 0.56, 0.115, 0.13), Flat(white), rim * 0.8},
        {Ellipse(0.63, 0.56, 0.115, 0.13), Flat(white), rim * 0.8},
        {Ellipse(0.395, 0.535, 0.055, 0.06), Flat(ink), 0},
        {Ellipse(0.655, 0.535, 0.055, 0.06), Flat(ink), 0},
        {Ellipse(0.41, 0.515, 0.018, 0.018), Flat(white), 0},
        {Ellipse(0.67, 0.515, 0.018, 0.018), Flat(white), 0},
        // The smile and a rosy nose.
        {Smile(0.5, 0.66, 0.16, 0.045), Flat(ink), 0},
        {Ellipse(0.5, 0.69, 0.05, 0.04), Flat(Solid(242, 110, 110)), rim * 0.6},
        // Party hat, tipped a little, with its pompom.
        {Triangle(0.47, 0.05, 0.33, 0.36, 0.69, 0.33), hat, rim},
        {Ellipse(0.47, 0.07, 0.06, 0.06), Flat(white), rim * 0.8},
    };
    for (const Layer& layer : layers) {
        if (layer.outline > 0) PaintShape(canvas, layer.shape, layer.outline, Flat(ink));
        PaintShape(canvas, layer.shape, 0, layer.paint);
    }
}
