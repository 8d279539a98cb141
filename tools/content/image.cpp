// RGB images and the TGA writer.
#include "image.h"
#include <algorithm>
#include <cmath>
#include "platform/file_path.h"
#include <cstdio>

// Blends colours and writes images as TGA files. WriteTga rounds and clamps the pixels to bytes
// from the last row up, then hands them to WriteTgaRows, which adds the header and swaps red and
// blue.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Image::Image(int w, int h, const Rgb& fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}

namespace {
uint8_t Byte(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

bool WriteTgaRows(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    FILE* f = OpenFile(path, "wb");
    if (!f) return false;
    uint8_t header[18] = {0};
    header[2] = 2;  // uncompressed true colour
    // Sizes are stored low byte first: a width of 300 becomes 44, 1.
    header[12] = uint8_t(width & 255);
    header[13] = uint8_t(width >> 8);
    header[14] = uint8_t(height & 255);
    header[15] = uint8_t(height >> 8);
    header[16] = 24;
    fwrite(header, 1, sizeof header, f);
    std::vector<uint8_t> bgr(rgb.size());
    // TGA keeps each pixel as blue, green, red.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        bgr[i] = rgb[i + 2];
        bgr[i + 1] = rgb[i + 1];
        bgr[i + 2] = rgb[i];
    }
    bool ok = fwrite(bgr.data(), 1, bgr.size(), f) == bgr.size();
    // fclose comes first so the file is closed even after a short write; it can also report a
    // failed flush.
    return fclose(f) == 0 && ok;
}

bool WriteTga(const std::string& path, const Image& image) {
    std::vector<uint8_t> rows;
    rows.reserve(size_t(image.width) * image.height * 3);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb& p = image.At(x, y);
            rows.push_back(Byte(p.r));
            rows.push_back(Byte(p.g));
            rows.push_back(Byte(p.b));
        }
    }
    return WriteTgaRows(path, image.width, image.height, rows);
}
