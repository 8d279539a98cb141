// load_bitmap for the extensions Allegro has no reader of its own for.
#include "platform/image_types.h"
#include "platform/image_bitmap.h"
#include <allegro.h>

namespace {

BITMAP* LoadChecked(AL_CONST char* fileName, RGB* palette) {
    std::string reason;
    BITMAP* bmp = LoadImageBitmap(fileName ? fileName : "", reason);
    // A true-colour picture has no palette of its own: a caller asking for one gets the fixed 3-3-2 one.
    if (bmp && palette) generate_332_palette(palette);
    return bmp;
}

}  // namespace

void RegisterImageTypes() {
    for (const char* extension : {"png", "jpg", "jpeg"}) register_bitmap_file_type(extension, LoadChecked, nullptr);
}
