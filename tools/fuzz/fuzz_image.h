// What every picture fuzz target checks over the whole decode of its kind: a
// picture that decodes has the sides its header claims, within the limits,
// and exactly its pixels (opaque where the file has no alpha); one that does
// not leaves nothing behind and says why.
#pragma once
#include "platform/image_file.h"
#include <cstdlib>
#include <string>

inline int FuzzPictureDecode(ImageKind kind, const uint8_t* data, size_t size) {
    // Claims past 2048 x 2048 pixels are the size checks' business (tested
    // on their own); here they would only spend the time on big allocations.
    const ImageHeader header = ReadImageHeader(kind, data, size);
    if (header.sane && static_cast<int64_t>(header.width) * header.height > 2048 * 2048) return 0;
    DecodedPicture out;
    std::string reason;
    if (!DecodeImage(kind, data, size, out, reason)) {
        if (reason.empty() || out.image.width != 0 || !out.image.pixels.empty()) abort();
        return 0;
    }
    const RgbaImage& image = out.image;
    if (!header.sane || image.width != header.width || image.height != header.height) abort();
    if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) abort();
    if (!out.hasAlpha)
        for (size_t i = 3; i < image.pixels.size(); i += 4)
            if (image.pixels[i] != 255) abort();
    return 0;
}
