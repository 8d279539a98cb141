// TextureClass: loading from files, kept bitmaps, the placeholder and release.
#include <gtest/gtest.h>
#include "gui/zux_core.h"
#include "gui/zux_draw.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include "support/image_files.h"
#include <string>

namespace {

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        // Every test gets a folder of its own, so files with the same name cannot meet.
        dir = MakeTempDir();
    }
    // A w x h bitmap file, green with a magenta top row.
    std::string WriteBitmap(const char* name, int w, int h) {
        // Magenta is Allegro's mask colour in true-colour modes, so the top row should turn
        // transparent in a texture. The bitmap is destroyed once saved, and the caller gets only
        // the path.
        BITMAP* bmp = create_bitmap(w, h);
        clear_to_color(bmp, makecol(0, 255, 0));
        hline(bmp, 0, 0, w - 1, makecol(255, 0, 255));
        const std::string path = dir + "/" + name;
        EXPECT_EQ(save_bitmap(path.c_str(), bmp, nullptr), 0);
        destroy_bitmap(bmp);
        return path;
    }
    std::string dir;
};

TEST_F(TextureTest, MissingFileReportsAndKeepsTheTexture) {
    TextureClass tex;
    const std::string path = dir + "/missing.tga";
    EXPECT_FALSE(tex.Load(path.c_str()));
    EXPECT_FALSE(tex.loaded);
    EXPECT_EQ(tex.error, "Unable to load bitmap from " + path);

    TextureClass kept;
    // The second argument asks to keep the bitmap. A failed load must leave none behind and claim
    // no ownership, or Release would have something to destroy.
    EXPECT_FALSE(kept.Load(path.c_str(), true));
    EXPECT_EQ(kept.keptBitmap, nullptr);
    EXPECT_FALSE(kept.ownsKeptBitmap);
    EXPECT_EQ(kept.error, "Unable to load bitmap from " + path);
    EXPECT_FALSE(kept.Load(nullptr));
}

TEST_F(TextureTest, AbsurdHeaderSizesCannotLoad) {
    // Allegro's loader would multiply these sizes in int and write far past its buffer.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"wide.tga", TgaBytesOfDepth(65535, 16385, 32)},
        {"square.tga", TgaBytesOfDepth(32768, 32768, 32)},
        {"empty.tga", TgaBytes(0, 0, false)},
        {"tall.bmp", BmpBytes(1, 9000)},
    };
    // At four bytes a pixel, 65535 x 16385 comes to 4295163900, which wraps in 32 bits to only
    // 196604, and 32768 x 32768 wraps to 0. A buffer of that size would look easy to allocate, so
    // the sizes have to be refused before the product is used.
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        // Both ways of loading are tried, as each must fail with the same message and no bitmap.
        for (bool keep : {false, true}) {
            TextureClass tex;
            EXPECT_FALSE(tex.Load(path.c_str(), keep)) << c.name;
            EXPECT_FALSE(tex.loaded) << c.name;
            EXPECT_EQ(tex.keptBitmap, nullptr) << c.name;
            EXPECT_EQ(tex.error, "Unable to load bitmap from " + path) << c.name;
        }
    }
    // A sane file written the same way loads.
    const std::string good = dir + "/good.tga";
    // This shows that the refusals above come from the sizes and not from how the test writes its
    // files.
    ASSERT_TRUE(WriteBytes(good, TgaBytes(3, 2)));
    TextureClass tex;
    ASSERT_TRUE(tex.Load(good.c_str()));
    EXPECT_EQ(tex.width, 3);
    EXPECT_EQ(tex.height, 2);
    tex.Release();
}

TEST_F(TextureTest, CraftedFilesAreRefusedAndNameTheFile) {
    // Allegro's own readers wrote past these small pictures, or took seconds
    // and hundreds of megabytes over the huge cut-short ones.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"overrun.tga", image_files::OverrunningTga()},
        {"overrun4.bmp", image_files::OverrunningBmp(true)},
        {"overrun8.bmp", image_files::OverrunningBmp(false)},
        {"broken.jpg", image_files::BrokenJpeg(false)},
        {"scrambled.jpg", image_files::BrokenJpeg(true)},
        {"huge.jpg", JpegHeader(65535, 65535)},
        {"empty.jpg", JpegHeader(0, 0)},
        {"cut.tga", image_files::CutShortHuge("tga")},
        {"cut.bmp", image_files::CutShortHuge("bmp")},
        {"cut.pcx", image_files::CutShortHuge("pcx")},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        // A fresh texture for each file keeps an earlier error from passing for this one's.
        TextureClass tex;
        EXPECT_FALSE(tex.Load(path.c_str(), true)) << c.name;
        EXPECT_FALSE(tex.loaded) << c.name;
        EXPECT_EQ(tex.keptBitmap, nullptr) << c.name;
        EXPECT_EQ(tex.error, "Unable to load bitmap from " + path) << c.name;
    }
}

TEST_F(TextureTest, EveryKindOfPictureLoads) {
    for (const char* name : {"a.tga", "a.bmp", "a.pcx", "a.lbm", "a.png", "a.jpg"}) {
        const std::string path = dir + "/" + name;
        // The writer gets only a path and a picture, so the extension picks the format.
        ASSERT_TRUE(image_files::WritePictureFile(path, image_files::Plain(6, 3, {0, 255, 0, 255}))) << name;
        TextureClass tex;
        ASSERT_TRUE(tex.Load(path.c_str(), true)) << name;
        EXPECT_EQ(tex.width, 6) << name;
        EXPECT_EQ(tex.height, 3) << name;
        // The far corner of the 6 x 3 picture is checked, so a picture cut short would show. The
        // slack of 5 is for JPEG, which does not keep colours exactly.
        EXPECT_GE(getg(getpixel(tex.keptBitmap, 5, 2)), 250) << name;
        EXPECT_LE(getr(getpixel(tex.keptBitmap, 5, 2)), 5) << name;
        tex.Release();
    }
}

TEST_F(TextureTest, LoadRecordsSizesAndClearsTheError) {
    const std::string path = WriteBitmap("odd.bmp", 7, 5);
    TextureClass tex;
    // An old message must not survive a load that succeeds, since callers may read it as a
    // failure.
    tex.error = "old";
    ASSERT_TRUE(tex.Load(path.c_str()));
    EXPECT_TRUE(tex.loaded);
    EXPECT_TRUE(glIsTexture(tex.texture));
    EXPECT_EQ(tex.width, 7);
    EXPECT_EQ(tex.height, 5);
    // Halves are rounded down: 7 gives 3 and 5 gives 2.
    EXPECT_EQ(tex.halfWidth, 3);
    EXPECT_EQ(tex.halfHeight, 2);
    EXPECT_EQ(tex.keptBitmap, nullptr);
    EXPECT_TRUE(tex.error.empty());
    // The name is saved first so that the check after Release asks about the texture that was
    // really loaded, whatever the field holds by then.
    const GLuint name = tex.texture;
    tex.Release();
    EXPECT_FALSE(tex.loaded);
    EXPECT_FALSE(glIsTexture(name));
    tex.Release();  // harmless
}

TEST_F(TextureTest, KeptBitmapIsOwnedAndDestroyedByRelease) {
    const std::string path = WriteBitmap("kept.bmp", 16, 8);
    TextureClass tex;
    ASSERT_TRUE(tex.Load(path.c_str(), true));
    ASSERT_NE(tex.keptBitmap, nullptr);
    EXPECT_TRUE(tex.ownsKeptBitmap);
    EXPECT_EQ(tex.keptBitmap->w, 16);
    // Row 3 lies below the magenta line, so it is pure green.
    EXPECT_EQ(getg(getpixel(tex.keptBitmap, 3, 3)), 255);
    // A copy shares the texture; only Release on the owner frees anything.
    TextureClass copy = tex;
    EXPECT_EQ(copy.texture, tex.texture);
    // From here on the copy still holds the old texture name, so it must not be drawn.
    tex.Release();
    EXPECT_EQ(tex.keptBitmap, nullptr);
    EXPECT_FALSE(tex.ownsKeptBitmap);
    tex.Release();  // a second release must not destroy the bitmap again
}

TEST_F(TextureTest, LoadedImageIsUprightWithMaskTransparent) {
    const std::string path = WriteBitmap("mask.bmp", 16, 16);
    TextureClass tex;
    ASSERT_TRUE(tex.Load(path.c_str()));
    ScopedFakeInput input;
    // A black background lets a masked pixel be told from both green and magenta.
    glClearColor(0, 0, 0, 1);
    ZUX_BeginFrame();
    ZUX_DrawIcon(tex, 40, 40, 0, true, 255);
    EXPECT_EQ(ReadPixel(45, 40), (Pixel{0, 0, 0}));  // the magenta top row is masked out
    EXPECT_EQ(ReadPixel(45, 41), (Pixel{0, 255, 0}));
    // The icon covers rows 40 to 55. Upside down, the masked row would land on 55, so green here
    // proves it upright.
    EXPECT_EQ(ReadPixel(45, 55), (Pixel{0, 255, 0}));
    // The pointer is drawn at the frame's end, so it is moved off the screen first.
    input->Move(-100, -100);
    ZUX_EndFrame();
    tex.Release();
}

TEST_F(TextureTest, NullBitmapGivesTheRedDiagonalPlaceholder) {
    TextureClass tex;
    // A null bitmap is no error: the texture counts as loaded and has to be released like any
    // other.
    tex.CreateFromBitmap(nullptr);
    EXPECT_TRUE(tex.loaded);
    EXPECT_EQ(tex.width, 32);
    EXPECT_EQ(tex.height, 32);
    EXPECT_EQ(tex.halfWidth, 16);
    ScopedFakeInput input;
    glClearColor(0, 0, 0, 1);
    ZUX_BeginFrame();
    ZUX_DrawIcon(tex, 60, 60, 0, false, 255);
    const Pixel red{230, 0, 0}, white{255, 255, 255};
    // The red line runs from the top left to the bottom right corner, so a mirrored image would
    // fail at 0 and 31. The two white points lie on either side of it.
    for (int i : {0, 10, 31}) EXPECT_EQ(ReadPixel(60 + i, 60 + i), red) << i;
    EXPECT_EQ(ReadPixel(60 + 20, 60 + 5), white);
    EXPECT_EQ(ReadPixel(60 + 5, 60 + 20), white);
    input->Move(-100, -100);
    ZUX_EndFrame();
    tex.Release();
}

TEST_F(TextureTest, HalfAlphaTextureBlendsAndSwitchesOffWhatItSwitchedOn) {
    TextureClass tex;
    tex.CreateFromBitmap(nullptr);
    ScopedFakeInput input;
    glClearColor(0, 0, 0, 1);
    ZUX_BeginFrame();
    ZUX_DrawTexture(tex, 100, 100, 64, 64, 0, false, 128);
    // The 32 pixel placeholder is drawn at 64, so (40, 10) shows its pixel (20, 5), which is
    // white. At alpha 128 over black that gives 255 * 128 / 255 = 128, with 2 allowed for
    // rounding.
    const Pixel p = ReadPixel(100 + 40, 100 + 10);  // white part, stretched
    EXPECT_NEAR(p.r, 128, 2);
    // Blending or texturing left on would change how later shapes in the frame are drawn.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    input->Move(-100, -100);
    ZUX_EndFrame();
    tex.Release();
}

}  // namespace
