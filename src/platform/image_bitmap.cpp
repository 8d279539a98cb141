// Bitmaps from decoded pixels: written straight into the rows at 32 bits,
// through putpixel at the other depths.
#include "platform/image_bitmap.h"
#include "platform/image_decoders.h"
#include <allegro.h>

// Copies a decoded picture into a new Allegro bitmap. LoadImageBitmap has LoadImageFile fill a
// DecodedPicture and passes it on to MakeImageBitmap, which turns away a pixel buffer whose size
// does not match its sides, because the copying loop steps through that buffer without further
// checks.
BITMAP* MakeImageBitmap(const DecodedPicture& picture) {
    const RgbaImage& image = picture.image;
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return nullptr;
    BITMAP* bmp = create_bitmap(image.width, image.height);
    if (!bmp) return nullptr;
    // Only the 32-bit path carries alpha over; makecol_depth takes just the three colours.
    const int depth = bitmap_color_depth(bmp);
    const uint8_t* p = image.pixels.data();
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x, p += 4) {
            if (depth == 32)
                reinterpret_cast<uint32_t*>(bmp->line[y])[x] = static_cast<uint32_t>(
                    picture.hasAlpha ? makeacol32(p[0], p[1], p[2], p[3]) : makecol32(p[0], p[1], p[2]));
            else
                putpixel(bmp, x, y, makecol_depth(depth, p[0], p[1], p[2]));
        }
    }
    return bmp;
}

BITMAP* LoadImageBitmap(const std::string& path, std::string& reason) {
    DecodedPicture picture;
    if (!LoadImageFile(path, picture, reason)) return nullptr;
    BITMAP* bmp = MakeImageBitmap(picture);
    // MakeImageBitmap returns null without a reason, so one is supplied here.
    if (!bmp) Refuse(reason, "no bitmap can be made for it");
    return bmp;
}
