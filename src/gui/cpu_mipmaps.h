// AllegroGL builds mipmaps with GL_GENERATE_MIPMAP where the driver has it;
// Mesa's software renderer then draws every level of every texture (a 32 x 32
// icon took 7 ms), and compiles shaders to do it the first time each kind of
// texture meets it (a start met about ten, tens of milliseconds each). While
// one of these lives, mipmaps are built on the CPU instead: by GLU, which for
// a power-of-two picture gives GL's levels to within a rounding step; for
// other sizes GLU filters the odd halvings its own way, so Finish builds the
// levels again from the picture as GL's linear filter would.
#pragma once
#include <GL/gl.h>

struct BITMAP;

class CpuMipmaps {
public:
    // bmp: the picture about to be made a texture; null where it is not known
    // (a font's), whose levels then stay GLU's.
    explicit CpuMipmaps(const BITMAP* bmp);
    ~CpuMipmaps();
    CpuMipmaps(const CpuMipmaps&) = delete;
    CpuMipmaps& operator=(const CpuMipmaps&) = delete;

    // The texture just made from the picture, with levels as GL would make
    // them (a texture without mipmaps is left as it is).
    GLuint Finish(GLuint texture) const;

private:
    int saved;
    bool powerOfTwo;
};

// One mipmap level halved from the one above it (RGBA, 4 bytes a texel, rows
// bottom first as GL keeps them) as GL's generation does: each texel of the
// smaller level samples the larger one linearly, clamped at the edges, at its
// own centre. Width and height halve and round down, but never below 1.
void HalveLevelAsGl(const unsigned char* from, int width, int height, unsigned char* to);
