// The header check for every image kind: each format's own header reader
// (the one its decoder uses) says what the file claims.
#include "platform/image_header.h"
#include "platform/image_decoders.h"
#include <cctype>

namespace {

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

ImageHeader SizedHeader(ImageKind kind, bool wellFormed, int64_t width, int64_t height) {
    ImageHeader h;
    h.kind = kind;
    h.wellFormed = wellFormed;
    if (wellFormed) {
        h.claimedWidth = width;
        h.claimedHeight = height;
    }
    if (!wellFormed || width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
        return h;
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height);
    h.sane = true;
    return h;
}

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
    if (!data) size = 0;
    switch (kind) {
        case ImageKind::Tga: return ReadTgaHeader(data, size);
        case ImageKind::Bmp: return ReadBmpHeader(data, size);
        case ImageKind::Pcx: return ReadPcxHeader(data, size);
        case ImageKind::Lbm: return ReadLbmHeader(data, size);
        case ImageKind::Png: return ReadPngHeader(data, size);
        case ImageKind::Jpeg: return ReadJpegHeader(data, size);
        case ImageKind::Unknown: break;
    }
    return ImageHeader();
}
