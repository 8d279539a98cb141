// The moustaches: across the front under the nose, centred on the body's
// moustache point and bent round the curve of a face.
#include "part_helpers.h"

CategoryRecipe Moustaches() {
    CategoryRecipe c{"moustaches.ini", "moustache", "moustaches", false, false, {}, {}};
    c.parts.push_back(Part("Handlebar", "handlebar", {"hair"}, [] {
        return Stroke(Hair(0.2, 0.12, 0.06), [](double v) {
            double s = 2 * v - 1;
            return V3(13 * s, -1.5 * (1 - s * s) + 4.5 * std::pow(std::fabs(s), 4), 0);
        }, 2.2, 0.8, 0.1, [](double v) { double s = 2 * v - 1; return 1 - 0.55 * s * s; }, 40);
    }));
    c.parts.push_back(Part("Walrus", "walrus", {"hair"}, [] {
        return Stroke(Hair(0.55, 0.5, 0.45), [](double v) {
            double s = 2 * v - 1;
            return V3(11 * s, -4.5 * s * s, 0);
        }, 3.8, 0.7, 0.3, [](double v) { return 1 + 0.1 * std::sin(v * kPi * 11); }, 44);
    }));
    c.parts.push_back(Part("Pencil", "pencil", {"hair"}, [] {
        return Stroke(Hair(0.05, 0.04, 0.04), [](double v) { return V3(-9 + 18 * v, 0, 0); }, 0.7, 0.8, 0.2);
    }));
    c.parts.push_back(Part("Chevron", "chevron", {"hair"}, [] {
        return Stroke(Hair(0.8, 0.38, 0.12), [](double v) {
            double s = 2 * v - 1;
            return V3(10 * s, -2.2 * s * s, 0);
        }, 2.8, 0.75, 0.25);
    }));
    c.parts.push_back(Part("Curly", "curly", {"hair"}, [] {
        Material hair = Hair(0.08, 0.06, 0.06);
        Mesh m = Stroke(hair, [](double v) {
            double s = 2 * v - 1;
            return V3(8 * s, -1.2 * (1 - s * s), 0);
        }, 1.6, 0.8, 0.1);
        for (double side : {-1.0, 1.0}) {
            // A spiral that starts at the end of the bar and winds up and inwards.
            m.Add(Solid(Tube([side](double v) {
                double a = -kPi / 2 + v * 1.6 * kPi, r = 3.2 * (1 - 0.55 * v);
                return V3(side * (8 + r * std::cos(a) * 1.0), 3.2 + r * std::sin(a), 0);
            }, [](double v) { return CappedRadius(v, 1.3 * (1 - 0.4 * v), 0.1); }, 1, 0.8, V3(0, 0, 1),
                             Fit(hair, 12, 1.3, 2 * kPi, 6), 36),
                        hair));
        }
        return m;
    }));
    c.parts.push_back(Part("Toothbrush", "toothbrush", {"hair"}, [] {
        return Solid(Superellipsoid(V3(4.2, 2.3, 1.6), 0.3, 0.35, 20, 10), Hair(0.1, 0.08, 0.07));
    }));
    c.parts.push_back(Part("Horseshoe", "horseshoe", {"hair"}, [] {
        // Across under the nose and down both sides of the mouth.
        return Stroke(Hair(0.45, 0.3, 0.16), Spline({V3(-10.5, -7, 0), V3(-10.5, -2.5, 0), V3(-8, 0.4, 0),
                                                     V3(0, 1.4, 0), V3(8, 0.4, 0), V3(10.5, -2.5, 0),
                                                     V3(10.5, -7, 0)}),
                      2.0, 0.8, 0.06, [](double v) { double s = 2 * v - 1; return 1 - 0.3 * s * s * s * s; }, 44);
    }));
    c.parts.push_back(Part("Dali", "dali", {"hair"}, [] {
        // Thin and waxed, its tips standing straight up.
        return Stroke(Hair(0.06, 0.05, 0.05), Spline({V3(-9, 9, 0), V3(-8, 4, 0), V3(-5, 0.3, 0), V3(0, 0, 0),
                                                     V3(5, 0.3, 0), V3(8, 4, 0), V3(9, 9, 0)}),
                      1.0, 0.8, 0.05, [](double v) { double s = 2 * v - 1; return 1 - 0.7 * s * s; }, 40);
    }));
    c.parts.push_back(Part("Bristles", "bristles", {"hair"}, [] {
        // A bar with a row of stiff bristles along its bottom.
        Material hair = Hair(0.3, 0.3, 0.32);
        Mesh m = Stroke(hair, [](double v) { return V3(-8 + 16 * v, 0, 0); }, 1.8, 0.8, 0.15);
        for (int i = 0; i < 9; ++i) {
            Mesh bristle = Cone(hair, 0.9, 3.5, 10, 6);
            bristle.RotateX(kPi);
            m.Add(At(bristle, V3(-7 + 1.75 * i, -0.6, -0.3)));
        }
        return m;
    }));
    c.parts.push_back(Part("Puffy", "puffy", {"hair"}, [] {
        // Four white puffs, smaller towards the ends.
        Material hair = Glowing("hair", 0.95, 0.93, 0.9, 0.12);
        Mesh m;
        for (double x : {-7.5, -2.6, 2.6, 7.5}) {
            double k = 1 - 0.22 * std::fabs(x) / 7.5;
            m.Add(Ball(hair, V3(x, -0.8 * std::fabs(x) / 7.5, 0), V3(3.4 * k, 2.8 * k, 2.0 * k), 16, 10));
        }
        return m;
    }));
    c.parts.push_back(Part("Split", "split", {"hair"}, [] {
        // Two tufts parting under the nose and drooping outwards.
        Material hair = Hair(0.85, 0.45, 0.15);
        Mesh m;
        for (double side : {-1.0, 1.0})
            m.Add(Stroke(hair, [=](double v) { return V3(side * (1.2 + 8.8 * v), 0.5 - 4 * v * v, 0); }, 2.6, 0.8, 0.12,
                         [](double v) { return 1 - 0.75 * v; }, 20));
        return m;
    }));
    c.parts.push_back(Part("Gull", "gull", {"hair"}, [] {
        // Two wings rising from the middle and dropping at the ends.
        return Stroke(Hair(0.08, 0.08, 0.1), Spline({V3(-10.5, -2.5, 0), V3(-6, 1.6, 0), V3(-3.2, 1.0, 0), V3(0, 0, 0),
                                                     V3(3.2, 1.0, 0), V3(6, 1.6, 0), V3(10.5, -2.5, 0)}),
                      1.5, 0.8, 0.08, [](double v) { double s = 2 * v - 1; return 1 - 0.6 * s * s; }, 40);
    }));
    BendAllToFace(c);
    return c;
}
