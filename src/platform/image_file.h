// The one way the program reads a picture file: read once through the path
// helper with a size limit, then decoded from memory by a decoder of its own
// kind that checks every size before it allocates and every write against
// the picture. A file that does not decode is refused with the reason.
#pragma once
#include "platform/decoded_picture.h"
#include "platform/image_header.h"
#include <cstddef>
#include <cstdint>
#include <string>

// Largest picture file read: an uncompressed 8192 x 8192 picture of 32 bits
// a pixel with room for its headers.
constexpr size_t kMaxImageFileBytes = static_cast<size_t>(kMaxImageSide) * kMaxImageSide * 4 + (16u << 20);

// Reads the header of an image of the given kind from the file's first bytes.
ImageHeader ReadImageHeader(ImageKind kind, const uint8_t* data, size_t size);

// Decodes bytes of the given kind; false, with out empty and the reason, when
// they do not decode.
bool DecodeImage(ImageKind kind, const uint8_t* data, size_t size, DecodedPicture& out, std::string& reason);

// The picture file at path, its kind chosen by its extension as Allegro's
// load_bitmap chose it; false with the reason when it cannot be read or decoded.
bool LoadImageFile(const std::string& path, DecodedPicture& out, std::string& reason);
