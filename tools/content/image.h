// A plain RGB image with a few drawing helpers, written as uncompressed TGA.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    double r = 0, g = 0, b = 0;
};
Rgb Mix(const Rgb& a, const Rgb& b, double t);

struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;   // row 0 at the top, components 0..255

    Image(int w, int h, const Rgb& fill);
    Rgb& At(int x, int y) { return pixels[size_t(y) * width + x]; }
    const Rgb& At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // Paints every pixel with coverage(x, y) in [0,1] (sampled 4x4 per pixel)
    // blended towards the colour.
    template <typename Coverage>
    void Paint(const Rgb& colour, Coverage coverage, double opacity = 1.0) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double c = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        c += coverage(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0) ? 1.0 : 0.0;
                c /= 16.0;
                if (c > 0) At(x, y) = Mix(At(x, y), colour, c * opacity);
            }
        }
    }
};

// 24-bit uncompressed TGA, bottom-up as the format's default origin.
bool WriteTga(const std::string& path, const Image& image);
// Bottom-up 24-bit rows (as glReadPixels gives them) straight to a TGA.
bool WriteTgaRows(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbBottomUp);
