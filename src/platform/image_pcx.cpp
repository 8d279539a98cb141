// PCX: run-length coded, 8 bits in one plane through the 256-colour palette
// at the end of the file, or 8 bits in three planes (red, green, blue). The
// stream is read line by line; a run may go on into the next line, never
// past the last.
#include "platform/image_decoders.h"
#include <vector>

namespace {

constexpr size_t kHeaderBytes = 128;
constexpr size_t kPaletteBytes = 1 + 768;  // a marker byte (12), then 256 colours

struct PcxFields {
    uint32_t maker = 0, encoding = 0, bits = 0, planes = 0, lineBytes = 0;
    int64_t width = 0, height = 0;
    bool complete = false;
};

PcxFields ReadFields(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    PcxFields f;
    f.maker = r.u8();
    r.u8();  // version
    f.encoding = r.u8();
    f.bits = r.u8();
    const int64_t xMin = r.u16(), yMin = r.u16(), xMax = r.u16(), yMax = r.u16();
    f.width = xMax - xMin + 1;
    f.height = yMax - yMin + 1;
    r.take(4 + 48 + 1);  // resolution, 16-colour palette, reserved
    f.planes = r.u8();
    f.lineBytes = r.u16();
    f.complete = r.ok();
    return f;
}

// A code of 0xC0 and up is a run (its low 6 bits count it) of the next byte;
// any other byte stands for itself.
struct PcxCodes {
    static bool Next(ByteReader& r, uint32_t& count, bool& repeat, uint8_t& value) {
        const uint8_t code = r.u8();
        repeat = true;
        count = 1;
        value = code;
        if ((code & 0xc0) == 0xc0) {
            count = code & 0x3fu;
            value = r.u8();
        }
        return r.ok();
    }
};

// The 256 colours after the marker byte 12: right after the picture's data,
// or else the file's last 769 bytes.
bool ReadPalette(const uint8_t* data, size_t size, size_t after, ImagePalette& palette) {
    size_t at = after;
    if (size - at < kPaletteBytes || data[at] != 12) at = size >= kHeaderBytes + kPaletteBytes ? size - kPaletteBytes : 0;
    if (at < kHeaderBytes || data[at] != 12) return false;
    const uint8_t* p = data + at + 1;
    for (size_t i = 0; i < 256; ++i, p += 3) palette[i] = {p[0], p[1], p[2], 255};
    return true;
}

}  // namespace

ImageHeader ReadPcxHeader(const uint8_t* data, size_t size) {
    const PcxFields f = ReadFields(data, size);
    return SizedHeader(ImageKind::Pcx, f.complete && f.maker == 10 && f.encoding == 1, f.width, f.height);
}

bool DecodePcx(const uint8_t* data, size_t size, DecodedPicture& out, std::string& reason) {
    const ImageHeader header = ReadPcxHeader(data, size);
    if (!header.sane) return RefuseHeader(reason, header, "a PCX");
    const PcxFields f = ReadFields(data, size);
    if (f.bits != 8 || (f.planes != 1 && f.planes != 3))
        return Refuse(reason, "a PCX of " + std::to_string(f.planes) + " planes of " + std::to_string(f.bits) +
                                  " bits, which the program does not read");
    if (f.lineBytes < static_cast<uint32_t>(header.width))
        return Refuse(reason, "its lines are shorter than its " + std::to_string(header.width) + " pixels");
    const size_t lineBytes = static_cast<size_t>(f.lineBytes) * f.planes;
    // Two bytes stand for 63 at most.
    const uint64_t least = static_cast<uint64_t>(lineBytes) * static_cast<uint64_t>(header.height) / 63 * 2;
    if (size < kHeaderBytes || size - kHeaderBytes < least) return RefuseShort(reason, header.width, header.height);

    ByteReader r(data + kHeaderBytes, size - kHeaderBytes);
    RunLengthBytes<PcxCodes> stream(r);
    // An index waits in its pixel's red byte until the palette after the data is found.
    std::vector<uint8_t> line(lineBytes);
    StartImage(out, header.width, header.height, false);
    for (int y = 0; y < header.height; ++y) {
        if (!stream.Fill(line.data(), line.size())) {
            out = DecodedPicture();
            return Refuse(reason, "its run-length data ends early");
        }
        for (int x = 0; x < header.width; ++x) {
            const uint8_t* p = &line[static_cast<size_t>(x)];
            if (f.planes == 1)
                SetPixel(out.image, x, y, {p[0], 0, 0, 255});
            else
                SetPixel(out.image, x, y, {p[0], p[f.lineBytes], p[2 * f.lineBytes], 255});
        }
    }
    if (!stream.Exhausted()) {
        out = DecodedPicture();
        return Refuse(reason, "its run-length data runs past the end of the picture");
    }
    ImagePalette palette;
    if (f.planes == 1) {
        if (!ReadPalette(data, size, kHeaderBytes + r.position(), palette)) {
            out = DecodedPicture();
            return Refuse(reason, "its 256-colour palette is missing");
        }
        for (size_t i = 0; i < out.image.pixels.size(); i += 4) {
            const Rgba8& c = palette[out.image.pixels[i]];
            out.image.pixels[i] = c.r;
            out.image.pixels[i + 1] = c.g;
            out.image.pixels[i + 2] = c.b;
        }
    }
    return true;
}
