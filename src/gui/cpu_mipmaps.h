// AllegroGL builds mipmaps with GL_GENERATE_MIPMAP where the driver has it;
// Mesa's software renderer then draws and flushes every level of every
// texture (a 32 x 32 icon took 7 ms, half a second of the start). While one
// of these lives, a power-of-two picture's mipmaps are built by GLU on the
// CPU instead, to within a rounding step of the same levels; other sizes
// keep the driver's, whose levels GLU would not match.
#pragma once

struct BITMAP;

class CpuMipmaps {
public:
    explicit CpuMipmaps(const BITMAP* bmp);
    ~CpuMipmaps();
    CpuMipmaps(const CpuMipmaps&) = delete;
    CpuMipmaps& operator=(const CpuMipmaps&) = delete;

private:
    int saved;
};
