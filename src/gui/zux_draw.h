// Drawing primitives of the toolkit (with its text, zux_text.h), tooltips,
// and TextureClass, the texture object for icons, thumbnails and pictures.
#pragma once
#include "gui/zux_printf.h"
#include "gui/zux_text.h"
#include <allegro.h>
#include <alleggl.h>
#include <string>

// A GL texture with its size, an optional kept bitmap and an error text.
// A value: copies share the GL texture; only Release deletes it.
class TextureClass {
public:
    GLuint texture = 0;
    BITMAP* keptBitmap = nullptr;
    bool ownsKeptBitmap = false;
    int width = 0;
    int height = 0;
    int halfWidth = 0;
    int halfHeight = 0;
    bool loaded = false;
    bool mipmapped = false;
    // Where the same picture lies in a shared atlas texture (0: in none), for
    // drawing it at its own size in one batch with the others there.
    GLuint atlas = 0;
    float atlasU0 = 0, atlasV0 = 0, atlasU1 = 1, atlasV1 = 1;
    std::string error;

    // Uploads the bitmap (mask colour transparent, drawn upright); a null
    // bitmap gives the 32x32 white placeholder with a red diagonal.
    // mipmaps: for pictures drawn smaller than they are; one only ever drawn
    // at its own size (a thumbnail) loads quicker and smaller without.
    void CreateFromBitmap(BITMAP* bmp, bool mipmaps = true);
    bool Load(const char* fileName);
    bool Load(const char* fileName, bool keepBitmap, bool mipmaps = true);
    void Release();
};

void ZUX_DrawLine(int x1, int y1, int x2, int y2, int colour, int alpha);
void ZUX_DrawRect(int x1, int y1, int x2, int y2, int colour, bool filled, int alpha);
void ZUX_DrawRectWH(int x, int y, int w, int h, int colour, bool filled, int alpha);
void ZUX_DrawBevelBox(int x1, int y1, int x2, int y2, int lightColour, int darkColour,
                      int fillColour, int alpha);
void ZUX_DrawFieldBox(int x, int y, int w, int h);
void ZUX_DrawWindow(int x1, int y1, int x2, int y2, int alpha, const char* titleFormat, ...)
    ZUX_PRINTF(6, 7);
void ZUX_DrawTexture(const TextureClass& tex, int x, int y, int w, int h, float angle,
                     bool masked, int alpha);
void ZUX_DrawIcon(const TextureClass& tex, int x, int y, float angle, bool masked, int alpha);
void ZUX_Tooltip(int x, int y, const char* format, ...) ZUX_PRINTF(3, 4);
// Draws and empties the tooltip queue (called by ZUX_Leave2D).
void ZUX_FlushTooltips();
