// Decoded pictures as Allegro bitmaps: the same pixel values Allegro's own
// loaders gave for the files they read well (alpha byte and mask colour
// included), files found without regard to case, and the file reader's limits.
#include <gtest/gtest.h>
#include "platform/image_bitmap.h"
#include "support/gl_env.h"
#include "support/image_files.h"
#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace image_files;

class ImageBitmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool started = [] {
            if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
            set_color_depth(32);
            return true;
        }();
        ASSERT_TRUE(started);
        dir = MakeTempDir();
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    std::string dir;
};

uint32_t At(BITMAP* bmp, int x, int y) { return reinterpret_cast<uint32_t*>(bmp->line[y])[x]; }

TEST_F(ImageBitmapTest, BitmapsHoldWhatAllegrosOwnLoadersGave) {
    const Picture pattern = Pattern(7, 5), alpha = Pattern(6, 5, true);
    Picture magenta = Pattern(5, 4);
    magenta.colours[3] = {255, 0, 255, 255};  // the mask colour must stay the mask colour
    const Indexed many = IndexedPattern(11, 6, 200), sixteen = IndexedPattern(9, 4, 16), even = IndexedPattern(16, 6, 200);
    // Allegro's reader cannot take TGA packets that go on into the next row.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        BITMAP* (*allegro)(AL_CONST char*, RGB*);
        // Allegro read palettes at 6 bits a channel (the decoders keep all 8:
        // up to 4 apart), and 5-5-5 BMPs through 5-6-5 (green up to 2 apart).
        int tolerance;
    } cases[] = {
        {"plain.tga", TgaFile(magenta), load_tga, 0},
        {"runs.tga", TgaFile(pattern, TgaLayout(24, true, false, false, "", true)), load_tga, 0},
        {"alpha.tga", TgaFile(alpha, TgaLayout(32)), load_tga, 0},
        {"alpha-runs.tga", TgaFile(alpha, TgaLayout(32, true, false, false, "", true)), load_tga, 0},
        {"sixteen.tga", TgaFile(pattern, TgaLayout(16)), load_tga, 0},
        {"mapped.tga", TgaIndexedFile(many, false), load_tga, 4},
        {"mapped-runs.tga", TgaIndexedFile(many, false, TgaLayout(8, true, false, false, "", true)), load_tga, 4},
        {"plain.bmp", BmpFile(magenta), load_bmp, 0},
        {"thirty-two.bmp", BmpFile(pattern, BmpLayout(32)), load_bmp, 0},
        {"masks.bmp", BmpFile(pattern, BmpLayout(32, 3)), load_bmp, 0},
        {"sixteen.bmp", BmpFile(pattern, BmpLayout(16)), load_bmp, 2},
        {"five-six-five.bmp", BmpFile(pattern, BmpLayout(16, 3)), load_bmp, 0},
        {"one.bmp", BmpIndexedFile(IndexedPattern(13, 3, 2), BmpLayout(1)), load_bmp, 4},
        {"four.bmp", BmpIndexedFile(sixteen, BmpLayout(4)), load_bmp, 4},
        {"eight.bmp", BmpIndexedFile(many, BmpLayout(8)), load_bmp, 4},
        {"os2.bmp", BmpIndexedFile(many, BmpLayout(8, 0, false, 12)), load_bmp, 4},
        {"rle8.bmp", BmpIndexedFile(many, BmpLayout(8, 1)), load_bmp, 4},
        {"rle4.bmp", BmpIndexedFile(sixteen, BmpLayout(4, 2)), load_bmp, 4},
        {"eight.pcx", PcxIndexedFile(many), load_pcx, 4},
        {"colour.pcx", PcxFile(magenta), load_pcx, 0},
        // Allegro's PBM reader copies each row with its pad byte, past the end of the last
        // row when the width is odd: the LBM cases are 16 wide.
        {"planar.lbm", LbmIndexedFile(even, LbmLayout(false, 8, true)), load_lbm, 4},
        {"planar-plain.lbm", LbmIndexedFile(IndexedPattern(16, 4, 16), LbmLayout(false, 4, false)), load_lbm, 4},
        {"chunky.lbm", LbmIndexedFile(even, LbmLayout(true, 8, true)), load_lbm, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.bytes);
        BITMAP* theirs = c.allegro(path.c_str(), nullptr);
        ASSERT_NE(theirs, nullptr);
        std::string reason;
        BITMAP* ours = LoadImageBitmap(path, reason);
        ASSERT_NE(ours, nullptr) << reason;
        ASSERT_EQ(bitmap_color_depth(ours), 32);
        ASSERT_EQ(ours->w, theirs->w);
        ASSERT_EQ(ours->h, theirs->h);
        BITMAP* converted = create_bitmap(theirs->w, theirs->h);  // theirs at the screen's depth, as load_bitmap gave it
        blit(theirs, converted, 0, 0, 0, 0, theirs->w, theirs->h);
        const int tolerance = c.tolerance;
        int wrong = 0;
        for (int y = 0; y < ours->h; ++y)
            for (int x = 0; x < ours->w; ++x) {
                const int a = static_cast<int>(At(ours, x, y)), b = static_cast<int>(At(converted, x, y));
                const bool same = geta32(a) == geta32(b) && abs(getr32(a) - getr32(b)) <= tolerance &&
                                  abs(getg32(a) - getg32(b)) <= tolerance && abs(getb32(a) - getb32(b)) <= tolerance;
                if (!same && ++wrong <= 3)
                    ADD_FAILURE() << x << "," << y << ": " << std::hex << a << " not " << b;
            }
        destroy_bitmap(converted);
        destroy_bitmap(theirs);
        destroy_bitmap(ours);
    }
}

TEST_F(ImageBitmapTest, AlphaIsKeptOnlyWhereTheFileHasIt) {
    DecodedPicture picture;
    picture.image.width = 2;
    picture.image.height = 1;
    picture.image.pixels = {255, 0, 255, 255, 10, 20, 30, 128};
    BITMAP* opaque = MakeImageBitmap(picture);
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(static_cast<int>(At(opaque, 0, 0)), bitmap_mask_color(opaque));
    EXPECT_EQ(At(opaque, 1, 0), static_cast<uint32_t>(makecol32(10, 20, 30)));
    destroy_bitmap(opaque);
    picture.hasAlpha = true;
    BITMAP* withAlpha = MakeImageBitmap(picture);
    EXPECT_EQ(At(withAlpha, 1, 0), static_cast<uint32_t>(makeacol32(10, 20, 30, 128)));
    destroy_bitmap(withAlpha);
    picture.image.pixels.pop_back();
    EXPECT_EQ(MakeImageBitmap(picture), nullptr) << "pixels that do not fill the sides";
}

TEST_F(ImageBitmapTest, PngAndJpegAreFoundWithoutRegardToCase) {
    // The file is found without regard to case, as every file the program opens.
    for (const char* name : {"good.png", "good.jpg"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WritePictureFile(dir + "/" + name, Plain(3, 2, {0, 200, 0, 255})));
        std::string asked = name, reason;
        for (char& ch : asked) ch = static_cast<char>(toupper(ch));
        BITMAP* bmp = LoadImageBitmap(dir + "/" + asked, reason);
        ASSERT_NE(bmp, nullptr) << reason;
        EXPECT_EQ(bmp->w, 3);
        EXPECT_NEAR(getg32(getpixel(bmp, 2, 1)), 200, 3);
        destroy_bitmap(bmp);
    }
}

TEST_F(ImageBitmapTest, OnlyRegularFilesWithinTheLimitAreRead) {
    DecodedPicture out;
    std::string reason;
    ASSERT_EQ(mkdir((dir + "/folder.tga").c_str(), 0755), 0);
    EXPECT_FALSE(LoadImageFile(dir + "/folder.tga", out, reason));
    EXPECT_EQ(reason, "not a file");
    // A sparse file one byte over the limit is refused by its size, unread.
    const std::string big = dir + "/big.tga";
    ASSERT_TRUE(WriteBytes(big, TgaFile(Pattern(4, 4))));
    ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(kMaxImageFileBytes) + 1), 0);
    EXPECT_FALSE(LoadImageFile(big, out, reason));
    EXPECT_EQ(reason, "the file is larger than the " + std::to_string(kMaxImageFileBytes) + " bytes a picture may have");
    // At the limit it is read, and its data decides.
    ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(kMaxImageFileBytes)), 0);
    EXPECT_TRUE(LoadImageFile(big, out, reason)) << reason;
    EXPECT_EQ(out.image.width, 4);
}

}  // namespace
