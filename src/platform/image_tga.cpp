// TGA: true colour (15, 16, 24 or 32 bits), colour-mapped and grey (8 bits),
// plain or run-length coded. A run may go on from one row into the next, as
// many writers make them, but never past the picture's last pixel.
#include "platform/image_decoders.h"

namespace {

// Decodes a TGA picture by reading the same bytes twice. ReadTgaHeader parses the 18-byte header
// into TgaFields and judges it; DecodeTga calls it first, then parses again with a fresh reader
// and goes on to the id, the colour map and the pixels. The bytes left are compared with the least
// the picture needs before the image is started. TgaPixels then holds the write position, so plain
// data and run-length packets share one path that turns a stored pixel into RGBA and places it.
struct TgaFields {
    uint32_t idLength = 0, mapType = 0, imageType = 0, mapFirst = 0, mapLength = 0, mapDepth = 0;
    int64_t width = 0, height = 0;
    uint32_t depth = 0, descriptor = 0;
    bool complete = false;

    bool mapped() const { return imageType == 1 || imageType == 9; }
    bool grey() const { return imageType == 3 || imageType == 11; }
    // Enough as a test only for a type KnownLayout accepts: of those, 9, 10 and 11 are the
    // run-length ones.
    bool runLength() const { return imageType >= 9; }
    // Rounds up to whole bytes, so a depth of 15 takes (15 + 7) / 8 = 2.
    uint32_t pixelBytes() const { return (depth + 7) / 8; }
};

TgaFields ReadFields(ByteReader& r) {
    TgaFields f;
    f.idLength = r.u8();
    f.mapType = r.u8();
    f.imageType = r.u8();
    f.mapFirst = r.u16();
    f.mapLength = r.u16();
    f.mapDepth = r.u8();
    r.take(4);  // origin
    f.width = r.u16();
    f.height = r.u16();
    f.depth = r.u8();
    f.descriptor = r.u8();
    // A short read anywhere above leaves the reader failed, so one test at the end covers every
    // field.
    f.complete = r.ok();
    return f;
}

bool TrueColourDepth(uint32_t depth) { return depth == 15 || depth == 16 || depth == 24 || depth == 32; }

bool KnownLayout(const TgaFields& f) {
    bool depthFits = false;
    if (f.mapped() || f.grey())
        depthFits = f.depth == 8;
    else if (f.imageType == 2 || f.imageType == 10)
        depthFits = TrueColourDepth(f.depth);
    // A colour map holds at most the 256 entries an 8-bit index can reach.
    bool mapSound = f.mapType == 0 && !f.mapped();
    // Both numbers come from 16 bits, so their sum cannot wrap. A first entry of 16 with 240
    // entries just fits; 241 are refused. A true-colour picture may carry a map too, and it is
    // held to the same limits.
    if (f.mapType == 1) mapSound = f.mapFirst + f.mapLength <= 256 && TrueColourDepth(f.mapDepth);
    return f.complete && depthFits && mapSound;
}

// A true-colour value as the file stores it: blue first, 5 bits a channel at 15 and 16.
Rgba8 TrueColour(const uint8_t* p, uint32_t depth) {
    if (depth == 15 || depth == 16) {
        // Low byte first, with red in the high bits: the bytes 00 7C make 0x7C00, which is red 31,
        // green 0, blue 0. The top bit is ignored and the pixel is opaque.
        const uint32_t v = p[0] | (static_cast<uint32_t>(p[1]) << 8);
        return {ScaleChannel((v >> 10) & 31, 5), ScaleChannel((v >> 5) & 31, 5), ScaleChannel(v & 31, 5), 255};
    }
    return {p[2], p[1], p[0], static_cast<uint8_t>(depth == 32 ? p[3] : 255)};
}

// Puts the file's pixels in their places, in the order the file stores them.
class TgaPixels {
public:
    TgaPixels(const TgaFields& f, const ImagePalette& palette, RgbaImage& image)
        : f(f), palette(palette), image(image) {}

    // Converts one stored pixel and places it count times, as a run needs.
    void Put(const uint8_t* p, uint32_t count) {
        const Rgba8 c = f.mapped() ? palette[p[0]] : f.grey() ? Rgba8{p[0], p[0], p[0], 255} : TrueColour(p, f.depth);
        for (uint32_t i = 0; i < count; ++i) Next(c);
    }
    void PutEach(const uint8_t* p, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) Put(p + static_cast<size_t>(i) * f.pixelBytes(), 1);
    }

private:
    // Turns the running position into picture coordinates, then moves on. With descriptor 0 in a
    // picture 3 wide and 2 high, the fourth pixel has column 0 and row 1 and lands at x 0, y 0.
    // There is no check for the end here, so callers must pass no more than width * height pixels
    // in all.
    void Next(Rgba8 c) {
        // Rows go bottom-up unless descriptor bit 5 says top-down; bit 4 mirrors them.
        const int y = (f.descriptor & 0x20) ? row : image.height - 1 - row;
        const int x = (f.descriptor & 0x10) ? image.width - 1 - column : column;
        SetPixel(image, x, y, c);
        if (++column == image.width) {
            column = 0;
            ++row;
        }
    }

    // These are references: the fields, the palette and the image must outlive this object.
    const TgaFields& f;
    const ImagePalette& palette;
    RgbaImage& image;
    int column = 0, row = 0;
};

bool ReadRuns(ByteReader& r, TgaPixels& pixels, uint64_t count, uint32_t pixelBytes, std::string& reason) {
    for (uint64_t done = 0; done < count;) {
        const uint8_t head = r.u8();
        // The low seven bits hold the length less one, the top bit the kind of packet: 0x83 is one
        // stored pixel shown 4 times, 0x03 is 4 pixels stored one by one.
        const uint32_t n = (head & 0x7f) + 1u;
        const uint8_t* p = r.ok() ? r.take(static_cast<size_t>((head & 0x80) ? 1 : n) * pixelBytes) : nullptr;
        if (!p) return Refuse(reason, "its run-length data ends early");
        // Tested before anything is placed, which keeps TgaPixels inside the picture. As done
        // never passes count, the subtraction cannot wrap.
        if (n > count - done) return Refuse(reason, "its run-length data runs past the end of the picture");
        if (head & 0x80)
            pixels.Put(p, n);
        else
            pixels.PutEach(p, n);
        done += n;
    }
    return true;
}

}  // namespace

ImageHeader ReadTgaHeader(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    const TgaFields f = ReadFields(r);
    return SizedHeader(ImageKind::Tga, KnownLayout(f), f.width, f.height);
}

bool DecodeTga(const uint8_t* data, size_t size, DecodedPicture& out, std::string& reason) {
    const ImageHeader header = ReadTgaHeader(data, size);
    if (!header.sane) return RefuseHeader(reason, header, "a TGA");
    ByteReader r(data, size);
    const TgaFields f = ReadFields(r);
    r.take(f.idLength);
    ImagePalette palette;
    if (f.mapType == 1) {
        const uint32_t entryBytes = (f.mapDepth + 7) / 8;
        // Read even when the pixels do not use it, since the pixel data starts only after the map.
        const uint8_t* map = r.records(f.mapLength, entryBytes);
        if (!map) return RefuseShort(reason, header.width, header.height);
        for (uint32_t i = 0; i < f.mapLength; ++i) {
            palette[f.mapFirst + i] = TrueColour(map + static_cast<size_t>(i) * entryBytes, f.mapDepth);
            // Overrides the fourth byte of a 32-bit entry: mapped pictures are started as having
            // no alpha.
            palette[f.mapFirst + i].a = 255;
        }
    }
    const uint64_t count = static_cast<uint64_t>(header.width) * static_cast<uint64_t>(header.height);
    const uint32_t pixelBytes = f.pixelBytes();
    // A run-length packet stands for 128 pixels at most.
    const uint64_t least = f.runLength() ? (count + 127) / 128 * (1 + pixelBytes) : count * pixelBytes;
    // Also catches an id that ran past the end. For 300 pixels of 24 bits, plain data needs 900
    // bytes, while run-length data needs at least 3 packets of 4 bytes, 12 in all.
    if (!r.ok() || r.remaining() < least) return RefuseShort(reason, header.width, header.height);

    StartImage(out, header.width, header.height, !f.mapped() && !f.grey() && f.depth == 32);
    TgaPixels pixels(f, palette, out.image);
    if (f.runLength()) {
        if (!ReadRuns(r, pixels, count, pixelBytes, reason)) {
            // Some pixels may already be in place; the caller gets an empty picture rather than
            // half of one.
            out = DecodedPicture();
            return false;
        }
    } else {
        // The check above compared the remaining bytes with this same number. The sides come from
        // 16-bit fields, so count is at most 65535 * 65535, which fits 32 bits.
        pixels.PutEach(r.take(static_cast<size_t>(least)), static_cast<uint32_t>(count));
    }
    return true;
}
