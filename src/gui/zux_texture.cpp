// TextureClass: bitmaps uploaded as GL textures, with the missing-bitmap placeholder.
#include "gui/cpu_mipmaps.h"
#include "platform/image_bitmap.h"
#include "gui/zux_colours.h"
#include "gui/zux_draw.h"
#include "gui/zux_quads.h"

namespace {

GLuint Upload(BITMAP* bmp, bool mipmaps) {
    ZUX_FlushQuads();  // uploading binds textures of its own
    const CpuMipmaps cpuMipmaps(bmp);
    // Flipped so that texture row 0 is the bitmap's bottom row: the quad of
    // ZUX_DrawTexture then shows it upright. Mask pixels get alpha 0.
    GLuint name = cpuMipmaps.Finish(allegro_gl_make_texture_ex(
        (mipmaps ? AGL_TEXTURE_MIPMAP : 0) | AGL_TEXTURE_MASKED | AGL_TEXTURE_FLIP | AGL_TEXTURE_RESCALE, bmp, -1));
    glBindTexture(GL_TEXTURE_2D, name);
    // Icons are pixel art drawn at their own size: keep texels sharp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

}  // namespace

void TextureClass::CreateFromBitmap(BITMAP* bmp, bool mipmaps) {
    if (!bmp) {
        BITMAP* placeholder = create_bitmap(32, 32);
        clear_to_color(placeholder, ColourWhite);
        line(placeholder, 0, 0, 31, 31, ColourRed);
        CreateFromBitmap(placeholder);
        destroy_bitmap(placeholder);
        return;
    }
    texture = Upload(bmp, mipmaps);
    mipmapped = mipmaps;
    width = bmp->w;
    height = bmp->h;
    halfWidth = width / 2;
    halfHeight = height / 2;
    loaded = true;
}

bool TextureClass::Load(const char* fileName) { return Load(fileName, false); }

bool TextureClass::Load(const char* fileName, bool keepBitmap, bool mipmaps) {
    const char* name = fileName ? fileName : "";
    std::string reason;  // the message callers show names the file alone
    BITMAP* bmp = LoadImageBitmap(name, reason);
    if (keepBitmap) {
        // A kept bitmap this object owned is replaced, not leaked.
        if (ownsKeptBitmap && keptBitmap) destroy_bitmap(keptBitmap);
        keptBitmap = bmp;
        ownsKeptBitmap = bmp != nullptr;
    }
    if (!bmp) {
        error = std::string("Unable to load bitmap from ") + name;
        return false;
    }
    CreateFromBitmap(bmp, mipmaps);
    if (!keepBitmap) destroy_bitmap(bmp);
    error.clear();
    return true;
}

void TextureClass::Release() {
    if (loaded) {
        ZUX_FlushQuads();  // it may still hold quads of this texture
        glDeleteTextures(1, &texture);
    }
    if (ownsKeptBitmap) {
        destroy_bitmap(keptBitmap);
        keptBitmap = nullptr;
        ownsKeptBitmap = false;
    }
    loaded = false;
    mipmapped = false;
}
