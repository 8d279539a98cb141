// BMP: Windows (version 3 to 5) and OS/2 headers; 1, 4 and 8 bits through a
// palette, 16 and 32 bits with or without bit masks, 24 bits; RLE8 and RLE4.
// A run-length stream is walked once without writing, so one that leaves its
// row or the picture, or ends before its rows do, is refused before the
// picture is allocated; pixels it skips keep palette colour 0.
#include "platform/image_decoders.h"
#include <algorithm>

namespace {

enum Compression : uint32_t { kPlain = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

struct BmpFields {
    bool signature = false, knownInfo = false, complete = false;
    uint32_t pixelOffset = 0, infoSize = 0;
    int64_t width = 0, height = 0;
    bool topDown = false;
    uint32_t bits = 0, compression = kPlain, colours = 0;
    uint32_t masks[3] = {0, 0, 0};
    size_t paletteAt = 0;
    uint32_t paletteEntryBytes = 4;
};

BmpFields ReadFields(ByteReader& r) {
    BmpFields f;
    const uint8_t* magic = r.take(2);
    f.signature = magic && magic[0] == 'B' && magic[1] == 'M';
    r.take(8);  // file size, reserved
    f.pixelOffset = r.u32();
    f.infoSize = r.u32();
    if (f.infoSize == 12) {  // OS/2: 16-bit sides, 3-byte palette entries
        f.knownInfo = true;
        f.width = r.u16();
        f.height = r.u16();
        r.u16();  // planes
        f.bits = r.u16();
        f.paletteEntryBytes = 3;
    } else if (f.infoSize == 40 || f.infoSize == 52 || f.infoSize == 56 || f.infoSize == 64 ||
               f.infoSize == 108 || f.infoSize == 124) {
        f.knownInfo = true;
        f.width = r.i32();
        f.height = r.i32();
        if (f.height < 0) {
            f.height = -f.height;
            f.topDown = true;
        }
        r.u16();  // planes
        f.bits = r.u16();
        f.compression = r.u32();
        r.take(12);  // data size, resolution
        f.colours = r.u32();
        r.u32();  // important colours
        // The masks follow a version 3 header when it says so, and are part of later ones.
        const bool masks = f.infoSize >= 52 && f.infoSize != 64;
        if (masks || (f.infoSize == 40 && f.compression == kBitFields))
            for (uint32_t& m : f.masks) m = r.u32();
    }
    f.paletteAt = 14 + static_cast<size_t>(f.infoSize) + (f.infoSize == 40 && f.compression == kBitFields ? 12 : 0);
    f.complete = r.ok();
    return f;
}

bool KnownLayout(const BmpFields& f) {
    switch (f.compression) {
        case kPlain: return f.bits == 1 || f.bits == 4 || f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
        case kRle8: return f.bits == 8;
        case kRle4: return f.bits == 4;
        // In the OS/2 2 header compression 3 is another code.
        case kBitFields: return (f.bits == 16 || f.bits == 32) && f.infoSize != 64;
        default: return false;
    }
}

// A bit mask's place: its lowest bit and its width.
struct Channel {
    uint32_t mask = 0;
    int shift = 0, bits = 0;
    explicit Channel(uint32_t m) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        int top = 31;
        while (!((m >> top) & 1)) --top;
        bits = top - shift + 1;
    }
    uint8_t Of(uint32_t v) const { return ScaleChannel((v & mask) >> shift, bits); }
};

// One row of pixels, as stored, to colours.
class RowReader {
public:
    // Without bit masks 16 bits are 5 a channel, 32 bits 8 (the fourth byte unused).
    RowReader(const BmpFields& f, const ImagePalette& palette)
        : f(f), palette(palette), r(MaskOf(f, 0, 0x7c00, 0xff0000)), g(MaskOf(f, 1, 0x03e0, 0x00ff00)),
          b(MaskOf(f, 2, 0x001f, 0x0000ff)) {}

    void Row(const uint8_t* p, int y, RgbaImage& image) const {
        for (int x = 0; x < image.width; ++x) SetPixel(image, x, y, At(p, static_cast<uint32_t>(x)));
    }

private:
    static uint32_t MaskOf(const BmpFields& f, int channel, uint32_t mask16, uint32_t mask32) {
        if (f.compression == kBitFields) return f.masks[channel];
        return f.bits == 16 ? mask16 : mask32;
    }
    Rgba8 At(const uint8_t* p, uint32_t x) const {
        switch (f.bits) {
            case 1: return palette[(p[x >> 3] >> (7 - (x & 7))) & 1];
            case 4: return palette[(p[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
            case 8: return palette[p[x]];
            case 24: return {p[x * 3 + 2], p[x * 3 + 1], p[x * 3], 255};
            case 16: return Masked(p[x * 2] | (static_cast<uint32_t>(p[x * 2 + 1]) << 8));
            default:
                return Masked(p[x * 4] | (static_cast<uint32_t>(p[x * 4 + 1]) << 8) |
                              (static_cast<uint32_t>(p[x * 4 + 2]) << 16) | (static_cast<uint32_t>(p[x * 4 + 3]) << 24));
        }
    }
    Rgba8 Masked(uint32_t v) const { return {r.Of(v), g.Of(v), b.Of(v), 255}; }

    const BmpFields& f;
    const ImagePalette& palette;
    Channel r, g, b;
};

// Walks an RLE8 or RLE4 stream, handing each run to sink.Fill (n pixels of
// the two alternating indices a and b) or sink.Copy (n indices packed at p).
// False with the reason when a run leaves its row or the picture, or the
// stream ends before its last row without an end-of-picture code.
template <typename Sink>
bool WalkRuns(ByteReader r, bool four, int width, int height, Sink& sink, std::string& reason) {
    const char* const leaves = "its run-length data runs past the end of a row";
    int x = 0, y = 0;
    for (;;) {
        const uint8_t n = r.u8(), code = r.u8();
        if (!r.ok()) return y >= height ? true : Refuse(reason, "its run-length data ends early");
        if (n > 0) {
            if (y >= height || n > width - x) return Refuse(reason, leaves);
            sink.Fill(x, y, n, four ? code >> 4 : code, four ? code & 15 : code);
            x += n;
            continue;
        }
        if (code == 0) {  // end of row
            x = 0;
            ++y;
        } else if (code == 1) {  // end of picture
            return true;
        } else if (code == 2) {  // jump right and up
            x += r.u8();
            y += r.u8();
            if (!r.ok()) return Refuse(reason, "its run-length data ends early");
            if (x > width || y > height || (y == height && x > 0))
                return Refuse(reason, "its run-length data jumps out of the picture");
        } else {  // code literal indices, padded to a 16-bit boundary
            const size_t bytes = four ? (code + 1u) / 2 : code;
            const uint8_t* p = r.take((bytes + 1) & ~static_cast<size_t>(1));
            if (!p) return Refuse(reason, "its run-length data ends early");
            if (y >= height || code > width - x) return Refuse(reason, leaves);
            sink.Copy(x, y, code, p, four);
            x += code;
        }
    }
}

struct CheckOnly {
    void Fill(int, int, int, int, int) {}
    void Copy(int, int, int, const uint8_t*, bool) {}
};

struct RunWriter {
    const ImagePalette& palette;
    RgbaImage& image;
    bool topDown;

    void Put(int x, int y, int index) {
        SetPixel(image, x, topDown ? y : image.height - 1 - y, palette[static_cast<size_t>(index) & 255]);
    }
    void Fill(int x, int y, int n, int a, int b) {
        for (int i = 0; i < n; ++i) Put(x + i, y, (i & 1) ? b : a);
    }
    void Copy(int x, int y, int n, const uint8_t* p, bool four) {
        for (int i = 0; i < n; ++i) Put(x + i, y, four ? (p[i >> 1] >> ((i & 1) ? 0 : 4)) & 15 : p[i]);
    }
};

}  // namespace

ImageHeader ReadBmpHeader(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    const BmpFields f = ReadFields(r);
    return SizedHeader(ImageKind::Bmp, f.complete && f.signature && f.knownInfo, f.width, f.height);
}

bool DecodeBmp(const uint8_t* data, size_t size, DecodedPicture& out, std::string& reason) {
    const ImageHeader header = ReadBmpHeader(data, size);
    if (!header.sane) return RefuseHeader(reason, header, "a BMP");
    ByteReader fieldReader(data, size);
    const BmpFields f = ReadFields(fieldReader);
    if (!KnownLayout(f))
        return Refuse(reason, "a BMP of " + std::to_string(f.bits) + " bits a pixel in compression " +
                                  std::to_string(f.compression) + ", which the program does not read");
    ImagePalette palette;
    uint64_t paletteEnd = f.paletteAt;
    if (f.bits <= 8) {
        uint64_t entries = f.colours && f.colours < (1u << f.bits) ? f.colours : 1u << f.bits;
        // An OS/2 palette's length is only told by where the pixels start.
        if (f.pixelOffset > f.paletteAt) entries = std::min<uint64_t>(entries, (f.pixelOffset - f.paletteAt) / f.paletteEntryBytes);
        ByteReader r(data, size);
        r.take(f.paletteAt);
        const uint8_t* p = r.records(entries, f.paletteEntryBytes);
        if (!p) return RefuseShort(reason, header.width, header.height);
        for (uint64_t i = 0; i < entries; ++i, p += f.paletteEntryBytes) palette[i] = {p[2], p[1], p[0], 255};
        paletteEnd = r.position();
    }
    const uint64_t start = f.pixelOffset ? f.pixelOffset : paletteEnd;
    if (start > size) return RefuseShort(reason, header.width, header.height);
    ByteReader r(data + start, size - static_cast<size_t>(start));

    if (f.compression == kRle8 || f.compression == kRle4) {
        const bool four = f.compression == kRle4;
        CheckOnly check;
        if (!WalkRuns(r, four, header.width, header.height, check, reason)) return false;
        StartImage(out, header.width, header.height, false);
        for (int y = 0; y < header.height; ++y)
            for (int x = 0; x < header.width; ++x) SetPixel(out.image, x, y, palette[0]);
        RunWriter writer{palette, out.image, f.topDown};
        WalkRuns(r, four, header.width, header.height, writer, reason);
        return true;
    }

    const uint64_t rowBytes = (static_cast<uint64_t>(header.width) * f.bits + 31) / 32 * 4;
    const uint8_t* rows = r.records(static_cast<uint64_t>(header.height), rowBytes);
    if (!rows) return RefuseShort(reason, header.width, header.height);
    StartImage(out, header.width, header.height, false);
    const RowReader reader(f, palette);
    for (int row = 0; row < header.height; ++row)
        reader.Row(rows + static_cast<size_t>(row) * rowBytes, f.topDown ? row : header.height - 1 - row, out.image);
    return true;
}
