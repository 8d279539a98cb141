// Image headers: the size an image file claims, read before Allegro's loaders
// allocate for it (they multiply the header's sizes in int, so a crafted file crashes them).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Allegro picks its loader by the file's extension; these are the ones the program registers.
enum class ImageKind { Unknown, Tga, Bmp, Pcx, Lbm, Png, Jpeg };

// Largest side of an image the program loads.
constexpr int kMaxImageSide = 8192;

struct ImageHeader {
    ImageKind kind = ImageKind::Unknown;
    int width = 0;
    int height = 0;
    // The header is complete and well formed, and both sides are 1..kMaxImageSide.
    bool sane = false;
};

// The kind Allegro's load_bitmap would read the file as: by its extension, ignoring case.
ImageKind ImageKindOfName(const std::string& fileName);

// Reads the header of an image of the given kind from the file's first bytes.
ImageHeader ReadImageHeader(ImageKind kind, const uint8_t* data, size_t size);

// Reads the file through the path helper and checks its header; not sane when
// the file cannot be read or its kind is unknown.
ImageHeader ReadImageFileHeader(const std::string& path);
