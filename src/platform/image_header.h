// Image headers: the kind of a picture file and the size it claims, read
// before anything is allocated for it (ReadImageHeader, beside the decoders
// in image_file.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The kinds the program reads, chosen by the file's extension as Allegro's
// load_bitmap chose them.
enum class ImageKind { Unknown, Tga, Bmp, Pcx, Lbm, Png, Jpeg };

// Largest side of an image the program loads.
constexpr int kMaxImageSide = 8192;

struct ImageHeader {
    ImageKind kind = ImageKind::Unknown;
    int width = 0;
    int height = 0;
    // The header is complete and well formed, and both sides are 1..kMaxImageSide.
    bool sane = false;
    // What a complete, well-formed header claims, sane or not (for the reason
    // a refusal gives).
    bool wellFormed = false;
    int64_t claimedWidth = 0;
    int64_t claimedHeight = 0;
};

// The kind by the file name's extension, ignoring case.
ImageKind ImageKindOfName(const std::string& fileName);
