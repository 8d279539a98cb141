// Texture pictures: GL read-back of a material's texture, or the image file
// loaded with Allegro and read pixel by pixel.
#include "figure/figure_textures.h"
#include "platform/file_path.h"
#include <allegro.h>
#include <GL/gl.h>
#include <string>

TextureSource GlTextureSource() {
    return [](const ModelResource& model, int material, RgbaImage& out) {
        if (!model.model || material < 0 || material >= static_cast<int>(model.model->materials.size()))
            return false;
        const GLuint texture = model.model->materials[static_cast<size_t>(material)].textureHandle;
        if (texture == 0) return false;
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        const bool sized = width > 0 && height > 0;
        if (sized) {
            out.width = width;
            out.height = height;
            out.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            // Texture row 0 is the picture's top row: the loader uploads it top down.
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
        }
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        return sized;
    };
}

TextureSource FileTextureSource(std::function<std::string(const ModelResource&)> modelPath) {
    return [modelPath](const ModelResource& model, int material, RgbaImage& out) {
        if (!model.model || material < 0 || material >= static_cast<int>(model.model->materials.size()))
            return false;
        const std::string name = Ms3dFieldText(model.model->materials[static_cast<size_t>(material)].texture);
        const std::string path = Ms3dTexturePath(modelPath(model), name);
        return !path.empty() && LoadPicture(path, out);
    };
}

bool LoadPicture(const std::string& path, RgbaImage& out) {
    BITMAP* bmp = load_bitmap(ResolvePath(path).c_str(), nullptr);
    if (!bmp) return false;
    const int depth = bitmap_color_depth(bmp);
    out.width = bmp->w;
    out.height = bmp->h;
    out.pixels.resize(static_cast<size_t>(bmp->w) * bmp->h * 4);
    uint8_t* p = out.pixels.data();
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x, p += 4) {
            const int c = getpixel(bmp, x, y);
            p[0] = static_cast<uint8_t>(getr_depth(depth, c));
            p[1] = static_cast<uint8_t>(getg_depth(depth, c));
            p[2] = static_cast<uint8_t>(getb_depth(depth, c));
            p[3] = 255;
        }
    destroy_bitmap(bmp);
    return out.width > 0 && out.height > 0;
}
