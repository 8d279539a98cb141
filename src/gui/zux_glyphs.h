// Glyph atlases: each toolkit font keeps its source bitmap font's glyphs in one
// GL texture and draws text as one batch of quads. AllegroGL's own printf saves
// and restores the whole GL attribute state on every call, which costs about
// half a millisecond per line under Mesa's software renderer.
#pragma once
#include <allegro.h>
#include <alleggl.h>

struct GlyphAtlas {
    FONT* font = nullptr;     // the AllegroGL font it draws for (and measures with)
    GLuint texture = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    int glyphHeight = 0;      // source pixel height
    float scale = 1.0f;       // GL font size / source size
    int left[256] = {};       // glyph column in the texture
    int width[256] = {};      // source pixel width, 0 when the font has no glyph
    float advance[256] = {};  // the GL font's own width of the character
};

// Builds the atlas of glFont from the bitmap font it was converted from.
void ZUX_AddGlyphAtlas(FONT* glFont, FONT* source);
// Deletes the atlas of a font about to be destroyed (no effect without one).
void ZUX_RemoveGlyphAtlas(FONT* glFont);
// Draws the text in the colour (as one batch with the quads around it);
// false when the font has no atlas.
bool ZUX_DrawGlyphs(FONT* glFont, int x, int y, int colour, const char* text);
