// Fuzzes the whole BMP decode (header, data and pixels) with whole files.
#include "fuzz_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzPictureDecode(ImageKind::Bmp, data, size);
}
