// The eyebrows: the left one is built, its inner end (towards the nose) at
// +X; all are bent round the curve of a face.
#include "part_helpers.h"

// Each push_back stores a lambda that builds its mesh only when it is called, so a part must come
// out the same on every call. The strokes follow a path from v = 0 to v = 1 in the flat plane z =
// 0, and the curve of the face is added once at the end.
CategoryRecipe Eyebrows() {
    CategoryRecipe c{"eyebrows.ini", "eyebrows", "eyebrows", true, false, {}, {}};
    c.parts.push_back(Part("Thin", "thin", {"hair"}, [] {
        // s runs from -1 to 1, so the path is a parabola touching y = 0 at both ends: v = 0.25
        // gives s = -0.5 and the point (-3.5, 1.2), v = 0.5 the top at (0, 1.6).
        return Stroke(Hair(0.25, 0.15, 0.08), [](double v) {
            double s = 2 * v - 1;
            return V3(7 * s, 1.6 * (1 - s * s), 0);
        }, 0.75, 0.7, 0.2);
    }));
    c.parts.push_back(Part("Bushy", "bushy", {"hair"}, [] {
        // The second lambda scales the thickness along the stroke between 0.84 and 1.16 in four
        // and a half waves, which makes the outline shaggy.
        return Stroke(Hair(0.12, 0.08, 0.05), [](double v) {
            double s = 2 * v - 1;
            return V3(7.5 * s, 1.2 * (1 - s * s), 0);
        }, 2.3, 0.8, 0.2, [](double v) { return 1 + 0.16 * std::sin(v * kPi * 9); }, 40);
    }));
    c.parts.push_back(Part("Angry", "angry", {"hair"}, [] {
        return Stroke(Hair(0.15, 0.1, 0.08), [](double v) { return V3(-7 + 14 * v, 2.4 - 4.8 * v, 0); }, 1.4, 0.8);
    }));
    c.parts.push_back(Part("Worried", "worried", {"hair"}, [] {
        // v is squared, so the brow climbs slowly outside and steeply by the nose: y is -2 at v =
        // 0, -0.95 at v = 0.5 and 2.2 at v = 1.
        return Stroke(Hair(0.35, 0.22, 0.1), [](double v) {
            return V3(-6.5 + 13 * v, -2 + 4.2 * v * v, 0);
        }, 1.1, 0.8);
    }));
    c.parts.push_back(Part("Block", "block", {"hair"}, [] {
        Mesh m = Solid(Superellipsoid(V3(7, 1.7, 1.2), 0.35, 0.3, 24, 12), Hair(0.05, 0.05, 0.05));
        m.RotateZ(-0.12);
        return m;
    }));
    c.parts.push_back(Part("Silver arch", "silver", {"hair"}, [] {
        return Stroke(Hair(0.85, 0.85, 0.88), [](double v) {
            double s = 2 * v - 1;
            return V3(7 * s, 3.2 * (1 - s * s), 0);
        }, 1.3, 0.8, 0.2, [](double v) { return 1 + 0.12 * std::sin(v * kPi * 7); });
    }));
    c.parts.push_back(Part("Dots", "dots", {"hair"}, [] {
        // One soft oval each, set towards the nose.
        Mesh m = Ball(Hair(0.2, 0.12, 0.1), V3(1.5, 0.4, 0), V3(3.1, 1.9, 1.0), 18, 10);
        m.RotateZ(-0.25);
        return m;
    }));
    c.parts.push_back(Part("Lightning", "lightning", {"hair"}, [] {
        return Stroke(Hair(0.98, 0.78, 0.12), Spline({V3(-7, 0.9, 0), V3(-2.6, 1.9, 0), V3(-0.6, -0.3, 0),
                                                     V3(3.6, 1.0, 0), V3(7, -0.5, 0)}),
                      0.75, 0.8, 0.15, nullptr, 36);
    }));
    c.parts.push_back(Part("Feathery", "feathery", {"hair"}, [] {
        // Three tufts sweeping up and outwards (-X).
        Material hair = Hair(0.4, 0.25, 0.12);
        Mesh m;
        // Each tuft covers 3.2 in x and the starts are 3.5 apart, which leaves gaps of 0.3: the
        // first ends at x = 1.8 and the next begins at 1.5. Each tuft halves in thickness towards
        // its tip.
        for (double x0 : {5.0, 1.5, -2.0})
            m.Add(Stroke(hair, [=](double v) { return V3(x0 - 3.2 * v, -0.8 + 3.0 * v - 0.6 * v * v, 0); }, 1.0,
                         0.8, 0.2, [](double v) { return 1 - 0.5 * v; }, 12));
        return m;
    }));
    c.parts.push_back(Part("Curl", "curl", {"hair"}, [] {
        // Straight towards the nose, curling round at its outer end.
        const V3 centre(-4.6, -1.4, 0);
        return Stroke(Hair(0.1, 0.07, 0.06), [=](double v) {
            // The first 60 percent of the path is the straight part. It ends at t = 1 in (-4.6,
            // 1.2), which must stay the point where the curl begins, or the stroke would jump.
            if (v <= 0.6) {
                double t = v / 0.6;
                return V3(7 - 11.6 * t, 1.2 * t + 0.8 * std::sin(kPi * t), 0);
            }
            // The curl makes three quarters of a turn while its radius halves. At s = 0 it is 2.6
            // straight above the centre, again (-4.6, 1.2); at s = 1 it ends at (-3.3, -1.4).
            double s = (v - 0.6) / 0.4, a = kPi / 2 + 1.5 * kPi * s, r = 2.6 * (1 - 0.5 * s);
            return centre + V3(r * std::cos(a), r * std::sin(a), 0);
        }, 0.9, 0.8, 0.1, [](double v) { return 1.1 - 0.5 * v; }, 40);
    }));
    c.parts.push_back(Part("Comma", "comma", {"hair"}, [] {
        // Thick by the nose, thinning to a point outwards.
        return Stroke(Hair(0.05, 0.04, 0.05), [](double v) { return V3(-7 + 14 * v, 1.6 * std::sin(kPi * v), 0); },
                      2.0, 0.8, 0.12, [](double v) { return 0.25 + 0.75 * std::pow(v, 0.8); }, 24);
    }));
    c.parts.push_back(Part("Wavy", "wavy", {"hair"}, [] {
        // One and a quarter waves fit in the length, so the brow starts at y = 0 outside and ends
        // on a crest of 1.1 by the nose.
        return Stroke(Hair(0.6, 0.24, 0.1), [](double v) { return V3(-7 + 14 * v, 1.1 * std::sin(2.5 * kPi * v), 0); },
                      0.95, 0.8, 0.15, nullptr, 32);
    }));
    // This has to follow the last push_back, as a part added later would stay flat.
    BendAllToFace(c);
    return c;
}
