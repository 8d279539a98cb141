// Texture pictures: GL read-back of a material's texture, or the image file
// decoded by the program's checked loader, as the program's textures are.
#include "figure/figure_textures.h"
#include "platform/image_file.h"
#include <GL/gl.h>
#include <string>
#include <utility>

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
    DecodedPicture picture;
    std::string reason;  // a texture that does not load is left out of the export, as it is undrawn
    if (!LoadImageFile(path, picture, reason)) return false;
    out = std::move(picture.image);
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return true;
}
