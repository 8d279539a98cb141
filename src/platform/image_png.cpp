// PNG through libpng fed from memory: every colour type, bit depth and
// interlacing it reads, to 8-bit RGBA, with the file's gamma (when it gives
// one) corrected for the screen as Allegro's PNG loader did. Its errors jump
// back here; the sides are checked before it allocates, and the file must
// hold at least what deflate can pack the claimed rows into.
#include "platform/image_decoders.h"
#include "platform/image_reader.h"
#include <png.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Deflate packs at most 1032 bytes into one.
constexpr uint64_t kDeflateMostPacked = 1032;

struct PngFields {
    bool wellFormed = false;
    int64_t width = 0, height = 0;
    uint32_t depth = 0, colourType = 0;
};

PngFields ReadFields(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    PngFields f;
    const bool signature = ReadTag(r, "\x89PNG\r\n\x1a\n");
    const uint32_t length = ReadBe32(r);
    const bool ihdr = ReadTag(r, "IHDR");
    f.width = ReadBe32(r);
    f.height = ReadBe32(r);
    f.depth = r.u8();
    f.colourType = r.u8();
    f.wellFormed = r.ok() && signature && length == 13 && ihdr;
    return f;
}

// The bytes of the rows before compression: a filter byte and the packed samples of each.
uint64_t RawBytes(const PngFields& f) {
    const uint64_t channels = f.colourType == 2 ? 3 : f.colourType == 4 ? 2 : f.colourType == 6 ? 4 : 1;
    const uint64_t rowBits = static_cast<uint64_t>(f.width) * channels * f.depth;
    return static_cast<uint64_t>(f.height) * (1 + (rowBits + 7) / 8);
}

constexpr double kScreenGamma = 2.2;

// libpng's state for one file: its errors jump back to the setjmp of the
// step that runs, and nothing with a destructor lives in those steps.
struct PngReading {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0, at = 0;
    char message[256] = {};
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
    PngReading* p = static_cast<PngReading*>(png_get_io_ptr(png));
    if (n > p->size - p->at) png_error(png, "the file ends early");
    memcpy(out, p->data + p->at, n);
    p->at += n;
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    PngReading* p = static_cast<PngReading*>(png_get_error_ptr(png));
    snprintf(p->message, sizeof p->message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Reads up to the pixels and asks for them as 8-bit RGBA.
bool ReadInfo(PngReading& p, png_uint_32& width, png_uint_32& height, bool& hasAlpha) {
    if (setjmp(png_jmpbuf(p.png))) return false;
    png_set_read_fn(p.png, &p, ReadBytes);
    png_set_user_limits(p.png, kMaxImageSide, kMaxImageSide);
    png_read_info(p.png, p.info);
    int depth = 0, colourType = 0;
    png_get_IHDR(p.png, p.info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(p.png, p.info, PNG_INFO_tRNS);
    png_set_expand(p.png);
    png_set_strip_16(p.png);
    png_set_gray_to_rgb(p.png);
    if (!hasAlpha) png_set_add_alpha(p.png, 0xff, PNG_FILLER_AFTER);
    double gamma = 0;
    if (png_get_gAMA(p.png, p.info, &gamma)) png_set_gamma(p.png, kScreenGamma, gamma);
    png_set_interlace_handling(p.png);
    png_read_update_info(p.png, p.info);
    if (png_get_rowbytes(p.png, p.info) == static_cast<size_t>(width) * 4) return true;
    snprintf(p.message, sizeof p.message, "%s", "its rows are not of 8-bit RGBA");
    return false;
}

bool ReadRows(PngReading& p, png_bytepp rows) {
    if (setjmp(png_jmpbuf(p.png))) return false;
    png_read_image(p.png, rows);
    return true;
}

}  // namespace

ImageHeader ReadPngHeader(const uint8_t* data, size_t size) {
    const PngFields f = ReadFields(data, size);
    return SizedHeader(ImageKind::Png, f.wellFormed, f.width, f.height);
}

bool DecodePng(const uint8_t* data, size_t size, DecodedPicture& out, std::string& reason) {
    const ImageHeader header = ReadPngHeader(data, size);
    if (!header.sane) return RefuseHeader(reason, header, "a PNG");
    if (size * kDeflateMostPacked < RawBytes(ReadFields(data, size)))
        return RefuseShort(reason, header.width, header.height);

    PngReading p;
    p.data = data;
    p.size = size;
    p.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &p, OnError, OnWarning);
    p.info = p.png ? png_create_info_struct(p.png) : nullptr;
    png_uint_32 width = 0, height = 0;
    bool hasAlpha = false;
    bool read = p.info && ReadInfo(p, width, height, hasAlpha);
    if (read && (width != static_cast<png_uint_32>(header.width) || height != static_cast<png_uint_32>(header.height))) {
        snprintf(p.message, sizeof p.message, "%s", "its sides changed");
        read = false;
    }
    if (read) {
        StartImage(out, header.width, header.height, hasAlpha);
        std::vector<png_bytep> rows;
        for (int y = 0; y < header.height; ++y)
            rows.push_back(&out.image.pixels[static_cast<size_t>(y) * static_cast<size_t>(header.width) * 4]);
        read = ReadRows(p, rows.data());
    }
    png_destroy_read_struct(p.png ? &p.png : nullptr, p.info ? &p.info : nullptr, nullptr);
    if (read) return true;
    out = DecodedPicture();
    return Refuse(reason, std::string("libpng cannot decode it: ") + p.message);
}
