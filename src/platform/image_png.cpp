// PNG through libpng's own reader, fed from memory: every colour type, bit
// depth and interlacing it reads, to 8-bit RGBA. The sides are checked
// before libpng allocates, and the file must hold at least what deflate
// can pack the claimed rows into.
#include "platform/image_decoders.h"
#include "platform/image_reader.h"
#include <png.h>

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

}  // namespace

ImageHeader ReadPngHeader(const uint8_t* data, size_t size) {
    const PngFields f = ReadFields(data, size);
    return SizedHeader(ImageKind::Png, f.wellFormed, f.width, f.height);
}

bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string& reason) {
    const ImageHeader header = ReadPngHeader(data, size);
    if (!header.sane) return RefuseHeader(reason, header, "PNG");
    if (size * kDeflateMostPacked < RawBytes(ReadFields(data, size)))
        return RefuseShort(reason, header.width, header.height);

    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        Refuse(reason, std::string("libpng cannot read it: ") + png.message);
        png_image_free(&png);
        return false;
    }
    if (png.width != static_cast<png_uint_32>(header.width) || png.height != static_cast<png_uint_32>(header.height)) {
        png_image_free(&png);
        return RefuseHeader(reason, header, "PNG");
    }
    const bool hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = PNG_FORMAT_RGBA;
    StartImage(out, header.width, header.height, hasAlpha);
    if (!png_image_finish_read(&png, nullptr, out.image.pixels.data(), 0, nullptr)) {
        Refuse(reason, std::string("libpng cannot decode it: ") + png.message);
        png_image_free(&png);
        out = DecodedImage();
        return false;
    }
    return true;
}
