// A picture as a decoder leaves it: RGBA pixels and whether the file stored alpha.
#pragma once
#include "platform/png_file.h"

struct DecodedPicture {
    RgbaImage image;        // 4 bytes a pixel, top row first
    bool hasAlpha = false;  // the file stores alpha; without it every pixel is opaque
};
