// The mouths: drawn flat across the front (-Z) and bent round the curve of a
// face, centred on the body's mouth point.
#include "part_helpers.h"

namespace {

// A curve across the face: y(s) for s from -1 (the figure's left) to 1.
std::function<V3(double)> Across(double halfWidth, std::function<double(double)> y) {
    // Maps v from 0..1 to s from -1..1. With halfWidth 12 and y = 4.5 s^2, v = 0.75 gives s = 0.5
    // and the point (6, 1.125, 0). Both arguments are captured by value because the returned curve
    // outlives this call.
    return [=](double v) {
        double s = 2 * v - 1;
        return V3(halfWidth * s, y(s), 0);
    };
}

// Works on its own copy of the mesh. Call it last and once: how far a vertex moves depends on its
// final x, and a second bend would add to the first. At x = 12 the shift is 144 / 90 = 1.6 back.
Mesh Bent(Mesh m) {
    BendToFace(m, 45);
    return m;
}

}  // namespace

// Bending is chosen per entry here, so BendAllToFace must not be applied to this category as well.
// Surprised and Pucker skip Bent and stay flat.
CategoryRecipe Mouths() {
    CategoryRecipe c{"mouths.ini", "mouth", "mouths", false, false, {}, {}};
    c.parts.push_back(Part("Smile", "smile", {"lips"}, [] {
        return Bent(Stroke(Lips(), Across(12, [](double s) { return 4.5 * s * s; }), 1.5, 0.7));
    }));
    c.parts.push_back(Part("Big grin", "grin", {"tongue"}, [] {
        Mesh teeth = Solid(Superellipsoid(V3(8.5, 1.5, 1.0), 0.4, 0.3, 24, 12), Teeth());
        // The inside reaches z = -2.0 at its front. The teeth reach -1.4 - 1.0 = -2.4 and the
        // tongue -1.3 - 1.0 = -2.3, so both show in front of it.
        Mesh m = Ball(MouthInside(), V3(0, 0, 0), V3(11, 5.5, 2.0));
        m.Add(At(teeth, V3(0, 2.6, -1.4)));
        m.Add(Ball(Tongue(), V3(0, -2.8, -1.3), V3(5, 2.2, 1.0)));
        return Bent(m);
    }));
    c.parts.push_back(Part("Surprised", "surprised", {"lips"}, [] {
        Mesh m = FrontRing(Lips(), 4.2, 1.5);
        m.Add(Ball(MouthInside(), V3(0, 0, 0.2), V3(4.6, 4.6, 0.9)));
        // Scaling after the join stretches the ring and the dark inside together, so they keep
        // fitting each other.
        m.Scale(V3(1, 1.3, 1));
        return m;
    }));
    c.parts.push_back(Part("Meh", "meh", {"lips"}, [] {
        return Bent(Stroke(Lips(), [](double v) { return V3(-9 + 18 * v, 0, 0); }, 1.2, 0.7, 0.15));
    }));
    c.parts.push_back(Part("Frown", "frown", {"lips"}, [] {
        return Bent(Stroke(Lips(), Across(10, [](double s) { return -3.5 * s * s; }), 1.4, 0.7));
    }));
    c.parts.push_back(Part("Cheeky", "cheeky", {"lips"}, [] {
        Mesh m = Stroke(Lips(), Across(11, [](double s) { return 4.0 * s * s; }), 1.4, 0.7);
        // The tongue spans y from -6.6 to 1.4, so its top crosses the lip line, which is at about
        // 0.3 where x = 3.
        m.Add(Ball(Tongue(), V3(3, -2.6, -0.4), V3(3.4, 4.0, 1.3)));
        return Bent(m);
    }));
    c.parts.push_back(Part("Fangs", "fangs", {"lips"}, [] {
        Mesh m = Stroke(Lips(), Across(10, [](double s) { return 3.5 * s * s; }), 1.4, 0.7);
        for (double x : {-3.6, 3.6}) {
            Mesh fang = Cone(Teeth(), 1.3, 4.2, 14, 8);
            fang.RotateX(kPi);   // point down
            // Repeats the lip curve (half width 10, height 3.5) so that the fang hangs from it: at
            // x = 3.6 the lip is at 0.45 and the fang at 0.75. Change both together.
            m.Add(At(fang, V3(x, 3.5 * (x / 10) * (x / 10) + 0.3, -0.7)));
        }
        return Bent(m);
    }));
    c.parts.push_back(Part("Buck teeth", "buck", {"lips"}, [] {
        Mesh m = Stroke(Lips(), Across(8, [](double s) { return 2.8 * s * s; }), 1.3, 0.7);
        for (double x : {-1.6, 1.6})
            m.Add(At(Solid(Superellipsoid(V3(1.45, 2.2, 0.8), 0.35, 0.4, 16, 10), Teeth()), V3(x, -1.6, -0.6)));
        return Bent(m);
    }));
    c.parts.push_back(Part("Pucker", "pucker", {"lips"}, [] {
        // Ready for a kiss: two round lobes above, one below.
        Material lips = Lips();
        Mesh m = Ball(lips, V3(0, -1.6, 0), V3(3.8, 2.2, 2.2), 18, 12);
        for (double x : {-2.0, 2.0}) m.Add(Ball(lips, V3(x, 1.1, 0), V3(2.8, 1.9, 2.0), 16, 10));
        // Reaches z = -2.4, just ahead of the lobes' -2.2 and -2.0, or the opening would be buried
        // in the lips.
        m.Add(Ball(MouthInside(), V3(0, -0.2, -2.0), V3(1.0, 0.45, 0.4), 10, 6));
        return m;
    }));
    c.parts.push_back(Part("Wobbly", "wobbly", {"lips"}, [] {
        return Bent(Stroke(Lips(), Across(11, [](double s) { return 1.4 * std::sin(2 * kPi * s); }), 1.2, 0.7, 0.1,
                           nullptr, 40));
    }));
    c.parts.push_back(Part("Laughing", "laugh", {"tongue"}, [] {
        // Wide open: a flat top row of teeth over a round bottom with the tongue.
        Mesh m = FittedGrid(MouthInside(), [](double u, double v) {
            double th = 2 * kPi * u, ph = kPi * v, s = std::sin(ph);
            // The height runs from -6 to 6, but the part above zero is squashed to 0.22 of itself.
            // The top therefore ends at 1.32 while the bottom keeps its full round depth.
            double y = -6 * std::cos(ph);
            return V3(10 * s * std::cos(th), y > 0 ? 0.22 * y : y, -2.2 * s * std::sin(th));
        }, 30, 16, 10, 10);
        m.Add(At(Solid(Superellipsoid(V3(7.5, 1.1, 0.9), 0.4, 0.3, 24, 10), Teeth()), V3(0, 0.3, -1.6)));
        m.Add(Ball(Tongue(), V3(0, -3.6, -1.2), V3(4.6, 2.0, 1.0)));
        return Bent(m);
    }));
    c.parts.push_back(Part("Kitty", "kitty", {"lips"}, [] {
        return Bent(Stroke(Lips(), Across(7, [](double s) {
            // The squared sine is 0 at both ends and in the middle and 1 at s = -0.5 and 0.5, so
            // the line dips to -1.8 twice. Without the square one half would rise instead.
            double w = std::sin(kPi * s);
            return -1.8 * w * w;
        }), 0.9, 0.7, 0.12, nullptr, 30));
    }));
    return c;
}
