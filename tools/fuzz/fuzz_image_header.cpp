// Fuzzes the image header reader with whole files, read as every kind of
// image the program loads; a sane answer must be a size the program accepts.
#include "platform/image_file.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ImageKind kinds[] = {ImageKind::Tga, ImageKind::Bmp, ImageKind::Pcx,
                               ImageKind::Lbm, ImageKind::Png, ImageKind::Jpeg};
    for (ImageKind kind : kinds) {
        const ImageHeader h = ReadImageHeader(kind, data, size);
        if (h.sane && (h.width < 1 || h.height < 1 || h.width > kMaxImageSide ||
                       h.height > kMaxImageSide))
            abort();
    }
    return 0;
}
