// Mipmaps are built on the CPU (GLU's builder for power-of-two pictures, GL's
// own linear halving for other sizes) rather than by GL_GENERATE_MIPMAP,
// which makes the software renderer compile shaders: every level of every
// picture the program mipmaps has the size GL's own generation gives it, the
// picture itself is unchanged and the smaller levels are within a few steps
// of a channel (they round differently, level after level).
#include <gtest/gtest.h>
#include "gui/cpu_mipmaps.h"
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
    for (const char* name : {"menuback.tga", "ears/chrome.tga", "feet/checks.tga", "hats/knit.tga", "noses/stripes.tga",
                             "none.tga"})
        pictures.push_back(load_bitmap((data + name).c_str(), nullptr));
    // Odd sides halve unevenly: a picture of stripes one texel wide shows
    // where each smaller texel samples.
    for (const int size : {17, 24, 5, 3}) {
        BITMAP* stripes = create_bitmap(size, 24 + 5 - size);
        for (int x = 0; x < stripes->w; ++x)
            for (int y = 0; y < stripes->h; ++y)
                putpixel(stripes, x, y, (x + y) % 3 ? makecol(250, 40 * (x % 5), 10) : makecol(0, 200, 255));
        pictures.push_back(stripes);
    }
    const size_t ownPictures = pictures.size();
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
        GLint generated = -1;
        glBindTexture(GL_TEXTURE_2D, cpu.texture);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, &generated);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(generated, GL_FALSE) << "GL generated the levels";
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
    for (size_t i = 0; i < ownPictures; ++i) destroy_bitmap(pictures[i]);
    unload_datafile(icons);
    EXPECT_GT(compared, 30);
    EXPECT_TRUE(anyDiffers) << "the pictures' levels were built another way";
}

// The smaller level of a side of 2n texels blends each pair; of an odd side,
// each texel samples the larger side at its own centre: 3 to 1 takes the
// middle one, 5 to 2 samples three quarters of the way from the first texel to
// the second and a quarter of the way from the fourth to the fifth.
TEST(MipmapsTest, OddSidesHalveAsGlSamplesThem) {
    auto row = [](std::vector<int> values) {
        std::vector<unsigned char> rgba;
        for (int v : values) rgba.insert(rgba.end(), {static_cast<unsigned char>(v), 0, 0, 255});
        return rgba;
    };
    const struct {
        std::vector<int> from, to;
    } cases[] = {
        {{10, 30}, {20}},
        {{10, 20, 200, 100}, {15, 150}},
        {{0, 90, 255}, {90}},
        {{0, 100, 0, 200, 0}, {75, 150}},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> from = row(c.from);
        std::vector<unsigned char> to(c.to.size() * 4);
        HalveLevelAsGl(from.data(), static_cast<int>(c.from.size()), 1, to.data());
        for (size_t k = 0; k < c.to.size(); ++k) {
            EXPECT_EQ(to[k * 4], c.to[k]) << c.from.size() << " to " << c.to.size() << ", texel " << k;
            EXPECT_EQ(to[k * 4 + 3], 255);
        }
    }
    // A column halves the same way, and a side of 1 stays 1.
    const std::vector<unsigned char> column = row({0, 90, 255});
    unsigned char one[4] = {};
    HalveLevelAsGl(column.data(), 1, 3, one);
    EXPECT_EQ(one[0], 90);
}

}  // namespace
