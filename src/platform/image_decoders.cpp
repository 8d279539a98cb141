// What the image decoders share: their headers' sanity, refusals with their
// reasons, the picture's allocation, channel scaling and the grey palette.
#include "platform/image_decoders.h"

namespace {

// Gives the format decoders their common steps. SizedHeader judges the sides a header claims,
// RefuseHeader and RefuseShort word the failures, and StartImage sizes the picture once the checks
// have passed. The refusals end in Refuse, which stores the reason and returns false, so a decoder
// can return its result directly. GreyPalette builds its levels with ScaleChannel.
std::string SizeText(int64_t width, int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

ImageHeader SizedHeader(ImageKind kind, bool wellFormed, int64_t width, int64_t height) {
    ImageHeader h;
    h.kind = kind;
    h.wellFormed = wellFormed;
    // Claimed sides are kept even when out of range, because RefuseHeader names them in its
    // reason.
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

bool Refuse(std::string& reason, const std::string& why) {
    reason = why;
    return false;
}

bool RefuseHeader(std::string& reason, const ImageHeader& header, const char* format) {
    if (!header.wellFormed) return Refuse(reason, std::string("not ") + format + " picture the program reads");
    return Refuse(reason, "a picture of " + SizeText(header.claimedWidth, header.claimedHeight) +
                              " pixels (each side must be 1 to " + std::to_string(kMaxImageSide) + ")");
}

bool RefuseShort(std::string& reason, int width, int height) {
    return Refuse(reason, "the file is too short for its " + SizeText(width, height) + " pixels");
}

void StartImage(DecodedPicture& out, int width, int height, bool hasAlpha) {
    out.image.width = width;
    out.image.height = height;
    // Widening each side before multiplying keeps the product out of int arithmetic, where it
    // could overflow.
    out.image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    out.hasAlpha = hasAlpha;
}

uint8_t ScaleChannel(uint32_t value, int bits) {
    if (bits <= 0) return 0;
    if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
    value &= (1u << bits) - 1;
    // The bits repeated until they fill a byte: 0 stays 0 and all ones become 255.
    uint32_t out = 0;
    int filled = 0;
    while (filled < 8) {
        out = (out << bits) | value;
        filled += bits;
    }
    // With 3 bits, 5 (101) repeats to the nine bits 101101101; dropping the lowest leaves
    // 10110110, which is 182.
    return static_cast<uint8_t>(out >> (filled - 8));
}

ImagePalette GreyPalette(int bits) {
    ImagePalette palette;
    const int entries = 1 << bits;
    for (int i = 0; i < entries && i < 256; ++i) {
        // Two bits give 0, 85, 170 and 255; entries past 2^bits keep the default opaque black.
        const uint8_t v = ScaleChannel(static_cast<uint32_t>(i), bits);
        palette[static_cast<size_t>(i)] = {v, v, v, 255};
    }
    return palette;
}
