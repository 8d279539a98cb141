// Image header reading for every image type the program loads, with a
// bounds-checked reader: a short or odd header is "not sane", never a crash.
#include "platform/image_header.h"
#include "platform/file_path.h"
#include <cctype>
#include <cstring>

namespace {

// Reads from a byte span; a read past the end fails for good and gives 0.
class HeaderReader {
public:
    HeaderReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ >= size_; }
    void skip(size_t n) {
        if (!ok_ || n > size_ - pos_) ok_ = false;
        else pos_ += n;
    }
    uint32_t u8() { return take(1) ? data_[pos_ - 1] : 0; }
    uint32_t u16le() { return take(2) ? Le(2) : 0; }
    uint32_t u32le() { return take(4) ? Le(4) : 0; }
    uint32_t u16be() { return take(2) ? Be(2) : 0; }
    uint32_t u32be() { return take(4) ? Be(4) : 0; }
    // Consumes the tag when the next bytes are it; a mismatch leaves them unread.
    bool tag(const char* text) {
        const size_t n = strlen(text);
        if (!take(n)) return false;
        if (memcmp(data_ + pos_ - n, text, n) == 0) return true;
        pos_ -= n;
        return false;
    }

private:
    bool take(size_t n) {
        if (!ok_ || n > size_ - pos_) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }
    uint32_t Le(size_t n) const {
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= static_cast<uint32_t>(data_[pos_ - n + i]) << (8 * i);
        return v;
    }
    uint32_t Be(size_t n) const {
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i) v = (v << 8) | data_[pos_ - n + i];
        return v;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Sides are taken as 64-bit values so that no header can overflow them.
ImageHeader Sized(ImageKind kind, bool wellFormed, int64_t width, int64_t height) {
    ImageHeader h;
    h.kind = kind;
    if (!wellFormed || width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
        return h;
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height);
    h.sane = true;
    return h;
}

ImageHeader Tga(HeaderReader& r) {
    r.u8();  // identification length
    const uint32_t mapType = r.u8();
    const uint32_t imageType = r.u8();
    const uint32_t mapFirst = r.u16le();
    const uint32_t mapLength = r.u16le();
    const uint32_t mapDepth = r.u8();
    r.skip(4);  // origin
    const int64_t width = r.u16le();
    const int64_t height = r.u16le();
    const uint32_t depth = r.u8();
    r.u8();  // descriptor
    const bool mapped = imageType == 1 || imageType == 9;
    const bool knownType = mapped || imageType == 2 || imageType == 3 || imageType == 10 ||
                           imageType == 11;
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    // A colour map holds at most the 256 entries an 8-bit index can reach.
    bool mapSound = mapType == 0 && !mapped;
    if (mapType == 1)
        mapSound = mapFirst + mapLength <= 256 &&
                   (mapDepth == 15 || mapDepth == 16 || mapDepth == 24 || mapDepth == 32);
    return Sized(ImageKind::Tga, r.ok() && knownType && knownDepth && mapSound, width, height);
}

ImageHeader Bmp(HeaderReader& r) {
    const bool signature = r.tag("BM");
    r.skip(12);  // file size, reserved, pixel offset
    const uint32_t infoSize = r.u32le();
    int64_t width = 0, height = 0;
    bool known = true;
    if (infoSize == 12) {  // the OS/2 header: 16-bit sides
        width = r.u16le();
        height = r.u16le();
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 ||
               infoSize == 108 || infoSize == 124) {
        width = static_cast<int32_t>(r.u32le());
        height = static_cast<int32_t>(r.u32le());
        if (height < 0) height = -height;  // rows stored top-down
    } else {
        known = false;
    }
    return Sized(ImageKind::Bmp, r.ok() && signature && known, width, height);
}

ImageHeader Pcx(HeaderReader& r) {
    const uint32_t maker = r.u8();
    r.u8();  // version
    const uint32_t encoding = r.u8();
    r.u8();  // bits per pixel
    const int64_t xMin = r.u16le(), yMin = r.u16le(), xMax = r.u16le(), yMax = r.u16le();
    return Sized(ImageKind::Pcx, r.ok() && maker == 10 && encoding == 1, xMax - xMin + 1,
                 yMax - yMin + 1);
}

ImageHeader Lbm(HeaderReader& r) {
    const bool form = r.tag("FORM");
    r.u32be();
    const bool known = r.tag("ILBM") || r.tag("PBM ");
    if (!form || !known) return Sized(ImageKind::Lbm, false, 0, 0);
    // The bitmap header is a chunk of its own, normally the first.
    while (r.ok() && !r.atEnd()) {
        const bool header = r.tag("BMHD");
        if (!header) r.skip(4);
        const uint32_t length = r.u32be();
        if (header) {
            const int64_t width = r.u16be(), height = r.u16be();
            return Sized(ImageKind::Lbm, r.ok() && length >= 20, width, height);
        }
        r.skip(static_cast<size_t>(length) + (length & 1));
    }
    return Sized(ImageKind::Lbm, false, 0, 0);
}

ImageHeader Png(HeaderReader& r) {
    const bool signature = r.tag("\x89PNG\r\n\x1a\n");
    const uint32_t length = r.u32be();
    const bool ihdr = r.tag("IHDR");
    const int64_t width = r.u32be(), height = r.u32be();
    return Sized(ImageKind::Png, r.ok() && signature && length == 13 && ihdr, width, height);
}

bool IsFrameMarker(uint32_t m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

ImageHeader Jpeg(HeaderReader& r) {
    if (r.u8() != 0xFF || r.u8() != 0xD8) return Sized(ImageKind::Jpeg, false, 0, 0);
    while (r.ok()) {
        if (r.u8() != 0xFF) break;
        uint32_t marker = r.u8();
        while (marker == 0xFF && r.ok()) marker = r.u8();  // fill bytes
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) break;  // image data before any frame header
        const uint32_t length = r.u16be();
        if (length < 2) break;
        if (IsFrameMarker(marker)) {
            r.u8();  // sample precision
            const int64_t height = r.u16be(), width = r.u16be();
            return Sized(ImageKind::Jpeg, r.ok() && length >= 8, width, height);
        }
        r.skip(length - 2);
    }
    return Sized(ImageKind::Jpeg, false, 0, 0);
}

struct ExtensionRow {
    const char* extension;
    ImageKind kind;
};

const ExtensionRow kExtensions[] = {
    {"tga", ImageKind::Tga}, {"bmp", ImageKind::Bmp}, {"pcx", ImageKind::Pcx},
    {"lbm", ImageKind::Lbm}, {"png", ImageKind::Png}, {"jpg", ImageKind::Jpeg},
    {"jpeg", ImageKind::Jpeg},
};

}  // namespace

ImageKind ImageKindOfName(const std::string& fileName) {
    const size_t dot = fileName.find_last_of("./\\");
    if (dot == std::string::npos || fileName[dot] != '.') return ImageKind::Unknown;
    std::string extension = fileName.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    for (const ExtensionRow& row : kExtensions)
        if (extension == row.extension) return row.kind;
    return ImageKind::Unknown;
}

ImageHeader ReadImageHeader(ImageKind kind, const uint8_t* data, size_t size) {
    HeaderReader r(data, data ? size : 0);
    switch (kind) {
        case ImageKind::Tga: return Tga(r);
        case ImageKind::Bmp: return Bmp(r);
        case ImageKind::Pcx: return Pcx(r);
        case ImageKind::Lbm: return Lbm(r);
        case ImageKind::Png: return Png(r);
        case ImageKind::Jpeg: return Jpeg(r);
        case ImageKind::Unknown: break;
    }
    return ImageHeader();
}

ImageHeader ReadImageFileHeader(const std::string& path) {
    const ImageKind kind = ImageKindOfName(path);
    std::string bytes;
    if (kind == ImageKind::Unknown || !ReadWholeFile(path, bytes)) {
        ImageHeader none;
        none.kind = kind;
        return none;
    }
    return ReadImageHeader(kind, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
