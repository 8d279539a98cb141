// Switches AllegroGL's use of GL_GENERATE_MIPMAP off for one texture.
#include "gui/cpu_mipmaps.h"
#include <allegro.h>
#include <alleggl.h>

namespace {
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
}  // namespace

CpuMipmaps::CpuMipmaps(const BITMAP* bmp) : saved(allegro_gl_extensions_GL.SGIS_generate_mipmap) {
    if (bmp && PowerOfTwo(bmp->w) && PowerOfTwo(bmp->h)) allegro_gl_extensions_GL.SGIS_generate_mipmap = 0;
}

CpuMipmaps::~CpuMipmaps() { allegro_gl_extensions_GL.SGIS_generate_mipmap = saved; }
