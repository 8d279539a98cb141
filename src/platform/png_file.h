// Pictures the program saves: the frame read back from GL as RGBA, scaled,
// and written as PNG (atomically, see gui/user_files.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // 4 bytes a pixel, top row first
};

// The rectangle of the current GL read buffer, in screen coordinates
// (y down from the top), as RGBA with the top row first.
RgbaImage ReadFramePixels(int x, int y, int width, int height);
// A box-filtered copy of another size (alpha-weighted, so transparent
// pixels do not darken the edges).
RgbaImage ScaleImage(const RgbaImage& source, int width, int height);
// The PNG file's bytes: 8-bit RGBA when withAlpha, else RGB. Empty on failure.
std::string EncodePng(const RgbaImage& image, bool withAlpha);
bool WritePngFile(const std::string& path, const RgbaImage& image, bool withAlpha, std::string& error);
