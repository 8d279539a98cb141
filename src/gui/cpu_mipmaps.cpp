// Switches AllegroGL's use of GL_GENERATE_MIPMAP off for one texture, and
// builds the levels of a picture whose sides are not powers of two as GL does.
#include "gui/cpu_mipmaps.h"
#include <allegro.h>
#include <alleggl.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Keeps AllegroGL from letting the driver generate mipmaps while a CpuMipmaps lives, and rebuilds
// the levels of pictures with a side that is not a power of two. The object must exist before the
// texture is made, since its constructor clears the global flag; Finish then reads level 0 back
// and halves it step by step through HalveLevelAsGl, which takes its sample places from Taps. The
// destructor puts the flag back.
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Where, along a side of `from` texels halved to `to`, texel k of the smaller
// level samples the larger: the first of the two texels it blends, and the
// weight of the second.
struct Tap {
    int first, second;
    float weight;
};

std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(static_cast<size_t>(to));
    for (int k = 0; k < to; ++k) {
        const float at = (static_cast<float>(k) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f;
        const float below = std::floor(at);
        const int first = static_cast<int>(below);
        // The clamp matters for a side of 1, which stays 1: its second texel would be 1, past the
        // end, and becomes 0.
        taps[static_cast<size_t>(k)] = {std::clamp(first, 0, from - 1), std::clamp(first + 1, 0, from - 1),
                                        at - below};
    }
    return taps;
}

}  // namespace

// Works out the taps of both axes once, then blends each channel across two rows and down between
// them. The buffer at to needs room for w * h * 4 bytes and must not overlap from.
void HalveLevelAsGl(const unsigned char* from, int width, int height, unsigned char* to) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    const std::vector<Tap> across = Taps(width, w), down = Taps(height, h);
    for (int y = 0; y < h; ++y) {
        const Tap& row = down[static_cast<size_t>(y)];
        const unsigned char* upper = from + static_cast<size_t>(row.first) * width * 4;
        const unsigned char* lower = from + static_cast<size_t>(row.second) * width * 4;
        for (int x = 0; x < w; ++x) {
            const Tap& column = across[static_cast<size_t>(x)];
            for (int c = 0; c < 4; ++c) {
                const float a = upper[column.first * 4 + c], b = upper[column.second * 4 + c];
                const float d = lower[column.first * 4 + c], e = lower[column.second * 4 + c];
                const float top = a + (b - a) * column.weight, bottom = d + (e - d) * column.weight;
                // Blending with weights from 0 to 1 stays within 0 to 255, so the cast cannot
                // wrap.
                to[(static_cast<size_t>(y) * w + x) * 4 + c] =
                    static_cast<unsigned char>(std::lround(top + (bottom - top) * row.weight));
            }
        }
    }
}

// A null picture counts as a power of two, which makes Finish leave its texture alone.
CpuMipmaps::CpuMipmaps(const BITMAP* bmp)
    : saved(allegro_gl_extensions_GL.SGIS_generate_mipmap),
      powerOfTwo(!bmp || (PowerOfTwo(bmp->w) && PowerOfTwo(bmp->h))) {
    allegro_gl_extensions_GL.SGIS_generate_mipmap = 0;
}

CpuMipmaps::~CpuMipmaps() { allegro_gl_extensions_GL.SGIS_generate_mipmap = saved; }

// Changes only the levels below the top one, and returns the same texture name so that the call
// can wrap the texture's creation.
GLuint CpuMipmaps::Finish(GLuint texture) const {
    if (powerOfTwo || texture == 0) return texture;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0, height = 0, format = 0, nextWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &nextWidth);
    // GL reports width 0 for a level that was never defined, so a zero nextWidth means there are
    // no mipmaps to replace.
    if (width > 0 && height > 0 && nextWidth > 0) {  // mipmapped
        std::vector<unsigned char> level(static_cast<size_t>(width) * height * 4), next;
        GLint packAlignment = 4, unpackAlignment = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
        // Rows are packed tightly in the vectors; an inherited alignment of 8 would pad rows of
        // odd width and run past their end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        // Runs until both sides are 1, so a 5 x 3 picture gets levels of 2 x 1 and 1 x 1.
        for (GLint l = 1; width > 1 || height > 1; ++l) {
            const int w = std::max(1, width / 2), h = std::max(1, height / 2);
            next.resize(static_cast<size_t>(w) * h * 4);
            HalveLevelAsGl(level.data(), width, height, next.data());
            // The levels keep level 0's internal format, as GL needs matching formats for a
            // mipmapped texture to be complete.
            glTexImage2D(GL_TEXTURE_2D, l, format, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
            level.swap(next);
            width = w;
            height = h;
        }
        glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return texture;
}
