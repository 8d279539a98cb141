// Pictures the program saves: RGBA images, scaled, and written as PNG
// (atomically, see platform/user_files.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // 4 bytes a pixel, top row first
};

// A box-filtered copy of another size (alpha-weighted, so transparent
// pixels do not darken the edges).
RgbaImage ScaleImage(const RgbaImage& source, int width, int height);
// The PNG file's bytes: 8-bit RGBA when withAlpha, else RGB. Empty on failure.
std::string EncodePng(const RgbaImage& image, bool withAlpha);
bool WritePngFile(const std::string& path, const RgbaImage& image, bool withAlpha, std::string& error);
