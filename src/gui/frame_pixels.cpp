// GL read-back of the frame, turned so that its top row comes first.
#include "gui/frame_pixels.h"
#include "gui/zux_quads.h"
#include <GL/gl.h>
#include <allegro.h>
#include <algorithm>

RgbaImage ReadFramePixels(int x, int y, int width, int height) {
    RgbaImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    ZUX_FlushQuads();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom of the screen.
    glReadPixels(x, SCREEN_H - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    image.pixels.resize(rows.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row)
        std::copy_n(rows.data() + stride * (height - 1 - row), stride, image.pixels.data() + stride * row);
    return image;
}
