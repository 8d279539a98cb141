// The icon as a list of flat shapes on a unit square (y down), painted with
// 4x4 samples per pixel into a straight-alpha RGBA canvas.
#pragma once
#include <cstddef>
#include <vector>

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;  // 0..1, not premultiplied
};

struct Canvas {
    int size = 0;
    std::vector<Rgba> pixels;  // row 0 at the top
    explicit Canvas(int size_) : size(size_), pixels(size_t(size_) * size_) {}
    Rgba& At(int x, int y) { return pixels[size_t(y) * size + x]; }
};

// Draws the whole icon at canvas.size pixels square.
void DrawIcon(Canvas& canvas);
