// The decoders behind DecodeImage, one file per format, and what they share.
// Each reads its header with the bounds-checked reader, refuses sides past
// kMaxImageSide and data too short for the pixels it claims before it
// allocates, and writes only inside the picture it allocated.
#pragma once
#include "platform/byte_reader.h"
#include "platform/decoded_picture.h"
#include "platform/image_header.h"
#include <array>
#include <cstdint>
#include <string>

// What each format's header claims, read the same way by the header check
// (ReadImageHeader) and by the decoder.
ImageHeader ReadTgaHeader(const uint8_t* data, size_t size);
ImageHeader ReadBmpHeader(const uint8_t* data, size_t size);
ImageHeader ReadPcxHeader(const uint8_t* data, size_t size);
ImageHeader ReadLbmHeader(const uint8_t* data, size_t size);
ImageHeader ReadPngHeader(const uint8_t* data, size_t size);
ImageHeader ReadJpegHeader(const uint8_t* data, size_t size);

// Each leaves out holding the picture, or returns false with the reason.
bool DecodeTga(const uint8_t* data, size_t size, DecodedPicture& out, std::string& reason);
bool DecodeBmp(const uint8_t* data, size_t size, DecodedPicture& out, std::string& reason);
bool DecodePcx(const uint8_t* data, size_t size, DecodedPicture& out, std::string& reason);
bool DecodeLbm(const uint8_t* data, size_t size, DecodedPicture& out, std::string& reason);
bool DecodePng(const uint8_t* data, size_t size, DecodedPicture& out, std::string& reason);
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedPicture& out, std::string& reason);

// A colour of 8 bits a channel.
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};
using ImagePalette = std::array<Rgba8, 256>;

// The header of a well-formed file (wellFormed) whose sides are 1..kMaxImageSide
// is sane; sides are 64-bit so that no header can overflow them.
ImageHeader SizedHeader(ImageKind kind, bool wellFormed, int64_t width, int64_t height);
// Refuses with the reason: every decoder's failures go through here.
bool Refuse(std::string& reason, const std::string& why);
// The reason a header that is not sane gives: its sides, or that it is not
// `format` ("a TGA") picture.
bool RefuseHeader(std::string& reason, const ImageHeader& header, const char* format);
// "the file is too short for its W x H pixels"
bool RefuseShort(std::string& reason, int width, int height);

// Sizes out for width x height pixels, all zero, after every check.
void StartImage(DecodedPicture& out, int width, int height, bool hasAlpha);
// A value of an n-bit channel as 0..255, its bits repeated as Allegro's
// colour tables have them (n above 8 keeps the top 8 bits).
uint8_t ScaleChannel(uint32_t value, int bits);
// Grey levels from black to white over 2^bits entries.
ImagePalette GreyPalette(int bits);

inline void SetPixel(RgbaImage& image, int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// A run-length coded byte stream read piece by piece (a run may go on from
// one row into the next). Codes::Next reads one code: how many bytes it
// stands for and whether they are one repeated value (then in value) or
// literal bytes that follow.
template <typename Codes>
class RunLengthBytes {
public:
    explicit RunLengthBytes(ByteReader& reader) : r(reader) {}
    // The next n bytes of the stream; false when it ends before them.
    bool Fill(uint8_t* out, size_t n) {
        while (n > 0) {
            if (left == 0) {
                if (!Codes::Next(r, left, repeat, value)) return false;
                continue;
            }
            const size_t step = left < n ? left : n;
            if (repeat) {
                for (size_t i = 0; i < step; ++i) out[i] = value;
            } else {
                const uint8_t* p = r.take(step);
                if (!p) return false;
                for (size_t i = 0; i < step; ++i) out[i] = p[i];
            }
            out += step;
            n -= step;
            left -= static_cast<uint32_t>(step);
        }
        return true;
    }
    // True when the last code read stands for no more bytes: nothing of it
    // ran past the bytes asked for.
    bool Exhausted() const { return left == 0; }

private:
    ByteReader& r;
    uint32_t left = 0;
    bool repeat = false;
    uint8_t value = 0;
};
