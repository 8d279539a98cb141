// Image files built byte by byte for the tests: small complete ones that
// Allegro loads, and bare headers claiming any size at all.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace image_bytes {

inline void Le16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Le32(std::vector<uint8_t>& b, uint32_t v) {
    Le16(b, v & 0xffff);
    Le16(b, v >> 16);
}
inline void Be16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
inline void Be32(std::vector<uint8_t>& b, uint32_t v) {
    Be16(b, v >> 16);
    Be16(b, v & 0xffff);
}

}  // namespace image_bytes

// An uncompressed true-colour TGA of 24 or 32 bits (header only for other depths).
inline std::vector<uint8_t> TgaBytesOfDepth(int width, int height, int depth, bool pixels = false,
                                            int r = 0, int g = 255, int b = 0) {
    using namespace image_bytes;
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Le16(out, static_cast<uint32_t>(width));
    Le16(out, static_cast<uint32_t>(height));
    out.push_back(static_cast<uint8_t>(depth));
    out.push_back(0);
    if (pixels && (depth == 24 || depth == 32))
        for (int i = 0; i < width * height; ++i) {
            for (int c : {b, g, r}) out.push_back(static_cast<uint8_t>(c));
            if (depth == 32) out.push_back(255);
        }
    return out;
}

// An uncompressed 24-bit TGA; with pixels, every one is (r, g, b).
inline std::vector<uint8_t> TgaBytes(int width, int height, bool pixels = true, int r = 0,
                                     int g = 255, int b = 0) {
    return TgaBytesOfDepth(width, height, 24, pixels, r, g, b);
}

// A 24-bit Windows BMP, bottom-up rows padded to four bytes, every pixel (r, g, b).
inline std::vector<uint8_t> BmpBytes(int width, int height, int r = 0, int g = 255, int b = 0) {
    using namespace image_bytes;
    const uint32_t row = static_cast<uint32_t>((width * 3 + 3) & ~3);
    const uint32_t pixels = row * static_cast<uint32_t>(height < 0 ? -height : height);
    std::vector<uint8_t> out = {'B', 'M'};
    Le32(out, 54 + pixels);
    Le32(out, 0);
    Le32(out, 54);
    Le32(out, 40);
    Le32(out, static_cast<uint32_t>(width));
    Le32(out, static_cast<uint32_t>(height));
    Le16(out, 1);
    Le16(out, 24);
    for (int i = 0; i < 6; ++i) Le32(out, 0);
    const int rows = height < 0 ? -height : height;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x)
            for (int c : {b, g, r}) out.push_back(static_cast<uint8_t>(c));
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < row; ++pad) out.push_back(0);
    }
    return out;
}

// The first bytes of a PCX file (128-byte header) with the given corners.
inline std::vector<uint8_t> PcxHeader(int xMin, int yMin, int xMax, int yMax) {
    using namespace image_bytes;
    std::vector<uint8_t> out = {10, 5, 1, 8};
    for (int v : {xMin, yMin, xMax, yMax}) Le16(out, static_cast<uint32_t>(v));
    out.resize(128, 0);
    out[65] = 1;
    return out;
}

// A PNG signature and IHDR chunk (the CRC is not checked by a header reader).
inline std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
    using namespace image_bytes;
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Be32(out, 13);
    for (char c : std::string("IHDR")) out.push_back(static_cast<uint8_t>(c));
    Be32(out, width);
    Be32(out, height);
    for (uint8_t v : {8, 2, 0, 0, 0}) out.push_back(v);
    Be32(out, 0);
    return out;
}

// SOI, an APP0 segment, then a baseline frame header.
inline std::vector<uint8_t> JpegHeader(int width, int height) {
    using namespace image_bytes;
    std::vector<uint8_t> out = {0xFF, 0xD8, 0xFF, 0xE0};
    Be16(out, 16);
    for (char c : std::string("JFIF")) out.push_back(static_cast<uint8_t>(c));
    out.resize(out.size() + 10, 0);
    for (uint8_t v : {0xFF, 0xC0}) out.push_back(v);
    Be16(out, 17);
    out.push_back(8);
    Be16(out, static_cast<uint32_t>(height));
    Be16(out, static_cast<uint32_t>(width));
    out.push_back(3);
    out.resize(out.size() + 9, 1);
    return out;
}

// An IFF picture: FORM, ILBM, then the BMHD chunk.
inline std::vector<uint8_t> LbmHeader(int width, int height) {
    using namespace image_bytes;
    std::vector<uint8_t> out = {'F', 'O', 'R', 'M'};
    Be32(out, 32);
    for (char c : std::string("ILBMBMHD")) out.push_back(static_cast<uint8_t>(c));
    Be32(out, 20);
    Be16(out, static_cast<uint32_t>(width));
    Be16(out, static_cast<uint32_t>(height));
    out.resize(out.size() + 16, 0);
    return out;
}

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}
