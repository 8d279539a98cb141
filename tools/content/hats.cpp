// The hats. Each is built standing on y = 0 around x = z = 0; the catalogue
// offset is that point's place in the centred model plus the adjustment
// given here (y: how deep the hat sinks onto the head).
#include "part_helpers.h"

namespace {

double SignedPow(double x, double e) { return (x < 0 ? -1.0 : 1.0) * std::pow(std::fabs(x), e); }

// A rounded box's point at (u, v) (as Superellipsoid makes them), for hats
// whose brims and crowns are such boxes bent into shape.
V3 BoxPoint(const V3& r, double e, double u, double v) {
    double th = 2 * kPi * u, ph = kPi * v - kPi / 2;
    double cp = (v <= 0 || v >= 1) ? 0 : SignedPow(std::cos(ph), e), sp = SignedPow(std::sin(ph), e);
    return V3(r.x * cp * SignedPow(std::cos(th), 1.0), r.y * sp, -r.z * cp * SignedPow(std::sin(th), 1.0));
}


}  // namespace

CategoryRecipe Hats() {
    CategoryRecipe c{"hats.ini", "hat", "hats", false, true, {}, {
        {"chrome.tga", ChromeTexture},
        {"band.tga", [] { return StripeTexture(Rgb{200, 30, 40}, Rgb{250, 210, 60}, 4, false); }},
        {"party.tga", [] { return StripeTexture(Rgb{80, 170, 240}, Rgb{250, 240, 90}, 6, true); }},
        {"dots.tga", [] { return DotTexture(Rgb{250, 210, 110}, Rgb{230, 90, 60}, 4); }},
        {"knit.tga", [] { return StripeTexture(Rgb{60, 160, 90}, Rgb{240, 240, 230}, 3, false); }},
        {"stars.tga", [] { return StarTexture(Rgb{60, 50, 170}, Rgb{255, 220, 80}, 5); }},
    }};
    c.parts.push_back(Part("Top hat", "tophat", {"fabric"}, [] {
        Material felt = Colour("fabric", 0.12, 0.12, 0.14, 0.3, 30);
        Mesh m = At(Drum(felt, 14, 12, 0.12, 30, 14), V3(0, 12, 0));
        m.Add(Solid(Superellipsoid(V3(24, 1.2, 24), 0.25, 1.0, 32, 8), felt));
        Material band = Textured("band", "band.tga");
        Mesh ring = At(Drum(band, 14.4, 2.6, 0.2, 30, 6), V3(0, 3.8, 0));
        for (auto& piece : ring.pieces)
            for (auto& v : piece.vertices) v.s *= 6;
        m.Add(ring);
        return m;
    }, V3(0, -1.5, 0)));
    c.parts.push_back(Part("Pudding bowl", "bowl", {"bowl"}, [] {
        // An open shell: no underside, so the inside shows from below.
        Material bowl = Textured("bowl", "dots.tga");
        bowl.mode = 0x40;   // blended (at full opacity) for two-sided lighting
        Profile profile = [](double v) -> std::pair<double, double> {
            double a = v * kPi / 2;
            return {v >= 1 ? 0.0 : 22 * std::cos(a), 15 * std::sin(a)};
        };
        Piece shell = Lathe(profile, false, 32, 12);
        for (auto& vx : shell.vertices) vx.s *= 4, vx.t *= 2;
        Mesh m = Solid(shell, bowl);
        m.Add(Ring(Colour("rim", 0.9, 0.45, 0.3, 0.4, 40), 22, 1.3, 32, 8));
        return m;
    }, V3(0, -4.5, 0), true, 1));
    c.parts.push_back(Part("Knight helmet", "helmet", {"plume"}, [] {
        Mesh m = Dome(Chrome(), 19, 17, 30, 14);
        m.Add(Ring(Chrome(), 19, 1.8, 32, 8));
        m.Add(At(Cone(Colour("plume", 0.9, 0.1, 0.15, 0.3), 2.5, 12), V3(0, 15.5, 0)));
        return m;
    }, V3(0, -5, 0)));
    c.parts.push_back(Part("Party hat", "party", {"paper"}, [] {
        Mesh m = Cone(Textured("paper", "party.tga"), 11, 26, 28, 12);
        for (auto& piece : m.pieces)
            for (auto& v : piece.vertices) v.s *= 3;
        m.Add(Ball(Glowing("pompom", 1, 1, 1, 0.35), V3(0, 27, 0), V3(3.6, 3.6, 3.6), 14, 10));
        m.RotateZ(0.22);   // cocked towards the figure's left
        return m;
    }, V3(0, -1, 0)));
    c.parts.push_back(Part("Beanie", "beanie", {"knit", "rim"}, [] {
        Material knit = Textured("knit", "knit.tga");
        Mesh m = Dome(knit, 18.5, 15, 30, 14);
        for (auto& piece : m.pieces)
            for (auto& v : piece.vertices) v.t *= 4;
        m.Add(Ring(Colour("rim", 0.2, 0.5, 0.3, 0.1), 18.5, 2.8, 30, 8));
        m.Add(Ball(Colour("pompom", 0.95, 0.25, 0.25, 0.1), V3(0, 16.5, 0), V3(4.2, 4.2, 4.2), 14, 10));
        return m;
    }, V3(0, -4, 0)));
    c.parts.push_back(Part("Propeller cap", "propeller", {"cap"}, [] {
        Mesh m = Dome(Colour("cap", 0.2, 0.4, 0.95, 0.3), 17, 11, 30, 14);
        // The peak reaches forward (-Z); the offset keeps the crown on the head point.
        m.Add(Ball(Colour("peak", 1.0, 0.85, 0.15, 0.3), V3(0, 0.6, -16), V3(11, 1.0, 8)));
        m.Add(At(Drum(Colour("stalk", 0.9, 0.1, 0.1), 0.9, 2.5, 0.5, 12, 8), V3(0, 12.5, 0)));
        Material blade = Colour("blade", 0.95, 0.2, 0.2, 0.4);
        m.Add(Ball(blade, V3(-7, 15.2, 0), V3(7, 0.6, 1.8), 16, 8));
        m.Add(Ball(Colour("blade", 0.95, 0.2, 0.2, 0.4), V3(7, 15.2, 0), V3(7, 0.6, 1.8), 16, 8));
        return m;
    }, V3(0, -3, 0)));
    c.parts.push_back(Part("Crown", "crown", {"gold"}, [] {
        // A gold band with five points, a pearl on each and a gem between them.
        Material gold = Colour("gold", 1.0, 0.78, 0.2, 0.8, 80);
        Mesh m = At(Drum(gold, 12, 4, 0.2, 30, 8), V3(0, 4, 0));
        Material pearl = Glowing("pearls", 1, 1, 1, 0.3), gem = Glowing("gems", 0.95, 0.1, 0.3, 0.35);
        for (int i = 0; i < 5; ++i) {
            double a = kPi / 2 + i * 2 * kPi / 5, b = a + kPi / 5;
            m.Add(At(Cone(gold, 2.8, 7.5, 12, 6), V3(10.6 * std::cos(a), 7, -10.6 * std::sin(a))));
            m.Add(Ball(pearl, V3(10.6 * std::cos(a), 14.8, -10.6 * std::sin(a)), V3(1.2, 1.2, 1.2), 10, 6));
            Mesh stone = Ball(gem, V3(), V3(1.7, 1.7, 0.9), 12, 8);
            stone.RotateY(b - kPi / 2);   // its face outwards
            m.Add(At(stone, V3(12.1 * std::cos(b), 4, -12.1 * std::sin(b))));
        }
        return m;
    }, V3(0, -1.5, 0)));
    c.parts.push_back(Part("Wizard hat", "wizard", {"fabric"}, [] {
        // A starry cone on a wide brim, its tip flopping over to one side.
        Material cloth = Textured("fabric", "stars.tga", 1, 1, 1, 0.15);
        Piece cone = Cone(cloth, 12, 26, 28, 12).pieces[0];
        for (auto& vx : cone.vertices) vx.s *= 4, vx.t *= 2;
        Mesh m = Solid(cone, cloth);
        Mesh brim = Solid(Superellipsoid(V3(21, 1.0, 21), 0.25, 1.0, 32, 8), cloth);
        for (auto& piece : brim.pieces)
            for (auto& vx : piece.vertices) vx.s *= 6;
        m.Add(brim);
        m.Add(Solid(Tube(Spline({V3(0, 15, 0), V3(0, 22, 0), V3(2.5, 28, 1.5), V3(7, 30.5, 3), V3(10, 28, 4)}),
                         [](double v) { return CappedRadius(v, 5.0 * (1 - 0.85 * v), 0.04); }, 1, 1, V3(0, 0, 1),
                         Fit(cloth, 20, 5.0, 2 * kPi, 12), 30),
                    cloth));
        m.Add(At(Ring(Colour("band", 1.0, 0.8, 0.2, 0.7, 70), 11.2, 1.1, 30, 8), V3(0, 1.8, 0)));
        return m;
    }, V3(0, 0.5, 0)));
    c.parts.push_back(Part("Cowboy hat", "cowboy", {"fabric"}, [] {
        // The brim curls up at the sides; the crown has a dent along its top.
        Material felt = Colour("fabric", 0.82, 0.55, 0.28, 0.2);
        Mesh m = FittedGrid(felt, [](double u, double v) {
            V3 p = BoxPoint(V3(22, 1.0, 19), 0.25, u, v);
            p.y += 6.5 * std::pow(std::fabs(p.x) / 22, 3);
            return p;
        }, 36, 8, 22, 22);
        m.Add(FittedGrid(felt, [](double u, double v) {
            V3 p = BoxPoint(V3(11, 6.5, 10), 0.3, u, v);
            if (p.y > 0) p.y -= 2.6 * std::pow(std::max(0.0, 1 - (p.x / 11) * (p.x / 11)), 4) * (p.y / 6.5);
            return p + V3(0, 7, 0);
        }, 30, 12, 11, 11));
        m.Add(At(Ring(Colour("band", 0.35, 0.2, 0.1, 0.2), 11.3, 1.1, 30, 8), V3(0, 2.2, 0)));
        return m;
    }, V3(0, 0.8, 0)));
    c.parts.push_back(Part("Chef's hat", "chef", {"fabric"}, [] {
        // A pleated band under a puffed-up top.
        Material cotton = Glowing("fabric", 1, 1, 1, 0.1);
        Mesh m = At(Drum(cotton, 11.5, 4.5, 0.2, 30, 8), V3(0, 4.5, 0));
        m.Add(Ball(cotton, V3(0, 15, 0), V3(12, 7.5, 12), 26, 14));
        for (int i = 0; i < 5; ++i) {
            double a = kPi / 2 + i * 2 * kPi / 5;
            m.Add(Ball(cotton, V3(7.5 * std::cos(a), 13, -7.5 * std::sin(a)), V3(6.5, 6.5, 6.5), 18, 10));
        }
        return m;
    }, V3(0, -2, 0)));
    c.parts.push_back(Part("Viking helmet", "viking", {"metal"}, [] {
        // An iron dome with a rim and two horns curving up from its sides.
        Mesh m = Dome(Colour("metal", 0.62, 0.62, 0.66, 0.8, 60), 18.5, 16, 30, 14);
        m.Add(Ring(Colour("trim", 0.85, 0.6, 0.2, 0.6, 50), 18.5, 1.7, 32, 8));
        Material horn = Colour("horns", 1.0, 0.93, 0.78, 0.3);
        for (double side : {-1.0, 1.0})
            m.Add(Stroke(horn, Spline({V3(side * 13, 7, 0), V3(side * 21, 9, 0), V3(side * 26, 15, 0),
                                       V3(side * 27, 23, 0)}),
                         3.4, 1.0, 0.05, [](double v) { return 1 - 0.85 * v; }, 24));
        return m;
    }, V3(0, -5, 0)));
    c.parts.push_back(Part("Pirate hat", "pirate", {"fabric"}, [] {
        // A tricorn: the brim turned up into three walls, one corner to the front.
        Material felt = Colour("fabric", 0.14, 0.12, 0.16, 0.3, 30);
        Mesh m = Dome(felt, 13.5, 11, 30, 12);
        auto lift = [](double th) { double w = 0.5 + 0.5 * std::cos(3 * (th - kPi / 2)); return w * w; };
        GridOptions brim;
        brim.nu = 48;
        brim.nv = 10;
        m.Add(Solid(Grid([=](double u, double v) {
            double th = 2 * kPi * u, ph = 2 * kPi * v, w = lift(th);
            double r = 16 + 5.0 * std::cos(ph), y = 1.2 + 3.2 * w + (1.0 + 4.2 * w) * std::sin(ph);
            return V3(r * std::cos(th), y, -r * std::sin(th));
        }, brim), felt));
        m.Add(Solid(Tube([=](double v) {
            double th = 2 * kPi * v, w = lift(th);
            return V3(16 * std::cos(th), 2.2 + 7.4 * w, -16 * std::sin(th));
        }, [](double v) { return CappedRadius(v, 0.9, 0.01); }, 1, 1, V3(0, 1, 0), 8, 60),
                    Colour("trim", 1.0, 0.8, 0.2, 0.7, 70)));
        m.Add(Ball(Glowing("skull", 1, 1, 1, 0.25), V3(0, 7.5, -20.8), V3(2.2, 2.4, 1.0), 12, 8));
        return m;
    }, V3(0, -1.5, 0)));
    return c;
}
