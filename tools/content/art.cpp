// Textures and interface images, drawn from simple shapes with 4x4 supersampling.
#include "art.h"
#include <algorithm>
#include <cmath>

namespace {
// Draws pictures into Image values: a function fills an image with a ground colour, then lays
// shapes over it with Paint, handing it a test that tells whether a point lies inside the shape.
// Later shapes cover earlier ones, so the order of the calls is part of the picture. Gradients and
// the one hard-edged disc are written pixel by pixel through At instead. Scattered shapes take
// their places and sizes from an Lcg started at a constant, so an added or moved Next call changes
// everything drawn from the numbers after it.
constexpr double kPi = 3.14159265358979323846;

// A small fixed pseudo-random sequence, so the pictures never change between runs.
struct Lcg {
    // Unsigned 32-bit arithmetic wraps, and that wrap is the generator's modulus of 2^32; a wider
    // or signed type would give another sequence.
    uint32_t state;
    double Next() {
        state = state * 1664525u + 1013904223u;
        // Drops the low eight bits, which repeat soonest in such a generator, and divides the
        // other 24 by 2^24, so the result is at least 0 and below 1.
        return double(state >> 8) / double(1u << 24);
    }
};
}  // namespace

Image StripeTexture(const Rgb& a, const Rgb& b, int stripes, bool diagonal) {
    Image img(64, 64, a);
    img.Paint(b, [&](double x, double y) {
        // The phase p * stripes grows by one for each pair of bands. With 4 upright stripes, x =
        // 20 gives 1.25, whose fraction 0.25 paints b, while x = 26 gives 1.625 and keeps a.
        // Diagonal bands meet across the texture's edges when stripes is even, because 64 pixels
        // then advance the phase by a whole number.
        double p = diagonal ? (x + y) / 128.0 : x / 64.0;
        return std::fmod(p * stripes, 1.0) < 0.5;
    });
    return img;
}

Image CheckTexture(const Rgb& a, const Rgb& b, int cells) {
    Image img(64, 64, a);
    img.Paint(b, [&](double x, double y) {
        // With 8 cells a cell is 8 pixels wide: the point (20, 4) falls in column 2, row 0, an
        // even sum, and keeps a. An even count is needed for the pattern to tile.
        int cx = int(x * cells / 64.0), cy = int(y * cells / 64.0);
        return (cx + cy) % 2 == 1;
    });
    return img;
}

Image DotTexture(const Rgb& ground, const Rgb& dot, int cells) {
    Image img(64, 64, ground);
    double cell = 64.0 / cells;
    img.Paint(dot, [&](double x, double y) {
        // Folds the point into its own cell, measured from the cell's middle. The factor 0.09 is
        // 0.3 squared, so with 4 cells of 16 pixels the dots have a radius of 4.8.
        double fx = std::fmod(x, cell) - cell / 2, fy = std::fmod(y, cell) - cell / 2;
        return fx * fx + fy * fy < cell * cell * 0.09;
    });
    return img;
}

Image StarTexture(const Rgb& ground, const Rgb& star, int stars) {
    Image img(64, 64, ground);
    Lcg rng{4051u};
    for (int i = 0; i < stars; ++i) {
        // The declarations run left to right, so a star takes its numbers in the order x, y,
        // radius, turn.
        double sx = rng.Next() * 64, sy = rng.Next() * 64, r = 4 + rng.Next() * 3, turn = rng.Next() * 2 * kPi;
        img.Paint(star, [&](double x, double y) {
            double dx = x - sx, dy = y - sy;
            // Measures to the nearest repeat of the star, so one cut by an edge continues on the
            // opposite side: a dx of 60 becomes -4.
            dx -= 64 * std::round(dx / 64);
            dy -= 64 * std::round(dy / 64);
            double d = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx) + turn;
            // Between an inner radius of 0.4 and the points, by the angle to the nearest point.
            double k = std::fabs(std::fmod(a * 5 / (2 * kPi) + 100.5, 1.0) - 0.5) * 2;
            // k is 0 at a point of the star and 1 midway between two, so the reach goes from r
            // down to 0.4 r; at k = 0.5 it is 0.55 r, which curves the sides inward. The 100.5
            // above keeps the fmod argument positive for negative angles.
            return d < r * (0.4 + 0.6 * std::pow(1 - k, 2));
        });
    }
    return img;
}

Image SugarTexture(const Rgb& ground, const Rgb& grain, int grains) {
    Image img(64, 64, ground);
    Lcg rng{7211u};
    for (int i = 0; i < grains; ++i) {
        double gx = rng.Next() * 64, gy = rng.Next() * 64, r = 0.7 + rng.Next() * 0.9;
        // Grains near an edge show again on the other side, so the texture tiles.
        img.Paint(grain, [&](double x, double y) {
            double dx = std::fabs(x - gx), dy = std::fabs(y - gy);
            dx = std::min(dx, 64 - dx);
            dy = std::min(dy, 64 - dy);
            return dx * dx + dy * dy < r * r;
        }, 0.8);
    }
    return img;
}

Image ChromeTexture() {
    Image img(128, 128, Rgb{});
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            double dx = (x - 63.5) / 64.0, dy = (y - 63.5) / 64.0;
            // Upper half a pale sky, lower half a darker floor, with a horizon line.
            double t = dy < 0 ? 1.0 + dy : 1.0 - dy;
            Rgb sky = Mix(Rgb{235, 242, 255}, Rgb{120, 150, 200}, 1.0 - t);
            // In the upper half dy is negative here, but the choice on the next line then discards
            // this colour.
            Rgb floor = Mix(Rgb{190, 180, 170}, Rgb{120, 115, 120}, dy);
            Rgb c = dy < 0 ? sky : floor;
            double r = std::sqrt(dx * dx + dy * dy);
            // Fades to a grey rim: nothing up to r = 0.8, 0.4 of the way at 0.9, and fully grey
            // from 1.05 out into the corners.
            c = Mix(c, Rgb{140, 140, 150}, std::min(1.0, std::max(0.0, (r - 0.8) * 4)));
            img.At(x, y) = c;
        }
    }
    // Two window-like highlights.
    img.Paint(Rgb{255, 255, 255}, [](double x, double y) {
        return (x > 30 && x < 50 && y > 22 && y < 46) || ((x - 88) * (x - 88) + (y - 36) * (y - 36) < 60);
    });
    return img;
}

Image NoneImage() {
    Image img(128, 96, Rgb{51, 127, 178});
    const double cx = 64, cy = 48, outer = 36, inner = 28;
    Rgb red{220, 30, 30};
    img.Paint(red, [&](double x, double y) {
        double dx = x - cx, dy = y - cy, r = std::sqrt(dx * dx + dy * dy);
        if (r <= outer && r >= inner) return true;
        // The slash from top-left to bottom-right inside the ring.
        double d = std::fabs(dx - dy) / std::sqrt(2.0);
        // The slash is 9 pixels wide and stops where the ring begins, so the two join without a
        // gap.
        return r < inner && d < 4.5;
    });
    return img;
}

Image MenuBackground() {
    Image img(512, 512, Rgb{});
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            double t = y / 511.0;
            Rgb c = Mix(Rgb{120, 190, 250}, Rgb{250, 200, 150}, t);
            double w = 0.5 + 0.5 * std::sin(x / 40.0 + y / 90.0);
            img.At(x, y) = Mix(c, Rgb{255, 255, 255}, 0.08 * w);
        }
    }
    // Soft bubbles.
    Lcg rng{20240611u};
    for (int i = 0; i < 26; ++i) {
        double bx = rng.Next() * 512, by = rng.Next() * 512, br = 10 + rng.Next() * 38;
        img.Paint(Rgb{255, 255, 255}, [&](double x, double y) {
            double dx = x - bx, dy = y - by;
            return dx * dx + dy * dy < br * br;
        }, 0.16);
    }
    // A row of playful figure silhouettes standing on a gentle hill.
    Rgb hill{90, 170, 110};
    img.Paint(hill, [](double x, double y) { return y > 430 + 18 * std::sin(x / 80.0); });
    struct Figure { double x, w, h; Rgb c; };
    const Figure figures[] = {{70, 46, 62, {250, 150, 60}},  {165, 30, 96, {120, 200, 90}},
                              {255, 50, 70, {120, 130, 240}}, {345, 34, 54, {250, 215, 90}},
                              {440, 44, 84, {240, 130, 170}}};
    for (const auto& f : figures) {
        // The hill's own curve, six pixels lower, so a figure overlaps the ground at its middle
        // instead of hovering over it.
        double base = 436 + 18 * std::sin(f.x / 80.0);
        double cyBody = base - f.h;
        img.Paint(f.c, [&](double x, double y) {
            double dx = (x - f.x) / f.w, dy = (y - cyBody) / f.h;
            return dx * dx + dy * dy < 1.0;
        }, 0.85);
        // Eyes.
        for (double side : {-1.0, 1.0}) {
            // Eye positions follow the figure's size but the eyes do not: the whites have a radius
            // of about 7.7. The narrowest figure, w = 30, puts them 21 pixels apart, so they stay
            // separate.
            double ex = f.x + side * f.w * 0.35, ey = cyBody - f.h * 0.35;
            img.Paint(Rgb{255, 255, 255}, [&](double x, double y) {
                return (x - ex) * (x - ex) + (y - ey) * (y - ey) < 60;
            });
            img.Paint(Rgb{30, 30, 40}, [&](double x, double y) {
                return (x - ex) * (x - ex) + (y - ey - 1) * (y - ey - 1) < 12;
            });
        }
        // Smile.
        img.Paint(Rgb{90, 30, 40}, [&](double x, double y) {
            double dx = x - f.x, dy = y - (cyBody - f.h * 0.12);
            double r = std::sqrt(dx * dx + dy * dy);
            // y grows downwards, so dy > 0 keeps the lower half of a thin ring, which makes the
            // smile.
            return dy > 0 && r > f.w * 0.35 && r < f.w * 0.35 + 3;
        });
    }
    return img;
}

Image ConnectingImage() {
    Image img(128, 128, Rgb{255, 0, 255});
    const double c = 63.5;
    // A solid disc first (no soft edge: the corners are the mask colour).
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            double dx = x - c, dy = y - c;
            // Decided once per pixel, so a pixel is either disc or mask colour. The shapes that
            // follow keep within this radius of 62.
            if (dx * dx + dy * dy <= 62.0 * 62.0) img.At(x, y) = Rgb{40, 60, 110};
        }
    // Six pinwheel blades in turning colours, each a curved wedge.
    const Rgb blades[] = {{250, 90, 80}, {250, 190, 60}, {120, 210, 90},
                          {70, 190, 230}, {150, 120, 240}, {240, 120, 200}};
    for (int i = 0; i < 6; ++i) {
        double start = i * kPi / 3;
        img.Paint(blades[i], [&](double x, double y) {
            double dx = x - c, dy = y - c, r = std::sqrt(dx * dx + dy * dy);
            if (r > 56 || r < 8) return false;
            // Subtracting r / 70 turns the blade further as the radius grows, which bends it.
            double a = std::atan2(dy, dx) - start - r / 70.0;
            // The angle can fall to about -9.2 for the last blade; adding 4 pi makes it positive
            // before fmod, which would otherwise return a negative remainder.
            a = std::fmod(a + 4 * kPi, 2 * kPi);
            // The width shrinks from 0.875 radians at r = 8 to 0.425 at r = 56, below the blades'
            // spacing of about 1.047, so neighbours never overlap.
            return a < 0.75 * (1.0 - r / 80.0) + 0.2;
        });
    }
    // An arrow head on the ring shows the turning direction.
    img.Paint(Rgb{255, 255, 255}, [&](double x, double y) {
        double dx = x - c, dy = y - c, r = std::sqrt(dx * dx + dy * dy);
        double a = std::atan2(dy, dx);
        if (r > 57 && r < 61 && a > -2.6 && a < 2.2) return true;
        // Triangle at angle 2.2 pointing along the turn.
        double ax = c + 59 * std::cos(2.35), ay = c + 59 * std::sin(2.35);
        double px = x - ax, py = y - ay;
        double tx = -std::sin(2.35), ty = std::cos(2.35);   // along the ring
        double along = px * tx + py * ty, across = px * std::cos(2.35) + py * std::sin(2.35);
        return along > -7 && along < 3 && std::fabs(across) < (along + 7) * 0.6 && r <= 62;
    });
    img.Paint(Rgb{255, 255, 255}, [&](double x, double y) {
        double dx = x - c, dy = y - c;
        return dx * dx + dy * dy < 36;
    });
    return img;
}
