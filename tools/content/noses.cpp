// The noses: each is centred on the body's nose point, a little behind the
// face's surface, so what reaches forward (-Z) shows.
#include "part_helpers.h"

namespace {

// The fixed name "nose" is what the entries list as their paint, so a player's colour finds this
// material. Entries with a material of another name list that name instead.
Material Nose(double r, double g, double b, double shine = 0.25, double exponent = 24) {
    return Colour("nose", r, g, b, shine, exponent);
}

// std::pow of a negative base with a fractional exponent is not a number, so the power is taken of
// the size and the sign put back: x = -0.25 with e = 0.5 gives -0.5.
double SignedPow(double x, double e) { return (x < 0 ? -1.0 : 1.0) * std::pow(std::fabs(x), e); }

}  // namespace

// The category carries the makers of its two textures. Their file names must match those given to
// Textured below: the carrot uses the stripes and the strawberry the seeds.
CategoryRecipe Noses() {
    CategoryRecipe c{"noses.ini", "nose", "noses", false, false, {},
                     {{"stripes.tga", [] { return StripeTexture(Rgb{255, 140, 40}, Rgb{230, 110, 25}, 4, false); }},
                      {"seeds.tga", [] { return DotTexture(Rgb{235, 45, 60}, Rgb{255, 225, 120}, 5); }}}};
    c.parts.push_back(Part("Button", "button", {"nose"}, [] { return Ball(Nose(1.0, 0.6, 0.55), V3(), V3(5, 4.3, 4.5)); }));
    c.parts.push_back(Part("Clown", "clown", {"nose"}, [] {
        return Ball(Nose(1.0, 0.1, 0.1, 0.9, 90), V3(), V3(7.5, 7.5, 7.5), 26, 18);
    }));
    c.parts.push_back(Part("Carrot", "carrot", {"carrot"}, [] {
        Mesh nose = Cone(Textured("carrot", "stripes.tga", 1, 1, 1, 0.2), 4.8, 22.0);
        nose.RotateX(-kPi / 2);   // tip to the front
        return nose;
    }));
    c.parts.push_back(Part("Snout", "snout", {"snout"}, [] {
        // The drum is turned to face front before the nostrils are added, so their positions are
        // in the nose's final axes. Only "snout" is listed as paint, which leaves the nostrils
        // dark under a player's colour.
        Mesh nose = Drum(Colour("snout", 1.0, 0.62, 0.7), 6.5, 3.2, 0.35);
        nose.RotateX(kPi / 2);
        Material hole = Colour("nostril", 0.35, 0.1, 0.15, 0.1);
        nose.Add(Ball(hole, V3(-2.3, 0, -3.1), V3(1.2, 2.0, 0.6), 14, 8));
        nose.Add(Ball(hole, V3(2.3, 0, -3.1), V3(1.2, 2.0, 0.6), 14, 8));
        return nose;
    }));
    c.parts.push_back(Part("Potato", "potato", {"potato"}, [] {
        GridOptions o;
        o.nu = 30;
        o.nv = 20;
        Piece p = Grid([](double u, double v) {
            double th = 2 * kPi * u, ph = kPi * v;
            // The two waves change the radius by at most 0.14 of itself. Whole multiples of th
            // make the surface meet itself where u wraps, and the factors in ph fade the bumps out
            // at the poles.
            double bump = 1 + 0.09 * std::sin(3 * th) * std::sin(2 * ph) + 0.05 * std::cos(5 * th + 1) * std::sin(ph);
            double s = std::sin(ph);
            return V3(8 * bump * s * std::cos(th), -6.5 * bump * std::cos(ph), -6 * bump * s * std::sin(th));
        }, o);
        return Solid(p, Colour("potato", 0.85, 0.62, 0.4, 0.1));
    }));
    c.parts.push_back(Part("Beak", "beak", {"beak"}, [] {
        Mesh nose = Stroke(Colour("beak", 1.0, 0.75, 0.15, 0.5, 40),
                           [](double v) { return V3(0, 3.5 - 8 * v * v, -10 * v); }, 4.2, 0.9, 0.08,
                           [](double v) { return 1.0 - 0.8 * v; });
        return nose;
    }));
    c.parts.push_back(Part("Schnozz", "schnozz", {"nose"}, [] {
        // A long bridge ending in a round bulb, with a nostril wing each side.
        Material skin = Nose(1.0, 0.62, 0.52, 0.3, 30);
        // The bridge runs down and forward from (6, 0) to (-1, -8.5) in y and z, growing to 1.25
        // times its width. Its end lies inside the bulb added next, which hides the join.
        Mesh nose = Stroke(skin, [](double v) { return V3(0, 6 - 7 * v, -8.5 * v); }, 2.8, 1.0, 0.1,
                           [](double v) { return 1.0 + 0.25 * v; }, 16);
        nose.Add(Ball(skin, V3(0, -2.5, -9), V3(4.6, 4.2, 4.4), 20, 14));
        for (double x : {-3.6, 3.6}) nose.Add(Ball(skin, V3(x, -3.8, -6.8), V3(2.3, 1.9, 2.2), 12, 8));
        return nose;
    }));
    c.parts.push_back(Part("Strawberry", "strawberry", {"berry"}, [] {
        // A seeded berry hanging point down, with its leaves on top.
        Profile berry = [](double v) -> std::pair<double, double> {
            // Two quarter waves that meet at v = 0.65, where both give the full radius 5.8, so the
            // side has no step. The height there is -7 + 11.5 * 0.65 = 0.475.
            double r = v <= 0.65 ? 5.8 * std::sin(kPi / 2 * v / 0.65) : 5.8 * std::cos(kPi / 2 * (v - 0.65) / 0.35);
            // The radius at the ends is forced to an exact 0, since the cosine of a rounded
            // quarter turn is not quite 0 and the lathe below is declared closed.
            return {(v <= 0 || v >= 1) ? 0.0 : r, -7 + 11.5 * v};
        };
        const Material skin = Textured("berry", "seeds.tga", 1, 1, 1, 0.35);
        Piece piece = Lathe(berry, true, Fit(skin, 26, 5.8, 2 * kPi, 8), Fit(skin, 16, 5.8, kPi, 6));
        // Repeats the seed pattern three times along s and twice along t. It has to come before
        // Solid, which receives a copy of the piece.
        for (auto& vx : piece.vertices) vx.s *= 3, vx.t *= 2;
        Mesh nose = Solid(piece, skin);
        Mesh leaves = Plate(Colour("leaves", 0.3, 0.75, 0.25, 0.2), [](double a) {
            return 5.2 * (0.45 + 0.55 * std::pow(0.5 + 0.5 * std::cos(5 * a), 1.4));
        }, 0.6, 30, 6);
        // Plate builds its outline upright in the XY plane, so the leaves are laid flat before
        // being lifted to y = 4.4, just under the berry's top at 4.5.
        leaves.RotateX(kPi / 2);
        nose.Add(At(leaves, V3(0, 4.4, 0)));
        nose.Add(At(Drum(Colour("leaves", 0.3, 0.75, 0.25, 0.2), 0.8, 1.4, 0.5, 10, 6), V3(0, 5.8, 0)));
        return nose;
    }));
    c.parts.push_back(Part("Kitty", "kitty", {"nose"}, [] {
        // A soft pad, a triangle with its point down.
        Mesh nose = Plate(Nose(1.0, 0.5, 0.65, 0.4, 40), [](double a) {
            // The cosine peaks at a = -90 degrees, giving the lower point a radius of 5.28.
            // Straight up it is at its lowest, 3.52, which flattens the top edge.
            return 4.4 * (1 + 0.2 * std::cos(3 * (a + kPi / 2)));
        }, 3.2, 30, 12);
        // The highlight has a material of its own that is not in the paint list, so it stays white
        // whatever colour the nose gets.
        nose.Add(Ball(Shine(), V3(-1.2, 1.6, -3.0), V3(1.1, 0.7, 0.4), 10, 6));
        return nose;
    }));
    c.parts.push_back(Part("Star", "star", {"nose"}, [] {
        // A plump five-pointed star, one point up.
        Mesh nose = Plate(Nose(1.0, 0.8, 0.15, 0.6, 50), [](double a) {
            // Five peaks, the first straight up at radius 7, with valleys at 7 * 0.55 = 3.85. The
            // base of the power stays within 0..1, so the fractional exponent is valid.
            return 7.0 * (0.55 + 0.45 * std::pow(0.5 + 0.5 * std::cos(5 * (a - kPi / 2)), 1.3));
        }, 3.0, 50, 12);
        nose.Add(Ball(Shine(), V3(-1.6, 2.0, -2.9), V3(1.2, 0.8, 0.4), 10, 6));
        return nose;
    }));
    c.parts.push_back(Part("Dog", "dog", {"nose"}, [] {
        // Wet and shiny, wider at the top, with a groove down the middle.
        Mesh nose = FittedGrid(Nose(0.14, 0.1, 0.12, 0.9, 80), [](double u, double v) {
            double th = 2 * kPi * u, ph = kPi * v - kPi / 2;
            // cp is set to an exact 0 at the poles so that each end closes to one point. The
            // exponent 0.7 would otherwise enlarge the tiny rounding remainder of the cosine.
            double cp = (v <= 0 || v >= 1) ? 0 : SignedPow(std::cos(ph), 0.7), sp = SignedPow(std::sin(ph), 0.7);
            // The width factor runs from 0.82 at the bottom to 1.18 at the top. y is computed
            // first because x depends on it.
            double y = 3.8 * sp, x = 6.0 * cp * SignedPow(std::cos(th), 0.7) * (1 + 0.18 * y / 3.8);
            double z = -4.4 * cp * SignedPow(std::sin(th), 0.7);
            // The groove pulls the surface in by up to a quarter. It exists only below the middle,
            // where -y is positive, and fades sideways: at x = 2 about 7 percent of it is left.
            return V3(x, y, z * (1 - 0.25 * std::exp(-x * x / 1.5) * std::max(0.0, -y / 3.8)));
        }, 28, 16, 6, 6);
        Material hole = Colour("nostril", 0.02, 0.02, 0.02, 0.1);
        for (double side : {-1.0, 1.0}) {
            Mesh n = Ball(hole, V3(), V3(1.5, 0.8, 0.6), 12, 6);
            // Tilted while still centred on the origin; after the move the turn would swing the
            // nostril round the nose. The sign of side mirrors the tilt.
            n.RotateZ(side * 0.5);
            nose.Add(At(n, V3(side * 2.4, -0.4, -4.1)));
        }
        nose.Add(Ball(Shine(), V3(-1.6, 2.4, -3.4), V3(1.6, 0.7, 0.4), 10, 6));
        return nose;
    }));
    c.parts.push_back(Part("Heart", "heart", {"nose"}, [] {
        // Two round lobes over a soft point.
        Material red = Nose(1.0, 0.2, 0.35, 0.6, 50);
        Mesh nose;
        for (double x : {-2.6, 2.6}) nose.Add(Ball(red, V3(x, 1.4, 0), V3(3.6, 3.5, 3.2), 18, 12));
        Profile drop = [](double v) -> std::pair<double, double> {
            // As on the strawberry, two quarter waves meet at the widest point, here radius 4.6 at
            // v = 0.7.
            double r = v <= 0.7 ? 4.6 * std::sin(kPi / 2 * v / 0.7) : 4.6 * std::cos(kPi / 2 * (v - 0.7) / 0.3);
            return {(v <= 0 || v >= 1) ? 0.0 : r, -6.5 + 9 * v};
        };
        Mesh point = Solid(Lathe(drop, true, 20, 12), red);
        // Flattens the round drop to a depth of about 2.85, less than the lobes' 3.2, so that they
        // stay in front.
        point.Scale(V3(1.15, 1, 0.62));
        nose.Add(point);
        nose.Add(Ball(Shine(), V3(-3.2, 3.0, -2.9), V3(1.1, 0.8, 0.4), 10, 6));
        return nose;
    }));
    return c;
}
