// The feet: the left one is built, its big toe on the inner side (+X), toes
// pointing forward (-Z); each is centred just under the body's foot point.
#include "part_helpers.h"
#include <algorithm>

namespace {

// Raises the size of x to the power e and puts the sign back, because std::pow gives NaN for a
// negative base with a fractional exponent. For example, x = -0.25 with e = 0.5 gives -0.5.
double SignedPow(double x, double e) { return (x < 0 ? -1.0 : 1.0) * std::pow(std::fabs(x), e); }

// A rounded shoe shape whose front narrows to a point (pointiness: how much
// of its width the toe loses) and may turn up (upturn: how far).
Mesh Shoe(const Material& m, const V3& r, double e, double pointiness, double upturn) {
    // The grid is a superellipsoid bent afterwards: u goes round the shoe and v from the bottom
    // (0) to the top (1). An e below 1 makes the shape boxier than an ellipsoid.
    return FittedGrid(m, [=](double u, double v) {
        double th = 2 * kPi * u, ph = kPi * v - kPi / 2;
        // The cosine at the poles is not exactly 0 in floating point, and a small e would enlarge
        // the remainder, so cp is set to 0 there to close the grid in a single point.
        double cp = (v <= 0 || v >= 1) ? 0 : SignedPow(std::cos(ph), e), sp = SignedPow(std::sin(ph), e);
        double z = -r.z * cp * SignedPow(std::sin(th), e);
        double front = std::max(0.0, -z / r.z);   // 0 at the middle, 1 at the toe
        // The loss grows with the square of front, so the middle keeps its width. With pointiness
        // 0.55, halfway to the toe the width is still multiplied by 0.86; near the tip the factor
        // nears 0.45.
        double x = r.x * cp * SignedPow(std::cos(th), e) * (1 - pointiness * front * front);
        // The upturn starts at front = 0.4. With upturn 2.6, front = 0.7 is lifted by 0.65 and the
        // tip by the full 2.6. Without the max, the square would lift the heel half too.
        double y = r.y * sp + upturn * std::pow(std::max(0.0, (front - 0.4) / 0.6), 2);
        return V3(x, y, z);
    }, 28, 16, std::max(r.x, r.z), std::max({r.x, r.y, r.z}));
}

}  // namespace

// Each part's paint list must use the exact names of materials in its mesh, since the generator
// looks them up by name and reports one it cannot find.
CategoryRecipe Feet() {
    // The texture's file name must match the one given to Textured for the sneakers, the part here
    // that uses it.
    CategoryRecipe c{"feet.ini", "feet", "feet", true, false, {}, {{"checks.tga", [] {
                       return CheckTexture(Rgb{235, 40, 50}, Rgb{250, 250, 250}, 8);
                   }}}};
    c.parts.push_back(Part("Sneakers", "sneaker", {"upper"}, [] {
        Mesh m = Solid(Superellipsoid(V3(6, 4.5, 10), 0.55, 0.55, 26, 14), Textured("upper", "checks.tga"));
        m.Add(At(Solid(Superellipsoid(V3(6.6, 1.4, 10.6), 0.25, 0.45, 26, 10), Glowing("sole", 0.95, 0.95, 0.9, 0.1)),
                 V3(0, -4.2, 0)));
        // The cap reaches z = -11.4, beyond both the upper (-10) and the sole (-10.6), so it shows
        // as the very front of the shoe.
        m.Add(Ball(Glowing("toe cap", 1, 1, 1, 0.2), V3(0, -1.5, -8.2), V3(5.2, 3.0, 3.2)));
        return m;
    }));
    c.parts.push_back(Part("Bare feet", "bare", {"skin"}, [] {
        Material skin = Skin();
        Mesh m = Ball(skin, V3(0, 0, 0), V3(5.5, 3.2, 9.0));
        // Both arrays run from the big toe to the little one and are read with the same index, so
        // they must keep equal lengths.
        const double toeX[] = {3.3, 1.1, -0.8, -2.5, -4.0};
        const double toeR[] = {2.0, 1.5, 1.35, 1.2, 1.05};
        // Toes further from the big one sit further back: the big toe is at z = -8.3, the little
        // one 7.3 away in x and so at about -5.7.
        for (int i = 0; i < 5; ++i)
            m.Add(Ball(skin, V3(toeX[i], -0.6 + toeR[i] * 0.3, -8.3 + std::fabs(toeX[i] - 3.3) * 0.35),
                       V3(toeR[i], toeR[i] * 0.9, toeR[i]), 10, 8));
        return m;
    }));
    c.parts.push_back(Part("Boots", "boot", {"leather"}, [] {
        Material leather = Colour("leather", 0.45, 0.25, 0.12, 0.35, 30);
        Mesh m = Solid(Superellipsoid(V3(5.6, 4.0, 9.5), 0.5, 0.6, 26, 14), leather);
        m.Add(At(Drum(leather, 5.2, 5.0, 0.3), V3(0, 5.0, 3.0)));
        m.Add(At(Solid(Superellipsoid(V3(6.1, 1.2, 10.0), 0.25, 0.5, 26, 10), Colour("sole", 0.15, 0.12, 0.1)),
                 V3(0, -3.8, 0)));
        // The shaft has radius 5.2 round z = 3, so its front is at z = -2.2 and the buckle sits
        // just ahead of it.
        m.Add(At(FrontRing(Colour("buckle", 0.95, 0.8, 0.2, 0.8, 80), 1.6, 0.45, 16, 8), V3(0, 6, -2.3)));
        return m;
    }));
    c.parts.push_back(Part("Clown shoes", "clown", {"upper"}, [] {
        Mesh m = Ball(Colour("upper", 1.0, 0.12, 0.1, 0.7, 60), V3(0, 0.5, -3), V3(7.5, 5.0, 9.5));
        // The heel ball repeats the toe ball's material values and name, so the shoe looks like
        // one piece and paint on "upper" covers both.
        m.Add(Ball(Colour("upper", 1.0, 0.12, 0.1, 0.7, 60), V3(0, 0.5, 4), V3(5.5, 4.5, 5.5)));
        m.Add(At(Solid(Superellipsoid(V3(7.8, 1.2, 14), 0.3, 0.8, 26, 10), Colour("sole", 1.0, 0.85, 0.2)),
                 V3(0, -4, -1)));
        return m;
    }));
    c.parts.push_back(Part("Bunny slippers", "bunny", {"fluff"}, [] {
        Material fluff = Glowing("fluff", 1.0, 0.75, 0.85, 0.15);
        Mesh m = Ball(fluff, V3(), V3(6.2, 4.2, 9.5));
        // The ears reach down to y = 1, well inside the slipper, whose surface there is at about
        // 3.5, so no gap shows at their roots.
        m.Add(Ball(fluff, V3(-2.2, 5.5, -4.0), V3(1.4, 4.5, 1.0), 10, 8));
        m.Add(Ball(fluff, V3(2.2, 5.5, -4.0), V3(1.4, 4.5, 1.0), 10, 8));
        m.Add(Ball(Pupil(), V3(-2.0, 1.8, -8.2), V3(0.9, 0.9, 0.6), 10, 8));
        m.Add(Ball(Pupil(), V3(2.0, 1.8, -8.2), V3(0.9, 0.9, 0.6), 10, 8));
        m.Add(Ball(Colour("nose", 1.0, 0.45, 0.55), V3(0, 0.5, -9.4), V3(1.1, 0.9, 0.7), 10, 8));
        return m;
    }));
    c.parts.push_back(Part("Flippers", "flippers", {"rubber"}, [] {
        // A flat fan wider at the toes, ribbed along its edge, over a rubber heel pocket.
        Material rubber = Colour("rubber", 0.15, 0.8, 0.35, 0.5, 40);
        // The outline is a radius for each angle a, widest at a = -pi/2. Before the ribbing of 5
        // percent either way, it is 4.75 at the back and 12.5 at the toes.
        Mesh fan = Plate(rubber, [](double a) {
            // Clamping keeps the back half at the narrow radius and keeps a negative base out of
            // the fractional power below.
            double ahead = std::max(0.0, -std::sin(a));
            return 12.5 * (0.38 + 0.62 * std::pow(ahead, 0.7)) * (1 + 0.05 * std::cos(10 * a));
        }, 0.9, 40, 6);
        fan.RotateX(kPi / 2);   // lying flat, its wide end to the front
        Mesh m = At(fan, V3(0, -2.4, -2));
        m.Add(Ball(rubber, V3(0, 0.2, 3.5), V3(5.0, 3.2, 6.0)));
        return m;
    }));
    c.parts.push_back(Part("Roller skates", "skates", {"upper"}, [] {
        Material upper = Colour("upper", 0.95, 0.95, 0.98, 0.3);
        // The upper is raised to make room below: the plate spans y = -2.8 to -1.2, and the
        // wheels' tops at -2.1 reach into it.
        Mesh m = At(Solid(Superellipsoid(V3(5.5, 4.2, 8.5), 0.5, 0.5, 24, 12), upper), V3(0, 2.5, 0));
        m.Add(At(Drum(upper, 4.6, 2.4, 0.3, 24, 8), V3(0, 6.5, 2.5)));
        m.Add(At(Solid(Superellipsoid(V3(5.0, 0.8, 9.5), 0.3, 0.4, 24, 8), Colour("plate", 0.5, 0.5, 0.55, 0.7, 60)),
                 V3(0, -2.0, 0)));
        Material wheel = Glowing("wheels", 1.0, 0.45, 0.1, 0.2);
        for (double x : {-3.2, 3.2})
            for (double z : {-6.0, 6.0}) {
                // A new drum is made for each wheel and turned while still at the origin; turning
                // it after the move would swing its position round as well.
                Mesh w = Drum(wheel, 2.3, 1.2, 0.4, 18, 8);
                w.RotateZ(kPi / 2);   // axle along x
                m.Add(At(w, V3(x, -4.4, z)));
            }
        return m;
    }));
    c.parts.push_back(Part("Flip-flops", "flipflops", {"strap"}, [] {
        // A bare foot on a flat sole, held by a strap from between the toes.
        Material skin = Skin();
        Mesh m = At(Solid(Superellipsoid(V3(5.4, 0.9, 10.2), 0.3, 0.6, 26, 8), Colour("sole", 0.2, 0.6, 0.95, 0.2)),
                    V3(0, -3.0, 0));
        // The foot's underside is at y = -2.6 and the sole's top at -2.1, so the foot sinks in
        // slightly and no gap shows.
        m.Add(Ball(skin, V3(0, -0.4, 0.5), V3(4.6, 2.2, 8.4)));
        const double toeX[] = {3.0, 1.1, -0.6, -2.1, -3.4};
        const double toeR[] = {1.6, 1.25, 1.1, 1.0, 0.9};
        for (int i = 0; i < 5; ++i)
            m.Add(Ball(skin, V3(toeX[i], -1.2 + toeR[i] * 0.3, -7.8 + std::fabs(toeX[i] - 3.0) * 0.35),
                       V3(toeR[i], toeR[i] * 0.9, toeR[i]), 10, 8));
        Material strap = Colour("strap", 1.0, 0.35, 0.6, 0.3);
        // Both halves start at x = 2, between the big toe at 3 and the second at 1.1, then arch
        // over the foot and come down near the sole's edges at x = -4.9 and 4.9.
        for (double side : {-1.0, 1.0})
            m.Add(Solid(Tube(Spline({V3(2.0, -2.0, -6.3), V3(1.5 + side * 2.2, 1.6, -3.5), V3(side * 4.9, -1.9, -0.5)}),
                             [](double v) { return CappedRadius(v, 0.9, 0.1); }, 1.0, 0.5, V3(0, 1, 0), 8, 14),
                        strap));
        return m;
    }));
    c.parts.push_back(Part("Cowboy boots", "cowboy", {"leather"}, [] {
        Material leather = Colour("leather", 0.78, 0.45, 0.2, 0.4, 30);
        Mesh m = Shoe(leather, V3(5.2, 4.0, 10.5), 0.6, 0.55, 1.2);
        // The sole takes the same pointiness and upturn as the upper so that it follows its toe;
        // change them together.
        m.Add(At(Shoe(Colour("sole", 0.3, 0.18, 0.1), V3(5.5, 0.8, 10.8), 0.4, 0.55, 1.2), V3(0, -3.7, 0)));
        m.Add(At(Solid(Superellipsoid(V3(3.0, 1.8, 2.6), 0.3, 0.4, 16, 8), Colour("sole", 0.3, 0.18, 0.1)),
                 V3(0, -5.0, 6.5)));
        m.Add(At(Drum(leather, 4.8, 3.6, 0.3, 26, 8), V3(0, 5.2, 3.0)));
        // The radius peaks at 2.0 five times round, with one point straight up at a = pi/2, and
        // falls to 0.9 between. The cosine is shifted into 0 to 1 so that the power is defined.
        Mesh star = Plate(Colour("star", 1.0, 0.8, 0.2, 0.8, 80), [](double a) {
            return 2.0 * (0.45 + 0.55 * std::pow(0.5 + 0.5 * std::cos(5 * (a - kPi / 2)), 1.5));
        }, 0.35, 30, 4);
        // The shaft's front is at z = 3 - 4.8 = -1.8, so the star lies just ahead of it.
        m.Add(At(star, V3(0, 5.6, -1.9)));
        return m;
    }));
    c.parts.push_back(Part("Dino claws", "dino", {"scales"}, [] {
        Material scales = Colour("scales", 0.45, 0.8, 0.25, 0.3);
        Mesh m = Ball(scales, V3(), V3(6.5, 4.5, 8.5));
        Material claw = Glowing("claws", 1.0, 0.97, 0.85, 0.15);
        // Each claw is placed at z = -9.4, still inside its toe, which ends at -10.2, so the two
        // join.
        for (double x : {-3.3, 0.0, 3.3}) {
            m.Add(Ball(scales, V3(x, -1.0, -7.4), V3(2.3, 2.3, 2.8), 12, 8));
            Mesh c1 = Cone(claw, 1.3, 4.6, 12, 8);
            c1.RotateX(-kPi / 2);   // pointing forward
            m.Add(At(c1, V3(x, -1.4, -9.4)));
        }
        return m;
    }));
    c.parts.push_back(Part("Clogs", "clogs", {"wood"}, [] {
        // Carved wood, the toe turned up to a point, a tulip painted on it.
        Mesh m = Shoe(Colour("wood", 0.98, 0.78, 0.38, 0.3), V3(5.6, 4.2, 10.5), 0.45, 0.5, 2.6);
        // The opening is a dark flattened ball, not a hole: its top at y = 4.6 shows above the
        // shoe's top at 4.2.
        m.Add(Ball(Colour("opening", 0.35, 0.2, 0.1, 0.05), V3(0, 3.8, 3.2), V3(3.8, 0.8, 5.0)));
        m.Add(Ball(Glowing("tulip", 1.0, 0.2, 0.25, 0.15), V3(0, 3.2, -5.0), V3(1.6, 1.2, 0.9), 10, 6));
        m.Add(Ball(Colour("leaf", 0.2, 0.7, 0.25), V3(0, 2.2, -3.4), V3(0.6, 0.5, 1.6), 8, 6));
        return m;
    }));
    c.parts.push_back(Part("Paws", "paws", {"fur"}, [] {
        // A round paw with four toes and their pink pads.
        Material fur = Colour("fur", 0.95, 0.6, 0.25, 0.15);
        Mesh m = Ball(fur, V3(0, 0, 0.5), V3(6.0, 4.0, 8.0));
        Material pad = Colour("pads", 1.0, 0.55, 0.65, 0.2);
        const double toeX[] = {-3.6, -1.2, 1.2, 3.6};
        for (double x : toeX) {
            // The outer toes sit 0.9 back and the inner ones 0.3, which rounds the front. The pads
            // use the same amount and so stay 2 ahead of their toes' centres.
            double back = std::fabs(x) * 0.25;
            m.Add(Ball(fur, V3(x, 0.4, -6.6 + back), V3(1.9, 2.4, 2.2), 12, 8));
            m.Add(Ball(pad, V3(x, -0.9, -8.6 + back), V3(1.1, 1.0, 0.6), 10, 6));
        }
        return m;
    }));
    return c;
}
