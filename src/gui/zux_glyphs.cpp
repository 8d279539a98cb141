// Glyph atlases for fast literal text drawing.
#include "gui/zux_glyphs.h"
#include "gui/zux_quads.h"
#include "gui/zux_context.h"
#include <string>
#include <vector>

namespace {

constexpr int kFirst = 32;
constexpr int kLast = 255;

GlyphAtlas* Find(FONT* glFont) {
    for (GlyphAtlas& a : ZUX_Context().glyphAtlases)
        if (a.font == glFont) return &a;
    return nullptr;
}

}  // namespace

void ZUX_AddGlyphAtlas(FONT* glFont, FONT* source) {
    if (!glFont || !source) return;
    ZUX_RemoveGlyphAtlas(glFont);
    GlyphAtlas atlas;
    atlas.font = glFont;
    atlas.glyphHeight = text_height(source);
    int x = 0;
    for (int c = kFirst; c <= kLast; ++c) {
        const char s[2] = {static_cast<char>(c), 0};
        atlas.left[c] = x;
        atlas.width[c] = text_length(source, s);
        atlas.advance[c] = static_cast<float>(text_length(glFont, s));
        x += atlas.width[c] + 1;  // a clear column keeps neighbours out of each other
    }
    if (x <= 0 || atlas.glyphHeight <= 0) return;
    // The GL font's widths are the source widths times its scale (its height
    // has a pixel of spacing added, so it cannot tell the scale).
    std::string all;
    for (int c = kFirst; c < 127; ++c) all += static_cast<char>(c);
    const int sourceWidth = text_length(source, all.c_str());
    if (sourceWidth > 0)
        atlas.scale = static_cast<float>(text_length(glFont, all.c_str())) / sourceWidth;
    BITMAP* sheet = create_bitmap_ex(8, x, atlas.glyphHeight);
    if (!sheet) return;
    clear_to_color(sheet, 0);
    for (int c = kFirst; c <= kLast; ++c) {
        if (atlas.width[c] == 0) continue;
        const char s[2] = {static_cast<char>(c), 0};
        textout_ex(sheet, source, s, atlas.left[c], 0, 255, -1);
    }
    atlas.textureWidth = x;
    atlas.textureHeight = atlas.glyphHeight;
    std::vector<unsigned char> alpha(static_cast<size_t>(x) * atlas.glyphHeight);
    for (int row = 0; row < atlas.glyphHeight; ++row)
        for (int col = 0; col < x; ++col)
            alpha[static_cast<size_t>(row) * x + col] = getpixel(sheet, col, row) ? 255 : 0;
    destroy_bitmap(sheet);

    GLint previous = 0;
    ZUX_FlushQuads();  // making the atlas binds a texture of its own
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &atlas.texture);
    glBindTexture(GL_TEXTURE_2D, atlas.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, x, atlas.glyphHeight, 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, alpha.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    ZUX_Context().glyphAtlases.push_back(atlas);
}

void ZUX_RemoveGlyphAtlas(FONT* glFont) {
    auto& atlases = ZUX_Context().glyphAtlases;
    for (auto it = atlases.begin(); it != atlases.end(); ++it) {
        if (it->font != glFont) continue;
        ZUX_FlushQuads();  // it may still hold the atlas's glyphs
        glDeleteTextures(1, &it->texture);
        atlases.erase(it);
        return;
    }
}

bool ZUX_DrawGlyphs(FONT* glFont, int x, int y, int colour, const char* text) {
    const GlyphAtlas* atlas = Find(glFont);
    if (!atlas) return false;
    // Glyphs advance by the GL font's own widths (measured once, when the
    // atlas was made), so drawn text is exactly as wide as text_length says.
    const float scale = atlas->scale;
    const float height = static_cast<float>(atlas->glyphHeight) * scale;
    QuadState state;
    state.texture = atlas->texture;
    state.blend = true;
    state.alphaAbove = 0.0f;
    state.filter = scale == 1.0f ? GL_NEAREST : GL_LINEAR;
    const float tw = static_cast<float>(atlas->textureWidth);
    float pen = static_cast<float>(x);
    const float top = static_cast<float>(y);
    const float bottom = top + height;
    auto corner = [colour](float px, float py, float u, float v) {
        return ZUX_QuadCorner(px, py, colour, 255, u, v);
    };
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const int c = *p;
        if (c < kFirst) {  // no glyph, and measured from the GL font as text_length would
            const char s[2] = {static_cast<char>(c), 0};
            pen += static_cast<float>(text_length(glFont, s));
            continue;
        }
        if (atlas->width[c] > 0) {
            const float u0 = static_cast<float>(atlas->left[c]) / tw;
            const float u1 = static_cast<float>(atlas->left[c] + atlas->width[c]) / tw;
            const float right = pen + static_cast<float>(atlas->width[c]) * scale;
            ZUX_AddQuad(state, {corner(pen, top, u0, 0.0f), corner(pen, bottom, u0, 1.0f),
                                corner(right, bottom, u1, 1.0f), corner(right, top, u1, 0.0f)});
        }
        pen += atlas->advance[c];
    }
    return true;
}
