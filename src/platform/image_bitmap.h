// Decoded pictures as Allegro bitmaps, for the code that hands bitmaps on
// (textures, thumbnails): made the way load_bitmap made them.
#pragma once
#include "platform/image_file.h"
#include <string>

struct BITMAP;

// A bitmap of the current colour depth holding the picture; a picture
// without alpha gets the alpha byte 0 that Allegro's own colours have, so
// that its mask colour stays the mask colour. Null when none can be made.
BITMAP* MakeImageBitmap(const DecodedPicture& picture);
// LoadImageFile, then MakeImageBitmap; null with the reason on failure. The
// caller destroys the bitmap.
BITMAP* LoadImageBitmap(const std::string& path, std::string& reason);
