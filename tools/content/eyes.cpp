// The eyes: each model turns about its own centre, so the eyeball is
// centred and whatever looks out is on its -Z side. The left eye is built;
// its bridge or lashes point towards the nose (+X) or away from it (-X).
#include "part_helpers.h"

namespace {

// A glossy eye colour: what a player's paint goes on.
Material Iris(double r, double g, double b, double shine = 0.6, double exponent = 60) {
    return Colour("iris", r, g, b, shine, exponent);
}

// A point on the front of a ball of radius r, lifted off it by `lift`.
V3 OnBall(double r, double x, double y, double lift) {
    return V3(x, y, -std::sqrt(std::max(0.0, r * r - x * x - y * y)) - lift);
}

}  // namespace

CategoryRecipe Eyes() {
    CategoryRecipe c{"eyes.ini", "eyes", "eyes", true, false, {}, {{"chrome.tga", ChromeTexture}}};
    c.parts.push_back(Part("Googly", "googly", {"eye white"}, [] {
        Mesh eye = Ball(White(), V3(), V3(8, 8, 7.5), 22, 16);
        eye.Add(Ball(Pupil(), V3(1.6, -0.8, -6.9), V3(3.4, 3.4, 1.3), 14, 8));
        eye.Add(Ball(Shine(), V3(0.6, 0.6, -7.9), V3(0.8, 0.8, 0.35), 8, 5));
        return eye;
    }));
    c.parts.push_back(Part("Bright blue", "blue", {"iris"}, [] {
        return Eyeball(6.5, Iris(0.25, 0.55, 1.0), 3.2, 1.6);
    }));
    c.parts.push_back(Part("Sleepy", "sleepy", {"iris", "lid"}, [] {
        Mesh eye = Eyeball(6.5, Iris(0.55, 0.35, 0.15, 0.5, 50), 3.0, 1.5, V3(0, -1.2, 0));
        eye.Add(Lid(Colour("lid", 0.72, 0.58, 0.85), 6.5, 0.35, 0.22));
        return eye;
    }));
    c.parts.push_back(Part("Cat", "cat", {"iris"}, [] {
        Mesh eye = Ball(Glowing("cat eye", 0.85, 0.95, 0.35, 0.3), V3(), V3(6.5, 6.0, 6.2), 22, 16);
        eye.Add(Ball(Iris(0.45, 0.8, 0.2, 0.7, 70), V3(0, 0, -5.7), V3(4.4, 4.2, 1.0), 14, 8));
        eye.Add(Ball(Pupil(), V3(0, 0, -6.25), V3(0.9, 3.8, 0.8), 16, 12));
        eye.Add(Ball(Shine(), V3(-1.4, 1.6, -6.6), V3(0.6, 0.6, 0.3), 8, 5));
        return eye;
    }));
    c.parts.push_back(Part("Glasses", "glasses", {"iris"}, [] {
        Mesh eye = Eyeball(5.8, Iris(0.45, 0.5, 0.6, 0.5, 50), 2.8, 1.4);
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
    c.parts.push_back(Part("Grumpy", "grumpy", {"iris", "lid"}, [] {
        Mesh eye = Eyeball(6.3, Iris(0.85, 0.3, 0.2), 2.9, 1.5, V3(0, -0.8, 0));
        // The lid drops towards the nose (+X).
        eye.Add(Lid(Colour("lid", 0.45, 0.6, 0.35), 6.3, 0.15, -0.5));
        return eye;
    }));
    c.parts.push_back(Part("Starry", "starry", {"iris"}, [] {
        const double r = 6.6;
        Mesh eye = Ball(White(), V3(), V3(r, r, r), 22, 16);
        // A five-pointed star for an iris, one point up.
        Mesh star = Plate(Iris(1.0, 0.78, 0.12, 0.7, 60), [](double a) {
            return 4.3 * (0.5 + 0.5 * std::pow(0.5 + 0.5 * std::cos(5 * (a - kPi / 2)), 1.5));
        }, 0.9, 40, 6);
        eye.Add(At(star, V3(0, 0, -r + 0.55)));
        eye.Add(Ball(Pupil(), V3(0, 0, -r + 0.1), V3(1.3, 1.3, 0.85), 12, 8));
        eye.Add(Ball(Shine(), V3(-1.0, 1.1, -r - 0.55), V3(0.55, 0.55, 0.3), 8, 5));
        return eye;
    }));
    c.parts.push_back(Part("Shades", "shades", {"frame"}, [] {
        Mesh eye = Eyeball(5.8, Iris(0.35, 0.3, 0.25, 0.5, 50), 2.8, 1.4);
        Material frame = Colour("frame", 1.0, 0.3, 0.5, 0.6, 50);
        eye.Add(At(Plate(frame, RoundedRectangle(8.4, 6.2), 0.9, 36, 6), V3(0, 0.4, -7.2)));
        eye.Add(At(Plate(Colour("lens", 0.08, 0.08, 0.12, 0.9, 90), RoundedRectangle(7.2, 5.1), 0.8, 36, 6),
                   V3(0, 0.4, -7.9)));
        Mesh gleam = Ball(Shine(), V3(), V3(2.4, 0.45, 0.25), 10, 5);
        gleam.RotateZ(0.7);
        eye.Add(At(gleam, V3(-2.8, 2.4, -8.7)));
        // Half of the bridge, towards the nose (+X).
        eye.Add(Stroke(frame, [](double v) { return V3(7.8 + 3.0 * v, 2.2 + 0.5 * std::sin(kPi * v), -7.2); }, 0.8,
                       1.0, 0.2, nullptr, 10));
        return eye;
    }));
    c.parts.push_back(Part("Sparkly", "sparkly", {"iris"}, [] {
        // A tall eye with a big iris that follows the ball's curve and two gleams.
        Mesh eye = Ball(White(), V3(), V3(6.0, 7.4, 6.0), 22, 16);
        eye.Add(Ball(Iris(0.6, 0.3, 0.95), V3(0, -0.6, -3.75), V3(4.2, 5.2, 2.6), 18, 10));
        eye.Add(Ball(Pupil(), V3(0, -0.8, -3.9), V3(2.3, 3.1, 2.6), 14, 8));
        eye.Add(Ball(Shine(), V3(-1.6, 1.4, -6.45), V3(1.3, 1.3, 0.4), 10, 6));
        eye.Add(Ball(Shine(), V3(1.5, -2.4, -6.2), V3(0.6, 0.6, 0.3), 8, 5));
        return eye;
    }));
    c.parts.push_back(Part("Button", "button", {"button"}, [] {
        // A sewn-on button: a rounded disc with a raised rim, four holes and thread.
        const V3 radii(6.5, 6.5, 5.5);
        auto front = [&](double x, double y, double lift) {
            double k = 1 - (x * x + y * y) / (radii.x * radii.x);
            return V3(x, y, -radii.z * std::sqrt(std::max(0.0, k)) - lift);
        };
        Material button = Colour("button", 0.95, 0.35, 0.55, 0.5, 40);
        Mesh eye = Ball(button, V3(), radii, 22, 14);
        eye.Add(At(FrontRing(button, 4.6, 0.55, 28, 8), V3(0, 0, front(4.6, 0, 0).z + 0.1)));
        Material hole = Colour("hole", 0.3, 0.08, 0.15, 0.1);
        Material thread = Glowing("thread", 1, 1, 0.95, 0.2);
        const double h = 1.4;
        for (double x : {-h, h})
            for (double y : {-h, h}) eye.Add(Ball(hole, front(x, y, -0.25), V3(0.6, 0.6, 0.4), 10, 6));
        for (double sign : {-1.0, 1.0})
            eye.Add(Stroke(thread, [=](double v) {
                double s = 2 * v - 1;
                return front(s * h, sign * s * h, 0.05);
            }, 0.35, 1.0, 0.2, nullptr, 10));
        return eye;
    }));
    c.parts.push_back(Part("Camera", "camera", {"housing"}, [] {
        // A robot's eye: a ball housing with a lens barrel and a red light in the glass.
        Mesh eye = Ball(Colour("housing", 0.35, 0.6, 0.9, 0.5, 40), V3(), V3(6, 6, 6), 22, 16);
        Mesh barrel = Drum(Chrome(), 4.2, 1.6, 0.3, 24, 10);
        barrel.RotateX(kPi / 2);
        eye.Add(At(barrel, V3(0, 0, -6.4)));
        eye.Add(Ball(Colour("glass", 0.1, 0.15, 0.3, 0.9, 90), V3(0, 0, -7.9), V3(3.3, 3.3, 0.9), 18, 8));
        eye.Add(Ball(Glowing("light", 1.0, 0.15, 0.1, 0.7), V3(0, 0, -8.6), V3(0.9, 0.9, 0.4), 10, 6));
        eye.Add(Ball(Shine(), V3(-1.3, 1.3, -8.7), V3(0.5, 0.5, 0.25), 8, 5));
        return eye;
    }));
    c.parts.push_back(Part("Happy", "happy", {"lid"}, [] {
        // Closed and smiling: a lid with a curved lash line and two lashes outwards (-X).
        const double r = 6.0;
        Mesh eye = Ball(Colour("lid", 1.0, 0.7, 0.6, 0.2), V3(), V3(r, r, r), 22, 16);
        Material lash = Colour("lash", 0.12, 0.06, 0.08, 0.3, 30);
        eye.Add(Stroke(lash, [=](double v) {
            double s = 2 * v - 1;
            return OnBall(r, 4.2 * s, -0.9 + 2.3 * (1 - s * s), 0.15);
        }, 0.65, 1.0, 0.15, nullptr, 20));
        for (double k : {0.0, 1.0})
            eye.Add(Stroke(lash, [=](double v) {
                return OnBall(r, -4.0 - 1.6 * v, -0.7 + k * 0.9 - (0.4 + k * 0.8) * v, 0.1 + 0.4 * v);
            }, 0.4, 1.0, 0.3, nullptr, 8));
        return eye;
    }));
    return c;
}
