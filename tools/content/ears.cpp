// The ears: the left one is built, on the figure's left (-X); the side
// towards the head is +X, the front -Z.
#include "part_helpers.h"
#include <algorithm>

namespace {

Material Fur(double r, double g, double b) { return Colour("fur", r, g, b); }

// A surface pushed in and out by bumps, for fluffy things.
Mesh Fluffy(const Material& m, const V3& radii, double bumpiness) {
    return FittedGrid(m, [=](double u, double v) {
        double th = 2 * kPi * u, ph = kPi * v, s = std::sin(ph);
        double bump = 1 + bumpiness * std::sin(5 * th) * std::sin(4 * ph) + 0.5 * bumpiness * std::cos(7 * th + 1) * s;
        return V3(radii.x * bump * s * std::cos(th), -radii.y * bump * std::cos(ph), -radii.z * bump * s * std::sin(th));
    }, 28, 18, std::max(radii.x, radii.z), std::max({radii.x, radii.y, radii.z}));
}

}  // namespace

CategoryRecipe Ears() {
    CategoryRecipe c{"ears.ini", "ears", "ears", true, false, {}, {{"chrome.tga", ChromeTexture}}};
    c.parts.push_back(Part("Round", "round", {"skin"}, [] {
        Mesh ear = Ball(Skin(), V3(), V3(7, 8, 2.6));
        ear.Add(Ball(Pink(), V3(-0.6, 0, -1.7), V3(4.6, 5.6, 1.2)));
        ear.RotateY(0.55);
        return ear;
    }));
    c.parts.push_back(Part("Pointy", "pointy", {"skin"}, [] {
        Mesh ear = Cone(Skin(), 5.0, 17.0);
        ear.Add(At(Cone(Pink(), 2.8, 12.0), V3(0, 1.5, -1.2)));
        ear.Scale(V3(1, 1, 0.45));
        ear.RotateY(0.4);
        ear.RotateZ(0.75);
        return ear;
    }));
    c.parts.push_back(Part("Big round", "biground", {"fur"}, [] {
        Mesh ear = Ball(Fur(0.6, 0.38, 0.22), V3(), V3(3.2, 10, 10));
        ear.Add(Ball(Colour("inner", 0.95, 0.75, 0.55), V3(-0.5, 0, -1.6), V3(2.2, 7, 7)));
        ear.RotateY(0.9);
        return ear;
    }));
    c.parts.push_back(Part("Robot bolt", "bolt", {"bulb"}, [] {
        Mesh ear = Drum(Chrome(), 5.0, 3.0, 0.2);
        ear.RotateZ(kPi / 2);   // axis along x
        ear.Add(At(Drum(Colour("rod", 0.5, 0.5, 0.55, 0.6, 60), 1.2, 3.5, 0.5, 12, 8), V3(0, 5, 0)));
        ear.Add(Ball(Glowing("bulb", 1.0, 0.15, 0.1, 0.5), V3(0, 9.5, 0), V3(2.2, 2.2, 2.2), 14, 10));
        ear.Translate(V3(-1.5, 0, 0));
        ear.Add(At(Drum(Colour("rod", 0.5, 0.5, 0.55, 0.6, 60), 1.2, 3.0, 0.5, 12, 8), V3(-1.5, 5, 0)));
        return ear;
    }));
    c.parts.push_back(Part("Floppy", "floppy", {"fur"}, [] {
        Mesh ear = Ball(Fur(0.45, 0.28, 0.16), V3(), V3(3.5, 11, 6));
        ear.RotateZ(-0.4);
        return ear;
    }));
    c.parts.push_back(Part("Elf", "elf", {"skin"}, [] {
        // A flat leaf sweeping outwards and up to a point, thinning as it goes.
        auto sweep = [](double v) { return V3(-17 * v, 2 + 9 * v * v, 3 * v); };
        auto taper = [](double v) { return std::pow(1 - 0.92 * v, 0.8); };
        Mesh ear = Stroke(Skin(), sweep, 4.6, 0.35, 0.1, taper, 24);
        ear.Add(At(Stroke(Pink(), sweep, 2.6, 0.3, 0.12, [](double v) { return std::pow(1 - 0.9 * v, 0.8); }, 20),
                   V3(-1.2, 0.4, -1.0)));
        return ear;
    }));
    c.parts.push_back(Part("Bunny", "bunny", {"fur"}, [] {
        // Tall, leaning outwards from low on the head.
        Mesh ear = Ball(Fur(0.92, 0.88, 0.95), V3(), V3(3.6, 12, 2.2), 18, 14);
        ear.Add(Ball(Pink(), V3(0, 0.6, -1.3), V3(2.2, 9.5, 1.3), 16, 12));
        ear.RotateY(0.3);
        ear.RotateZ(0.45);
        return ear;
    }));
    c.parts.push_back(Part("Fin", "fin", {"fin"}, [] {
        // A fish's fin fanning outwards from the head, its edge scalloped by ribs.
        Mesh ear = Plate(Colour("fin", 0.2, 0.75, 0.7, 0.5, 40), [](double a) {
            double fan = 0.45 + 0.55 * std::pow(std::max(0.0, std::cos((a - kPi * 0.75) * 0.5)), 2);
            return 11.0 * fan * (1 + 0.07 * std::cos(9 * a));
        }, 1.3, 44, 8);
        ear.RotateY(0.5);
        return ear;
    }));
    c.parts.push_back(Part("Earmuffs", "earmuffs", {"fluff"}, [] {
        Mesh ear = Fluffy(Glowing("fluff", 1.0, 0.45, 0.6, 0.15), V3(4.5, 7.5, 7.5), 0.07);
        // The band rises from the muff towards the top of the head.
        ear.Add(Stroke(Colour("band", 0.6, 0.6, 0.68, 0.6, 50), [](double v) {
            return V3(1.5 + 3 * v * v, 6 + 8 * v, 0);
        }, 1.1, 1.0, 0.15, nullptr, 10));
        return ear;
    }));
    c.parts.push_back(Part("Ram horns", "ram", {"horn"}, [] {
        // A ridged horn curling back, down and forward beside the head.
        Material horn = Colour("horn", 0.9, 0.78, 0.55, 0.35, 30);
        Mesh ear = Solid(Tube([](double v) {
            double a = -0.4 + v * 1.9 * kPi, r = 8.5 * (1 - 0.58 * v);
            return V3(-2.5 * v, 2 + r * std::cos(a), r * std::sin(a));
        }, [](double v) { return CappedRadius(v, 3.6 * (1 - 0.62 * v), 0.06) * (1 + 0.06 * std::sin(v * 40)); },
                               1, 1, V3(1, 0, 0), Fit(horn, 12, 3.2, 2 * kPi, 6), 40),
                          horn);
        ear.RotateY(-0.6);   // the curl turned to face forward and out
        return ear;
    }));
    c.parts.push_back(Part("Wings", "wings", {"feathers"}, [] {
        // Three feathers fanning up and back, the wing turned outwards to show its face.
        Material feather = Glowing("feathers", 1.0, 0.97, 0.9, 0.2);
        Mesh ear;
        const double angles[] = {0.25, 0.75, 1.25}, lengths[] = {11, 10, 8};
        for (int i = 0; i < 3; ++i) {
            Mesh f = Ball(feather, V3(0, lengths[i] * 0.5, 0), V3(0.9, lengths[i] * 0.5, 2.4), 14, 10);
            f.RotateX(angles[i]);
            ear.Add(f);
        }
        ear.RotateY(-1.1);
        return ear;
    }));
    c.parts.push_back(Part("Flower", "flower", {"petals"}, [] {
        // Six petals about a round middle, turned a little outwards.
        Material petal = Colour("petals", 1.0, 0.55, 0.8, 0.3);
        Mesh ear = Ball(Colour("middle", 1.0, 0.82, 0.15, 0.4), V3(0, 0, -0.8), V3(2.8, 2.8, 1.8), 14, 10);
        for (int i = 0; i < 6; ++i) {
            Mesh p = Ball(petal, V3(5.0, 0, 0), V3(3.6, 2.4, 1.0), 14, 8);
            p.RotateZ(i * kPi / 3 + 0.3);
            ear.Add(p);
        }
        ear.RotateY(0.55);
        return ear;
    }));
    return c;
}
