// Mipmaps of power-of-two pictures are built on the CPU (GLU's builder)
// rather than by GL_GENERATE_MIPMAP: every level of every picture the program
// mipmaps has the size GL's own generation gives it, the picture itself is
// unchanged and the smaller levels are within a few steps of a channel (the
// two round differently, level after level); other sizes are GL's own.
#include <gtest/gtest.h>
#include "gui/zux_draw.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <alleggl.h>
#include <GL/gl.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Level {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

std::vector<Level> Levels(GLuint texture) {
    std::vector<Level> out;
    glBindTexture(GL_TEXTURE_2D, texture);
    for (int level = 0;; ++level) {
        Level l;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &l.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &l.height);
        if (l.width <= 0 || l.height <= 0) break;
        l.rgba.resize(static_cast<size_t>(l.width * l.height * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, l.rgba.data());
        out.push_back(l);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return out;
}

TEST(MipmapsTest, BuiltOnTheCpuAsGlWouldBuildThem) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(allegro_gl_extensions_GL.SGIS_generate_mipmap) << "this driver generates mipmaps itself";
    const std::string data = std::string(GIMBLY_DIST_DIR) + "/data/";
    std::vector<BITMAP*> pictures;
    for (const char* name : {"menuback.tga", "ears/chrome.tga", "feet/checks.tga", "hats/knit.tga", "noses/stripes.tga"})
        pictures.push_back(load_bitmap((data + name).c_str(), nullptr));
    DATAFILE* icons = load_datafile((std::string(GIMBLY_DIST_DIR) + "/ZUX.dat").c_str());
    ASSERT_NE(icons, nullptr);
    for (DATAFILE* obj = icons; obj->type != DAT_END; ++obj)
        if (obj->type == DAT_BITMAP) pictures.push_back(static_cast<BITMAP*>(obj->dat));
    int compared = 0;
    bool anyDiffers = false;
    for (BITMAP* bmp : pictures) {
        ASSERT_NE(bmp, nullptr);
        SCOPED_TRACE(testing::Message() << bmp->w << "x" << bmp->h);
        // GL's own: a texture made straight through AllegroGL.
        TextureClass cpu;
        cpu.CreateFromBitmap(bmp, true);
        TextureClass gl;
        gl.texture = allegro_gl_make_texture_ex(
            AGL_TEXTURE_MIPMAP | AGL_TEXTURE_MASKED | AGL_TEXTURE_FLIP | AGL_TEXTURE_RESCALE, bmp, -1);
        gl.loaded = gl.texture != 0;
        const std::vector<Level> a = Levels(gl.texture), b = Levels(cpu.texture);
        ASSERT_EQ(a.size(), b.size());
        for (size_t l = 0; l < a.size(); ++l) {
            ASSERT_EQ(a[l].width, b[l].width) << "level " << l;
            ASSERT_EQ(a[l].height, b[l].height) << "level " << l;
            int worst = 0;
            for (size_t i = 0; i < a[l].rgba.size(); ++i)
                worst = std::max(worst, std::abs(int(a[l].rgba[i]) - int(b[l].rgba[i])));
            EXPECT_LE(worst, l == 0 ? 0 : 3) << "level " << l;
            anyDiffers = anyDiffers || worst > 0;
            ++compared;
        }
        gl.Release();
        cpu.Release();
    }
    for (size_t i = 0; i < 5; ++i) destroy_bitmap(pictures[i]);
    unload_datafile(icons);
    EXPECT_GT(compared, 30);
    EXPECT_TRUE(anyDiffers) << "the power-of-two pictures' levels were built another way";
}

}  // namespace
