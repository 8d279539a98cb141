// The toolkit's fonts: converted from the datafile's bitmap font, each with
// a glyph atlas for fast literal text.
#include "gui/zux_fonts.h"
#include "platform/file_path.h"
#include "gui/zux_context.h"
#include "gui/zux_glyphs.h"
#include <alleggl.h>

namespace {

void DestroyFont(FONT* font) {
    if (!font) return;
    ZUX_RemoveGlyphAtlas(font);
    allegro_gl_destroy_font(font);
}

}  // namespace

bool ZUX_LoadFonts(const char* datafile) {
    ZuxContext& ctx = ZUX_Context();
    DATAFILE* obj = load_datafile_object(ResolvePath(datafile).c_str(), "_font_standard");
    if (!obj) return false;
    FONT* font = static_cast<FONT*>(obj->dat);
    ctx.standardFont = allegro_gl_convert_allegro_font_ex(font, AGL_FONT_TYPE_TEXTURED, -1.0f,
                                                          GL_ALPHA8);
    // A negative scale is a divisor of the pixel size in AllegroGL, so the
    // font at 0.8 of its size takes -1 / 0.8.
    ctx.smallFont = allegro_gl_convert_allegro_font_ex(font, AGL_FONT_TYPE_TEXTURED,
                                                       -1.0f / 0.8f, GL_ALPHA8);
    ZUX_AddGlyphAtlas(ctx.standardFont, font);
    ZUX_AddGlyphAtlas(ctx.smallFont, font);
    unload_datafile_object(obj);  // destroys the Allegro font with its wrapper
    return ctx.standardFont != nullptr;
}

void ZUX_DestroyFonts() {
    ZuxContext& ctx = ZUX_Context();
    DestroyFont(ctx.standardFont);
    DestroyFont(ctx.smallFont);
    ctx.standardFont = nullptr;
    ctx.smallFont = nullptr;
}

FONT* ZUX_StandardFont() { return ZUX_Context().standardFont; }
FONT* ZUX_SmallFont() { return ZUX_Context().smallFont; }

void ZUX_SetStandardFont(FONT* font, FONT* source) {
    ZuxContext& ctx = ZUX_Context();
    if (ctx.standardFont != font) DestroyFont(ctx.standardFont);
    ctx.standardFont = font;
    ZUX_AddGlyphAtlas(font, source);
}
