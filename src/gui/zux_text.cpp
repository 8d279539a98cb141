// Text output in the toolkit fonts, text measuring and the substring helper.
#include "gui/zux_text.h"
#include "gui/zux_fonts.h"
#include "gui/zux_glyphs.h"
#include "gui/zux_quads.h"
#include <alleggl.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>

void ZUX_DrawText(FONT* font, int x, int y, int colour, const char* text) {
    if (!font || !text) return;
    if (ZUX_DrawGlyphs(font, x, y, colour, text)) return;
    ZUX_FlushQuads();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_TEXTURE_2D);
    glColor4ub(getr(colour), getg(colour), getb(colour), 255);
    // allegro_gl_printf hands its formatted result on as a format a second
    // time, so a '%' in the text would be interpreted there: the _ex form
    // formats once and takes the colour from GL.
    allegro_gl_printf_ex(font, static_cast<float>(x), static_cast<float>(y), 0.0f, "%s", text);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void ZUX_Printf(FONT* font, int x, int y, int colour, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ZUX_DrawText(font, x, y, colour, text);
}

void ZUX_Print(int x, int y, int colour, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ZUX_DrawText(ZUX_StandardFont(), x, y, colour, text);
}

int ZUX_TextWidth(FONT* font, const char* text) {
    return font && text ? text_length(font, text) : 0;
}

int ZUX_TextHeight() {
    FONT* font = ZUX_StandardFont();
    return font ? text_height(font) : 0;
}

int ZUX_CharsWidth(FONT* font, int n) { return n * ZUX_TextWidth(font, "W"); }

const char* ZUX_SubString(const char* text, int from, int to) {
    static char buffer[512];
    if (!text || from < 0 || to - from >= 512) return nullptr;
    // Never read past the end of the text, whatever the indexes say.
    const size_t length = strnlen(text, static_cast<size_t>(from) + 512);
    size_t count = 0;
    if (to >= from && static_cast<size_t>(from) < length) {
        count = static_cast<size_t>(to - from + 1);
        if (from + count > length) count = length - from;
        memcpy(buffer, text + from, count);
    }
    buffer[count] = '\0';
    return buffer;
}
