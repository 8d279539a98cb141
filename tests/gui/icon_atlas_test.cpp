// The icon atlas: icons drawn at their own size from the shared atlas look
// exactly as from their own textures, and which icons the atlas takes.
#include <gtest/gtest.h>
#include "gui/frame_pixels.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_draw.h"
#include "gui/zux_quads.h"
#include "support/gl_env.h"
#include <string>
#include <vector>

namespace {

// The frame around a row of icons drawn at (10, 10) and on to the right, on a
// grey that masked pixels and half alpha let through.
RgbaImage DrawRow(const std::vector<TextureClass>& icons, bool masked, int alpha) {
    ZUX_BeginFrame();
    ZUX_ClearScreen(makecol(90, 120, 150));
    ZUX_ClearScreen(makecol(90, 120, 150));
    int x = 10;
    for (const TextureClass& icon : icons) {
        ZUX_DrawIcon(icon, x, 10, 0.0f, masked, alpha);
        x += icon.width + 3;
    }
    return ReadFramePixels(0, 0, x + 10, 60);
}

std::vector<TextureClass> WithoutAtlas(std::vector<TextureClass> icons) {
    for (TextureClass& icon : icons) icon.atlas = 0;
    return icons;
}

class IconAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    }
};

TEST_F(IconAtlasTest, TheDatafileIconsShareOneAtlas) {
    ASSERT_NE(ZUX_Context().iconAtlas, 0u);
    for (const char* name : {"character", "eyes", "hat", "seperator", "refresh", "exit", "up", "down"}) {
        EXPECT_EQ(ZUX_GetIcon(name).atlas, ZUX_Context().iconAtlas) << name;
        EXPECT_NE(ZUX_GetIcon(name).texture, ZUX_Context().iconAtlas) << name << " keeps its own texture";
    }
}

TEST_F(IconAtlasTest, IconsLookTheSameFromTheAtlas) {
    std::vector<TextureClass> icons;
    for (int i = 0; i < ZUX_IconCount(); ++i)
        if (ZUX_GetIconByIndex(i).atlas) icons.push_back(ZUX_GetIconByIndex(i));
    ASSERT_GE(icons.size(), 30u);
    // Eight to a row, so neighbours in the atlas also stand side by side here.
    for (size_t first = 0; first < icons.size(); first += 8) {
        const std::vector<TextureClass> row(icons.begin() + first,
                                            icons.begin() + std::min(icons.size(), first + 8));
        for (const bool masked : {true, false}) {
            for (const int alpha : {255, 128}) {
                SCOPED_TRACE("icons from " + std::to_string(first) + (masked ? ", masked" : "") +
                             ", alpha " + std::to_string(alpha));
                const RgbaImage fromAtlas = DrawRow(row, masked, alpha);
                const RgbaImage own = DrawRow(WithoutAtlas(row), masked, alpha);
                ASSERT_EQ(fromAtlas.pixels.size(), own.pixels.size());
                size_t differ = 0;
                for (size_t k = 0; k < own.pixels.size(); ++k) differ += fromAtlas.pixels[k] != own.pixels[k];
                EXPECT_EQ(differ, 0u);
            }
        }
    }
}

TEST_F(IconAtlasTest, AnAtlasTakesIconsOfEvenSidesAndOneDepthOnly) {
    const size_t first = ZUX_Context().icons.size();
    const GLuint datafileAtlas = ZUX_Context().iconAtlas;
    struct Picture {
        int depth, w, h;
        bool taken;
    } pictures[] = {{32, 16, 16, true}, {32, 15, 16, false}, {32, 16, 9, false}, {16, 16, 16, false}, {32, 40, 8, true}};
    std::vector<BITMAP*> bitmaps;
    for (const Picture& p : pictures) {
        BITMAP* b = create_bitmap_ex(p.depth, p.w, p.h);
        clear_to_color(b, makecol_depth(p.depth, 200, 40, 40));
        putpixel(b, 0, 0, makecol_depth(p.depth, 255, 0, 255));  // the mask colour: see-through
        ZUX_AddIcon(b, "test icon");
        bitmaps.push_back(b);
    }
    bitmaps.push_back(nullptr);  // no picture: nothing to take
    ZUX_MakeIconAtlas(first, bitmaps);
    const GLuint atlas = ZUX_Context().iconAtlas;
    EXPECT_NE(atlas, datafileAtlas);
    std::vector<TextureClass> taken;
    for (size_t k = 0; k < sizeof pictures / sizeof pictures[0]; ++k) {
        const TextureClass icon = ZUX_GetIconByIndex(static_cast<int>(first + k));
        EXPECT_EQ(icon.atlas, pictures[k].taken ? atlas : 0u) << "picture " << k;
        if (icon.atlas) taken.push_back(icon);
    }
    const RgbaImage fromAtlas = DrawRow(taken, true, 255);
    const RgbaImage own = DrawRow(WithoutAtlas(taken), true, 255);
    EXPECT_EQ(fromAtlas.pixels, own.pixels);
    for (BITMAP* b : bitmaps)
        if (b) destroy_bitmap(b);
    // Leave the registry as the datafile made it for the tests after this one.
    for (size_t k = first; k < ZUX_Context().icons.size(); ++k) glDeleteTextures(1, &ZUX_Context().icons[k].texture.texture);
    ZUX_Context().icons.resize(first);
    ZUX_FlushQuads();
    glDeleteTextures(1, &atlas);
    ZUX_Context().iconAtlas = datafileAtlas;
}

}  // namespace
