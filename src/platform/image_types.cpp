// load_bitmap through LoadImageBitmap: Allegro's own TGA, BMP, PCX and LBM
// readers trust their data and write past small pictures.
#include "platform/image_types.h"
#include "platform/image_bitmap.h"
#include <allegro.h>

namespace {

BITMAP* LoadChecked(AL_CONST char* fileName, RGB* palette) {
    std::string reason;
    BITMAP* bmp = LoadImageBitmap(fileName ? fileName : "", reason);
    // A true-colour picture has no palette of its own: callers asking for one get the fixed 3-3-2 one.
    if (bmp && palette) generate_332_palette(palette);
    return bmp;
}

struct TypeRow {
    const char* extension;
    int (*save)(AL_CONST char*, BITMAP*, AL_CONST RGB*);
};

const TypeRow kTypes[] = {
    {"tga", save_tga}, {"bmp", save_bmp}, {"pcx", save_pcx}, {"lbm", nullptr},
    {"png", nullptr},  {"jpg", nullptr},  {"jpeg", nullptr},
};

}  // namespace

void RegisterImageTypes() {
    for (const TypeRow& row : kTypes) register_bitmap_file_type(row.extension, LoadChecked, row.save);
}
