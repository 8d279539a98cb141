// The part catalogues: eyes, ears, noses, mouths, eyebrows, moustaches, feet
// and hats. Paired parts are built as the left one (the figure's own left,
// on the -X side); the right one is its mirror image. Fronts face -Z.
#include "build_helpers.h"
#include "catalogue_recipe.h"
#include <algorithm>

namespace {

PartRecipe Part(const std::string& name, const std::string& file, std::function<Mesh()> build,
              const V3& adjust = V3(), bool backfaces = false, int transparencyMode = 0) {
    PartRecipe p;
    p.name = name;
    p.file = file;
    p.build = std::move(build);
    p.offset = adjust;
    p.backfaces = backfaces;
    p.transparencyMode = transparencyMode;
    return p;
}

// Wraps every part of a face category so its model follows the curve of a face.
void BendAllToFace(CategoryRecipe& c) {
    for (auto& p : c.parts) {
        auto build = p.build;
        p.build = [build] {
            Mesh m = build();
            BendToFace(m, 45);
            return m;
        };
    }
}

// ---- shared materials -------------------------------------------------------
Material White() { return Glowing("eye white", 1.0, 1.0, 0.98, 0.25); }
Material Pupil() { return Colour("pupil", 0.05, 0.05, 0.07, 0.8, 80); }
Material Shine() { return Glowing("highlight", 1, 1, 1, 0.9); }
Material Skin() { return Colour("skin", 1.0, 0.78, 0.64, 0.15); }
Material Pink() { return Colour("pink", 0.95, 0.55, 0.6, 0.15); }
Material Chrome() {
    Material m = Textured("chrome", "chrome.tga", 1.0, 1.0, 1.0, 0.9);
    m.shininess = 90;
    m.mode = 0x80;
    return m;
}

// An eyeball with an iris and a pupil on its front.
Mesh Eyeball(double r, const Material& iris, double irisR, double pupilR, V3 look = V3()) {
    Mesh eye = Ball(White(), V3(), V3(r, r, r), 22, 16);
    eye.Add(Ball(iris, V3(look.x, look.y, -r + 0.55), V3(irisR, irisR, 0.9), 14, 8));
    eye.Add(Ball(Pupil(), V3(look.x, look.y, -r + 0.1), V3(pupilR, pupilR, 0.85), 12, 8));
    eye.Add(Ball(Shine(), V3(look.x - pupilR * 0.6, look.y + pupilR * 0.7, -r - 0.55), V3(0.55, 0.55, 0.3), 8, 5));
    return eye;
}

// A lid (a dome) over the top of an eye of radius r, tipped forward and to the side.
Mesh Lid(const Material& m, double r, double forward, double sideways) {
    Mesh lid = Dome(m, r + 0.45, r + 0.45);
    lid.RotateX(-forward);
    lid.RotateZ(sideways);
    return lid;
}

CategoryRecipe Eyes() {
    CategoryRecipe c{"eyes.ini", "eyes", "eyes", true, false, {}, {{"chrome.tga", ChromeTexture}}};
    c.parts.push_back(Part("Googly", "googly", [] {
        Mesh eye = Ball(White(), V3(), V3(8, 8, 7.5), 22, 16);
        eye.Add(Ball(Pupil(), V3(1.6, -0.8, -6.9), V3(3.4, 3.4, 1.3), 14, 8));
        eye.Add(Ball(Shine(), V3(0.6, 0.6, -7.9), V3(0.8, 0.8, 0.35), 8, 5));
        return eye;
    }));
    c.parts.push_back(Part("Bright blue", "blue", [] {
        return Eyeball(6.5, Colour("iris blue", 0.25, 0.55, 1.0, 0.6, 60), 3.2, 1.6);
    }));
    c.parts.push_back(Part("Sleepy", "sleepy", [] {
        Mesh eye = Eyeball(6.5, Colour("iris brown", 0.55, 0.35, 0.15, 0.5, 50), 3.0, 1.5, V3(0, -1.2, 0));
        eye.Add(Lid(Colour("lid lilac", 0.72, 0.58, 0.85), 6.5, 0.35, 0.22));
        return eye;
    }));
    c.parts.push_back(Part("Cat", "cat", [] {
        Mesh eye = Ball(Glowing("cat eye", 0.85, 0.95, 0.35, 0.3), V3(), V3(6.5, 6.0, 6.2), 22, 16);
        eye.Add(Ball(Colour("iris green", 0.45, 0.8, 0.2, 0.7, 70), V3(0, 0, -5.7), V3(4.4, 4.2, 1.0), 14, 8));
        eye.Add(Ball(Pupil(), V3(0, 0, -6.25), V3(0.9, 3.8, 0.8), 16, 12));
        eye.Add(Ball(Shine(), V3(-1.4, 1.6, -6.6), V3(0.6, 0.6, 0.3), 8, 5));
        return eye;
    }));
    c.parts.push_back(Part("Glasses", "glasses", [] {
        Mesh eye = Eyeball(5.8, Colour("iris grey", 0.45, 0.5, 0.6, 0.5, 50), 2.8, 1.4);
        Mesh rim = At(FrontRing(Chrome(), 7.4, 0.9), V3(0, 0, -7.0));
        eye.Add(rim);
        Material glass = Colour("lens", 0.7, 0.9, 1.0, 0.9, 100);
        glass.transparency = 0.5f;
        eye.Add(Ball(glass, V3(0, 0, -7.0), V3(7.1, 7.1, 0.7), 28, 10));
        // Half of the bridge to the other lens, towards the nose (+X).
        eye.Add(Solid(Tube([](double v) { return V3(7.6 + 3.0 * v, 0.8 + 0.6 * std::sin(kPi * v), -7.0); },
                           [](double v) { return CappedRadius(v, 0.7, 0.2); }, 1, 1, V3(0, 0, 1),
                           Fit(Chrome(), 10, 0.7, 2 * kPi, 6), 12),
                      Chrome()));
        return eye;
    }));
    c.parts.push_back(Part("Grumpy", "grumpy", [] {
        Mesh eye = Eyeball(6.3, Colour("iris red", 0.85, 0.3, 0.2, 0.6, 60), 2.9, 1.5, V3(0, -0.8, 0));
        // The lid drops towards the nose (+X).
        eye.Add(Lid(Colour("lid green", 0.45, 0.6, 0.35), 6.3, 0.15, -0.5));
        return eye;
    }));
    return c;
}

CategoryRecipe Ears() {
    CategoryRecipe c{"ears.ini", "ears", "ears", true, false, {}, {{"chrome.tga", ChromeTexture}}};
    c.parts.push_back(Part("Round", "round", [] {
        Mesh ear = Ball(Skin(), V3(), V3(7, 8, 2.6));
        ear.Add(Ball(Pink(), V3(-0.6, 0, -1.7), V3(4.6, 5.6, 1.2)));
        ear.RotateY(0.55);
        return ear;
    }));
    c.parts.push_back(Part("Pointy", "pointy", [] {
        Mesh ear = Cone(Skin(), 5.0, 17.0);
        ear.Add(At(Cone(Pink(), 2.8, 12.0), V3(0, 1.5, -1.2)));
        ear.Scale(V3(1, 1, 0.45));
        ear.RotateY(0.4);
        ear.RotateZ(0.75);
        return ear;
    }));
    c.parts.push_back(Part("Big round", "biground", [] {
        Mesh ear = Ball(Colour("fur brown", 0.6, 0.38, 0.22), V3(), V3(3.2, 10, 10));
        ear.Add(Ball(Colour("inner tan", 0.95, 0.75, 0.55), V3(-0.5, 0, -1.6), V3(2.2, 7, 7)));
        ear.RotateY(0.9);
        return ear;
    }));
    c.parts.push_back(Part("Robot bolt", "bolt", [] {
        Mesh ear = Drum(Chrome(), 5.0, 3.0, 0.2);
        ear.RotateZ(kPi / 2);   // axis along x
        ear.Add(At(Drum(Colour("rod grey", 0.5, 0.5, 0.55, 0.6, 60), 1.2, 3.5, 0.5, 12, 8), V3(0, 5, 0)));
        ear.Add(Ball(Glowing("bulb red", 1.0, 0.15, 0.1, 0.5), V3(0, 9.5, 0), V3(2.2, 2.2, 2.2), 14, 10));
        ear.Translate(V3(-1.5, 0, 0));
        ear.Add(At(Drum(Colour("rod grey", 0.5, 0.5, 0.55, 0.6, 60), 1.2, 3.0, 0.5, 12, 8), V3(-1.5, 5, 0)));
        return ear;
    }));
    c.parts.push_back(Part("Floppy", "floppy", [] {
        Mesh ear = Ball(Colour("spaniel", 0.45, 0.28, 0.16), V3(), V3(3.5, 11, 6));
        ear.RotateZ(-0.4);
        return ear;
    }));
    return c;
}

CategoryRecipe Noses() {
    CategoryRecipe c{"noses.ini", "nose", "noses", false, false, {}, {{"stripes.tga", [] {
                       return StripeTexture(Rgb{255, 140, 40}, Rgb{230, 110, 25}, 4, false);
                   }}}};
    c.parts.push_back(Part("Button", "button", [] { return Ball(Colour("nose pink", 1.0, 0.6, 0.55), V3(), V3(5, 4.3, 4.5)); }));
    c.parts.push_back(Part("Clown", "clown", [] {
        return Ball(Colour("clown red", 1.0, 0.1, 0.1, 0.9, 90), V3(), V3(7.5, 7.5, 7.5), 26, 18);
    }));
    c.parts.push_back(Part("Carrot", "carrot", [] {
        Mesh nose = Cone(Textured("carrot", "stripes.tga", 1, 1, 1, 0.2), 4.8, 22.0);
        nose.RotateX(-kPi / 2);   // tip to the front
        return nose;
    }));
    c.parts.push_back(Part("Snout", "snout", [] {
        Mesh nose = Drum(Colour("pig pink", 1.0, 0.62, 0.7), 6.5, 3.2, 0.35);
        nose.RotateX(kPi / 2);
        Material hole = Colour("nostril", 0.35, 0.1, 0.15, 0.1);
        nose.Add(Ball(hole, V3(-2.3, 0, -3.1), V3(1.2, 2.0, 0.6), 14, 8));
        nose.Add(Ball(hole, V3(2.3, 0, -3.1), V3(1.2, 2.0, 0.6), 14, 8));
        return nose;
    }));
    c.parts.push_back(Part("Potato", "potato", [] {
        GridOptions o;
        o.nu = 30;
        o.nv = 20;
        Piece p = Grid([](double u, double v) {
            double th = 2 * kPi * u, ph = kPi * v;
            double bump = 1 + 0.09 * std::sin(3 * th) * std::sin(2 * ph) + 0.05 * std::cos(5 * th + 1) * std::sin(ph);
            double s = std::sin(ph);
            return V3(8 * bump * s * std::cos(th), -6.5 * bump * std::cos(ph), -6 * bump * s * std::sin(th));
        }, o);
        return Solid(p, Colour("potato", 0.85, 0.62, 0.4, 0.1));
    }));
    c.parts.push_back(Part("Beak", "beak", [] {
        Mesh nose = Stroke(Colour("beak", 1.0, 0.75, 0.15, 0.5, 40),
                           [](double v) { return V3(0, 3.5 - 8 * v * v, -10 * v); }, 4.2, 0.9, 0.08,
                           [](double v) { return 1.0 - 0.8 * v; });
        return nose;
    }));
    return c;
}

Material Lips() { return Colour("lips", 0.7, 0.12, 0.18, 0.5, 40); }

CategoryRecipe Mouths() {
    CategoryRecipe c{"mouths.ini", "mouth", "mouths", false, false, {}, {}};
    c.parts.push_back(Part("Smile", "smile", [] {
        Mesh m = Stroke(Lips(), [](double v) {
            double s = 2 * v - 1;
            return V3(12 * s, 4.5 * s * s, 0);
        }, 1.5, 0.7);
        BendToFace(m, 45);
        return m;
    }));
    c.parts.push_back(Part("Big grin", "grin", [] {
        Mesh teeth = Solid(Superellipsoid(V3(8.5, 1.5, 1.0), 0.4, 0.3, 24, 12), Glowing("teeth", 1, 1, 0.95, 0.2));
        Mesh m = Ball(Colour("mouth inside", 0.25, 0.04, 0.08, 0.1), V3(0, 0, 0), V3(11, 5.5, 2.0));
        m.Add(At(teeth, V3(0, 2.6, -1.4)));
        m.Add(Ball(Colour("tongue", 1.0, 0.45, 0.5), V3(0, -2.8, -1.3), V3(5, 2.2, 1.0)));
        BendToFace(m, 45);
        return m;
    }));
    c.parts.push_back(Part("Surprised", "surprised", [] {
        Mesh m = FrontRing(Lips(), 4.2, 1.5);
        m.Add(Ball(Colour("mouth inside", 0.25, 0.04, 0.08, 0.1), V3(0, 0, 0.2), V3(4.6, 4.6, 0.9)));
        m.Scale(V3(1, 1.3, 1));
        return m;
    }));
    c.parts.push_back(Part("Meh", "meh", [] {
        Mesh m = Stroke(Lips(), [](double v) { return V3(-9 + 18 * v, 0, 0); }, 1.2, 0.7, 0.15);
        BendToFace(m, 45);
        return m;
    }));
    c.parts.push_back(Part("Frown", "frown", [] {
        Mesh m = Stroke(Lips(), [](double v) {
            double s = 2 * v - 1;
            return V3(10 * s, -3.5 * s * s, 0);
        }, 1.4, 0.7);
        BendToFace(m, 45);
        return m;
    }));
    c.parts.push_back(Part("Cheeky", "cheeky", [] {
        Mesh m = Stroke(Lips(), [](double v) {
            double s = 2 * v - 1;
            return V3(11 * s, 4.0 * s * s, 0);
        }, 1.4, 0.7);
        m.Add(Ball(Colour("tongue", 1.0, 0.45, 0.5), V3(3, -2.6, -0.4), V3(3.4, 4.0, 1.3)));
        BendToFace(m, 45);
        return m;
    }));
    return c;
}

Material Hair(double r, double g, double b) { return Colour("hair", r, g, b, 0.15, 20); }

CategoryRecipe Eyebrows() {
    CategoryRecipe c{"eyebrows.ini", "eyebrows", "eyebrows", true, false, {}, {}};
    // The inner end (towards the nose) is at +X on the left brow.
    c.parts.push_back(Part("Thin", "thin", [] {
        return Stroke(Hair(0.25, 0.15, 0.08), [](double v) {
            double s = 2 * v - 1;
            return V3(7 * s, 1.6 * (1 - s * s), 0);
        }, 0.75, 0.7, 0.2);
    }));
    c.parts.push_back(Part("Bushy", "bushy", [] {
        return Stroke(Hair(0.12, 0.08, 0.05), [](double v) {
            double s = 2 * v - 1;
            return V3(7.5 * s, 1.2 * (1 - s * s), 0);
        }, 2.3, 0.8, 0.2, [](double v) { return 1 + 0.16 * std::sin(v * kPi * 9); }, 40);
    }));
    c.parts.push_back(Part("Angry", "angry", [] {
        return Stroke(Hair(0.15, 0.1, 0.08), [](double v) { return V3(-7 + 14 * v, 2.4 - 4.8 * v, 0); }, 1.4, 0.8);
    }));
    c.parts.push_back(Part("Worried", "worried", [] {
        return Stroke(Hair(0.35, 0.22, 0.1), [](double v) {
            return V3(-6.5 + 13 * v, -2 + 4.2 * v * v, 0);
        }, 1.1, 0.8);
    }));
    c.parts.push_back(Part("Block", "block", [] {
        Mesh m = Solid(Superellipsoid(V3(7, 1.7, 1.2), 0.35, 0.3, 24, 12), Hair(0.05, 0.05, 0.05));
        m.RotateZ(-0.12);
        return m;
    }));
    c.parts.push_back(Part("Silver arch", "silver", [] {
        return Stroke(Hair(0.85, 0.85, 0.88), [](double v) {
            double s = 2 * v - 1;
            return V3(7 * s, 3.2 * (1 - s * s), 0);
        }, 1.3, 0.8, 0.2, [](double v) { return 1 + 0.12 * std::sin(v * kPi * 7); });
    }));
    BendAllToFace(c);
    return c;
}

CategoryRecipe Moustaches() {
    CategoryRecipe c{"moustaches.ini", "moustache", "moustaches", false, false, {}, {}};
    c.parts.push_back(Part("Handlebar", "handlebar", [] {
        return Stroke(Hair(0.2, 0.12, 0.06), [](double v) {
            double s = 2 * v - 1;
            return V3(13 * s, -1.5 * (1 - s * s) + 4.5 * std::pow(std::fabs(s), 4), 0);
        }, 2.2, 0.8, 0.1, [](double v) { double s = 2 * v - 1; return 1 - 0.55 * s * s; }, 40);
    }));
    c.parts.push_back(Part("Walrus", "walrus", [] {
        return Stroke(Hair(0.55, 0.5, 0.45), [](double v) {
            double s = 2 * v - 1;
            return V3(11 * s, -4.5 * s * s, 0);
        }, 3.8, 0.7, 0.3, [](double v) { return 1 + 0.1 * std::sin(v * kPi * 11); }, 44);
    }));
    c.parts.push_back(Part("Pencil", "pencil", [] {
        return Stroke(Hair(0.05, 0.04, 0.04), [](double v) { return V3(-9 + 18 * v, 0, 0); }, 0.7, 0.8, 0.2);
    }));
    c.parts.push_back(Part("Chevron", "chevron", [] {
        return Stroke(Hair(0.8, 0.38, 0.12), [](double v) {
            double s = 2 * v - 1;
            return V3(10 * s, -2.2 * s * s, 0);
        }, 2.8, 0.75, 0.25);
    }));
    c.parts.push_back(Part("Curly", "curly", [] {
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
    BendAllToFace(c);
    return c;
}

CategoryRecipe Feet() {
    CategoryRecipe c{"feet.ini", "feet", "feet", true, false, {}, {{"checks.tga", [] {
                       return CheckTexture(Rgb{235, 40, 50}, Rgb{250, 250, 250}, 8);
                   }}}};
    // The big toe is on the inner side (+X for the left foot); toes point to -Z.
    c.parts.push_back(Part("Sneakers", "sneaker", [] {
        Mesh m = Solid(Superellipsoid(V3(6, 4.5, 10), 0.55, 0.55, 26, 14), Textured("check canvas", "checks.tga"));
        m.Add(At(Solid(Superellipsoid(V3(6.6, 1.4, 10.6), 0.25, 0.45, 26, 10), Glowing("sole", 0.95, 0.95, 0.9, 0.1)),
                 V3(0, -4.2, 0)));
        m.Add(Ball(Glowing("toe cap", 1, 1, 1, 0.2), V3(0, -1.5, -8.2), V3(5.2, 3.0, 3.2)));
        return m;
    }));
    c.parts.push_back(Part("Bare feet", "bare", [] {
        Material skin = Skin();
        Mesh m = Ball(skin, V3(0, 0, 0), V3(5.5, 3.2, 9.0));
        const double toeX[] = {3.3, 1.1, -0.8, -2.5, -4.0};
        const double toeR[] = {2.0, 1.5, 1.35, 1.2, 1.05};
        for (int i = 0; i < 5; ++i)
            m.Add(Ball(skin, V3(toeX[i], -0.6 + toeR[i] * 0.3, -8.3 + std::fabs(toeX[i] - 3.3) * 0.35),
                       V3(toeR[i], toeR[i] * 0.9, toeR[i]), 10, 8));
        return m;
    }));
    c.parts.push_back(Part("Boots", "boot", [] {
        Material leather = Colour("leather", 0.45, 0.25, 0.12, 0.35, 30);
        Mesh m = Solid(Superellipsoid(V3(5.6, 4.0, 9.5), 0.5, 0.6, 26, 14), leather);
        m.Add(At(Drum(leather, 5.2, 5.0, 0.3), V3(0, 5.0, 3.0)));
        m.Add(At(Solid(Superellipsoid(V3(6.1, 1.2, 10.0), 0.25, 0.5, 26, 10), Colour("boot sole", 0.15, 0.12, 0.1)),
                 V3(0, -3.8, 0)));
        m.Add(At(FrontRing(Colour("buckle", 0.95, 0.8, 0.2, 0.8, 80), 1.6, 0.45, 16, 8), V3(0, 6, -2.3)));
        return m;
    }));
    c.parts.push_back(Part("Clown shoes", "clown", [] {
        Mesh m = Ball(Colour("clown red", 1.0, 0.12, 0.1, 0.7, 60), V3(0, 0.5, -3), V3(7.5, 5.0, 9.5));
        m.Add(Ball(Colour("clown red", 1.0, 0.12, 0.1, 0.7, 60), V3(0, 0.5, 4), V3(5.5, 4.5, 5.5)));
        m.Add(At(Solid(Superellipsoid(V3(7.8, 1.2, 14), 0.3, 0.8, 26, 10), Colour("clown sole", 1.0, 0.85, 0.2)),
                 V3(0, -4, -1)));
        return m;
    }));
    c.parts.push_back(Part("Bunny slippers", "bunny", [] {
        Material fluff = Glowing("fluff", 1.0, 0.75, 0.85, 0.15);
        Mesh m = Ball(fluff, V3(), V3(6.2, 4.2, 9.5));
        m.Add(Ball(fluff, V3(-2.2, 5.5, -4.0), V3(1.4, 4.5, 1.0), 10, 8));
        m.Add(Ball(fluff, V3(2.2, 5.5, -4.0), V3(1.4, 4.5, 1.0), 10, 8));
        m.Add(Ball(Pupil(), V3(-2.0, 1.8, -8.2), V3(0.9, 0.9, 0.6), 10, 8));
        m.Add(Ball(Pupil(), V3(2.0, 1.8, -8.2), V3(0.9, 0.9, 0.6), 10, 8));
        m.Add(Ball(Colour("nose pink", 1.0, 0.45, 0.55), V3(0, 0.5, -9.4), V3(1.1, 0.9, 0.7), 10, 8));
        return m;
    }));
    return c;
}

CategoryRecipe Hats() {
    CategoryRecipe c{"hats.ini", "hat", "hats", false, true, {}, {
        {"chrome.tga", ChromeTexture},
        {"band.tga", [] { return StripeTexture(Rgb{200, 30, 40}, Rgb{250, 210, 60}, 4, false); }},
        {"party.tga", [] { return StripeTexture(Rgb{80, 170, 240}, Rgb{250, 240, 90}, 6, true); }},
        {"dots.tga", [] { return DotTexture(Rgb{250, 210, 110}, Rgb{230, 90, 60}, 4); }},
        {"knit.tga", [] { return StripeTexture(Rgb{60, 160, 90}, Rgb{240, 240, 230}, 3, false); }},
    }};
    // Each hat is built standing on y = 0 around x = z = 0; the catalogue offset
    // is that point's place in the centred model plus the adjustment given
    // here (y: how deep the hat sinks onto the head).
    c.parts.push_back(Part("Top hat", "tophat", [] {
        Material felt = Colour("felt", 0.12, 0.12, 0.14, 0.3, 30);
        Mesh m = At(Drum(felt, 14, 12, 0.12, 30, 14), V3(0, 12, 0));
        m.Add(Solid(Superellipsoid(V3(24, 1.2, 24), 0.25, 1.0, 32, 8), felt));
        Material band = Textured("band", "band.tga");
        Mesh ring = At(Drum(band, 14.4, 2.6, 0.2, 30, 6), V3(0, 3.8, 0));
        for (auto& piece : ring.pieces)
            for (auto& v : piece.vertices) v.s *= 6;
        m.Add(ring);
        return m;
    }, V3(0, -1.5, 0)));
    c.parts.push_back(Part("Pudding bowl", "bowl", [] {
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
        m.Add(Ring(Colour("bowl rim", 0.9, 0.45, 0.3, 0.4, 40), 22, 1.3, 32, 8));
        return m;
    }, V3(0, -4.5, 0), true, 1));
    c.parts.push_back(Part("Knight helmet", "helmet", [] {
        Mesh m = Dome(Chrome(), 19, 17, 30, 14);
        m.Add(Ring(Chrome(), 19, 1.8, 32, 8));
        m.Add(At(Cone(Colour("plume red", 0.9, 0.1, 0.15, 0.3), 2.5, 12), V3(0, 15.5, 0)));
        return m;
    }, V3(0, -5, 0)));
    c.parts.push_back(Part("Party hat", "party", [] {
        Mesh m = Cone(Textured("party", "party.tga"), 11, 26, 28, 12);
        for (auto& piece : m.pieces)
            for (auto& v : piece.vertices) v.s *= 3;
        m.Add(Ball(Glowing("pompom", 1, 1, 1, 0.35), V3(0, 27, 0), V3(3.6, 3.6, 3.6), 14, 10));
        m.RotateZ(0.22);   // cocked towards the figure's left
        return m;
    }, V3(0, -1, 0)));
    c.parts.push_back(Part("Beanie", "beanie", [] {
        Material knit = Textured("knit", "knit.tga");
        Mesh m = Dome(knit, 18.5, 15, 30, 14);
        for (auto& piece : m.pieces)
            for (auto& v : piece.vertices) v.t *= 4;
        m.Add(Ring(Colour("knit rim", 0.2, 0.5, 0.3, 0.1), 18.5, 2.8, 30, 8));
        m.Add(Ball(Colour("pompom red", 0.95, 0.25, 0.25, 0.1), V3(0, 16.5, 0), V3(4.2, 4.2, 4.2), 14, 10));
        return m;
    }, V3(0, -4, 0)));
    c.parts.push_back(Part("Propeller cap", "propeller", [] {
        Mesh m = Dome(Colour("cap blue", 0.2, 0.4, 0.95, 0.3), 17, 11, 30, 14);
        // The peak reaches forward (-Z); the offset keeps the crown on the head point.
        m.Add(Ball(Colour("peak yellow", 1.0, 0.85, 0.15, 0.3), V3(0, 0.6, -16), V3(11, 1.0, 8)));
        m.Add(At(Drum(Colour("stalk", 0.9, 0.1, 0.1), 0.9, 2.5, 0.5, 12, 8), V3(0, 12.5, 0)));
        Material blade = Colour("blade", 0.95, 0.2, 0.2, 0.4);
        m.Add(Ball(blade, V3(-7, 15.2, 0), V3(7, 0.6, 1.8), 16, 8));
        m.Add(Ball(Colour("blade", 0.95, 0.2, 0.2, 0.4), V3(7, 15.2, 0), V3(7, 0.6, 1.8), 16, 8));
        return m;
    }, V3(0, -3, 0)));
    return c;
}

}  // namespace

std::vector<CategoryRecipe> PartCategories() {
    return {Eyes(), Ears(), Noses(), Mouths(), Eyebrows(), Moustaches(), Feet(), Hats()};
}
