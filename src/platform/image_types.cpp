// PNG and JPEG for load_bitmap: model textures and thumbnails made elsewhere often are.
#include "platform/image_types.h"
#include <allegro.h>
#include <jpgalleg.h>
#include <loadpng.h>

void RegisterImageTypes() {
    register_png_file_type();
    jpgalleg_init();
}
