// IFF pictures: ILBM (1 to 8 bit planes through the CMAP colours, or 24
// planes of red, green and blue, with or without a mask plane) and PBM (one
// byte a pixel), plain or ByteRun1 coded. Chunks are walked with their pad
// bytes; a run may go on into the next row, never past the last.
#include "platform/image_decoders.h"
#include "platform/image_reader.h"
#include <vector>

namespace {

constexpr size_t kBmhdBytes = 20;

struct IffChunks {
    bool form = false, chunky = false;
    const uint8_t* bmhd = nullptr;
    const uint8_t* cmap = nullptr;
    size_t cmapSize = 0;
    const uint8_t* body = nullptr;
    size_t bodySize = 0;
};

// The chunks up to the first that is cut short or the body (the picture's
// last part that matters; a header after it does not count), or only up to
// the header unless untilBody.
IffChunks WalkChunks(const uint8_t* data, size_t size, bool untilBody) {
    IffChunks c;
    ByteReader r(data, size);
    c.form = ReadTag(r, "FORM");
    ReadBe32(r);
    c.chunky = !ReadTag(r, "ILBM") && ReadTag(r, "PBM ");
    if (!c.form || !r.ok() || r.position() != 12) return IffChunks();
    while (r.ok() && !r.atEnd()) {
        const uint8_t* id = r.take(4);
        const uint32_t length = ReadBe32(r);
        const uint8_t* chunk = r.take(length);
        if (!chunk) break;
        if (memcmp(id, "BMHD", 4) == 0 && length >= kBmhdBytes && !c.bmhd) {
            c.bmhd = chunk;
            if (!untilBody) break;
        } else if (memcmp(id, "CMAP", 4) == 0) {
            c.cmap = chunk;
            c.cmapSize = length;
        } else if (memcmp(id, "BODY", 4) == 0) {
            c.body = chunk;
            c.bodySize = length;
            break;
        }
        r.take(length & 1);  // chunks are padded to an even length
    }
    return c;
}

struct Bmhd {
    int64_t width = 0, height = 0;
    uint32_t planes = 0, masking = 0, compression = 0;
};

Bmhd ReadBmhd(const uint8_t* p) {
    ByteReader r(p, kBmhdBytes);
    Bmhd h;
    h.width = ReadBe16(r);
    h.height = ReadBe16(r);
    r.take(4);  // position
    h.planes = r.u8();
    h.masking = r.u8();
    h.compression = r.u8();
    return h;
}

// ByteRun1: n of 0..127 stands for the n + 1 literal bytes after it, n of
// 129..255 for 257 - n repeats of the next byte; 128 for nothing.
struct ByteRun1Codes {
    static bool Next(ByteReader& r, uint32_t& count, bool& repeat, uint8_t& value) {
        const uint8_t n = r.u8();
        repeat = n > 128;
        count = n < 128 ? n + 1u : n > 128 ? 257u - n : 0u;
        if (repeat) value = r.u8();
        return r.ok();
    }
};

ImagePalette CmapPalette(const IffChunks& c, uint32_t planes) {
    if (!c.cmap) return GreyPalette(static_cast<int>(planes));
    ImagePalette palette;
    for (size_t i = 0; i < 256 && i * 3 + 2 < c.cmapSize; ++i)
        palette[i] = {c.cmap[i * 3], c.cmap[i * 3 + 1], c.cmap[i * 3 + 2], 255};
    return palette;
}

// One row of bit planes: plane p holds bit p of every pixel's value.
void PlanarRow(const uint8_t* row, size_t planeBytes, const Bmhd& h, const ImagePalette& palette, int y,
               RgbaImage& image) {
    for (int x = 0; x < image.width; ++x) {
        const size_t byte = static_cast<size_t>(x) >> 3;
        const int bit = 7 - (x & 7);
        uint32_t v = 0;
        for (uint32_t p = 0; p < h.planes; ++p) v |= static_cast<uint32_t>((row[p * planeBytes + byte] >> bit) & 1) << p;
        SetPixel(image, x, y, h.planes == 24 ? Rgba8{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                                                      static_cast<uint8_t>(v >> 16), 255}
                                             : palette[v & 255]);
    }
}

bool Plain(ByteReader& r, std::vector<uint8_t>& row) {
    r.bytes(row.data(), row.size());
    return r.ok();
}

}  // namespace

ImageHeader ReadLbmHeader(const uint8_t* data, size_t size) {
    const IffChunks c = WalkChunks(data, size, false);
    if (!c.bmhd) return SizedHeader(ImageKind::Lbm, false, 0, 0);
    const Bmhd h = ReadBmhd(c.bmhd);
    return SizedHeader(ImageKind::Lbm, true, h.width, h.height);
}

bool DecodeLbm(const uint8_t* data, size_t size, DecodedPicture& out, std::string& reason) {
    const ImageHeader header = ReadLbmHeader(data, size);
    if (!header.sane) return RefuseHeader(reason, header, "an LBM");
    const IffChunks c = WalkChunks(data, size, true);
    const Bmhd h = ReadBmhd(c.bmhd);
    const bool planesKnown = c.chunky ? h.planes == 8 : (h.planes >= 1 && h.planes <= 8) || h.planes == 24;
    if (!planesKnown || h.compression > 1)
        return Refuse(reason, "an LBM of " + std::to_string(h.planes) + " planes in compression " +
                                  std::to_string(h.compression) + ", which the program does not read");
    if (!c.body) return Refuse(reason, "its picture data (the BODY chunk) is missing or cut short");

    // Planar rows are padded to 16 bits a plane, a mask plane after the others; chunky rows to 16 bits.
    const size_t planeBytes = c.chunky ? (static_cast<size_t>(header.width) + 1) & ~static_cast<size_t>(1)
                                       : (static_cast<size_t>(header.width) + 15) / 16 * 2;
    const size_t rowBytes = c.chunky ? planeBytes : planeBytes * (h.planes + (h.masking == 1 ? 1 : 0));
    const uint64_t total = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(header.height);
    // Two ByteRun1 bytes stand for 128 at most.
    const uint64_t least = h.compression == 1 ? total / 128 * 2 : total;
    if (c.bodySize < least) return RefuseShort(reason, header.width, header.height);

    const ImagePalette palette = CmapPalette(c, h.planes);
    ByteReader r(c.body, c.bodySize);
    RunLengthBytes<ByteRun1Codes> runs(r);
    std::vector<uint8_t> row(rowBytes);
    StartImage(out, header.width, header.height, false);
    for (int y = 0; y < header.height; ++y) {
        if (!(h.compression == 1 ? runs.Fill(row.data(), rowBytes) : Plain(r, row))) {
            out = DecodedPicture();
            return Refuse(reason, "its picture data ends early");
        }
        if (c.chunky)
            for (int x = 0; x < header.width; ++x) SetPixel(out.image, x, y, palette[row[static_cast<size_t>(x)]]);
        else
            PlanarRow(row.data(), planeBytes, h, palette, y, out.image);
    }
    if (!runs.Exhausted()) {
        out = DecodedPicture();
        return Refuse(reason, "its run-length data runs past the end of the picture");
    }
    return true;
}
