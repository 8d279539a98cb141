// The image header reader: sizes of every kind the program loads, crafted and
// cut-short headers refused, and the kind chosen by the file name as Allegro does.
#include <gtest/gtest.h>
#include "platform/image_file.h"
#include "platform/image_header.h"
#include "support/gl_env.h"
#include "support/image_bytes.h"
#include <string>
#include <vector>

namespace {

// One header and what must come back. A refused header has width and height 0, and the test checks
// those as well, so no size may come out of a refusal.
struct HeaderCase {
    const char* what;
    ImageKind kind;
    std::vector<uint8_t> bytes;
    bool sane;
    int width, height;
};

std::vector<HeaderCase> Cases() {
    std::vector<uint8_t> bottomUpBmp = BmpBytes(5, 3);
    // A negative height marks rows stored from the top; the size is still expected as 5 x 3.
    std::vector<uint8_t> topDownBmp = BmpBytes(5, -3);
    std::vector<uint8_t> mappedTga = TgaBytes(4, 4, false);
    mappedTga[1] = 1;   // colour map present
    mappedTga[2] = 1;   // colour-mapped image
    mappedTga[5] = 0;   // 256 entries from 0
    // Bytes 5 and 6 are the number of entries, low byte first: 0 + 1 * 256 = 256.
    mappedTga[6] = 1;
    mappedTga[7] = 24;
    mappedTga[16] = 8;
    std::vector<uint8_t> bigMapTga = mappedTga;
    bigMapTga[3] = 1;   // 256 entries from 1: index 256 cannot exist
    std::vector<uint8_t> unknownTga = TgaBytes(4, 4, false);
    unknownTga[2] = 7;
    std::vector<uint8_t> oddDepthTga = TgaBytes(4, 4, false);
    oddDepthTga[16] = 12;
    std::vector<uint8_t> noSignatureBmp = BmpBytes(4, 4);
    noSignatureBmp[0] = 'X';
    std::vector<uint8_t> oddInfoBmp = BmpBytes(4, 4);
    // Bytes 14 to 17 are the size of the info header, which tells its layout: 12 is the OS/2 one,
    // 40 the usual one, and 41 matches neither.
    oddInfoBmp[14] = 41;
    // The 12-byte info header has 16-bit sides: width 7, height 9, one plane, 24 bits a pixel.
    // Pixels would start at 14 + 12 = 26, where this file ends.
    std::vector<uint8_t> os2Bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0,
                                   7, 0, 9, 0, 1, 0, 24, 0};
    std::vector<uint8_t> notPcx = PcxHeader(0, 0, 9, 9);
    notPcx[0] = 11;
    std::vector<uint8_t> badPng = PngHeader(4, 4);
    // Eight bytes of signature and four of length come first, so byte 12 is the first letter of
    // IHDR.
    badPng[12] = 'J';
    std::vector<uint8_t> jpegWithoutFrame = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08};
    // The second 0xFF in a row is a fill byte, and 0xFFD0 is a restart marker, which has no length
    // after it. A reader that took the next two bytes for a length would miss the frame 0xFFC2,
    // with height 0x0020 = 32 and width 0x0040 = 64.
    std::vector<uint8_t> jpegFill = {0xFF, 0xD8, 0xFF, 0xFF, 0xD0, 0xFF, 0xC2, 0x00, 0x0B, 8,
                                     0x00, 0x20, 0x00, 0x40, 1, 1, 0x11};
    // A segment's length counts its own two bytes, so 1 is impossible.
    std::vector<uint8_t> jpegShortSegment = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x01};
    // Claims 0x4000 = 16384 bytes where five are left, the length itself included.
    std::vector<uint8_t> jpegSegmentPastEnd = {0xFF, 0xD8, 0xFF, 0xE1, 0x40, 0x00, 1, 2, 3};
    // An annotation of 3 bytes and its pad byte before the bitmap header.
    std::vector<uint8_t> oddChunkFirst = LbmHeader(20, 10);
    const uint8_t annotation[] = {'A', 'N', 'N', 'O', 0, 0, 0, 3, 'a', 'b', 'c', 0};
    // Byte 12 is where the first chunk starts, behind FORM, its length and the type.
    oddChunkFirst.insert(oddChunkFirst.begin() + 12, std::begin(annotation), std::end(annotation));
    std::vector<uint8_t> oddChunkUnpadded = oddChunkFirst;
    // The pad byte sits at 12 + 8 + 3 = 23. Without it the next chunk starts at 23, while a reader
    // that rounds odd lengths up looks for it at 24 and finds no BMHD.
    oddChunkUnpadded.erase(oddChunkUnpadded.begin() + 23);
    std::vector<uint8_t> pbm = LbmHeader(20, 10);
    pbm[8] = 'P';
    pbm[9] = 'B';
    pbm[10] = 'M';
    pbm[11] = ' ';
    // At 4 bytes a pixel, 32768 x 32768 is 2^32 bytes and 65535 x 16385 is 2^32 + 196604, so a
    // 32-bit product would wrap to 0 or 196604 and look small. PCX corners are inclusive, so 2,3
    // to 11,7 is 10 x 5. A JPEG height of 0 leaves the height to a later marker, and that is
    // refused.
    return {
        {"tga", ImageKind::Tga, TgaBytes(3, 2), true, 3, 2},
        {"tga header only", ImageKind::Tga, TgaBytes(64, 32, false), true, 64, 32},
        {"tga 65535 x 16385", ImageKind::Tga, TgaBytesOfDepth(65535, 16385, 32), false, 0, 0},
        {"tga 32768 x 32768", ImageKind::Tga, TgaBytesOfDepth(32768, 32768, 32), false, 0, 0},
        {"tga 32-bit", ImageKind::Tga, TgaBytesOfDepth(7, 9, 32, true), true, 7, 9},
        {"tga 8192 x 8192", ImageKind::Tga, TgaBytes(8192, 8192, false), true, 8192, 8192},
        {"tga 8193 wide", ImageKind::Tga, TgaBytes(8193, 1, false), false, 0, 0},
        {"tga zero wide", ImageKind::Tga, TgaBytes(0, 5, false), false, 0, 0},
        {"tga zero high", ImageKind::Tga, TgaBytes(5, 0, false), false, 0, 0},
        {"tga colour-mapped", ImageKind::Tga, mappedTga, true, 4, 4},
        {"tga map past 256", ImageKind::Tga, bigMapTga, false, 0, 0},
        {"tga unknown type", ImageKind::Tga, unknownTga, false, 0, 0},
        {"tga odd depth", ImageKind::Tga, oddDepthTga, false, 0, 0},
        {"bmp", ImageKind::Bmp, bottomUpBmp, true, 5, 3},
        {"bmp top-down", ImageKind::Bmp, topDownBmp, true, 5, 3},
        {"bmp os/2", ImageKind::Bmp, os2Bmp, true, 7, 9},
        {"bmp huge", ImageKind::Bmp, BmpBytes(40000, 0), false, 0, 0},
        {"bmp without signature", ImageKind::Bmp, noSignatureBmp, false, 0, 0},
        {"bmp unknown info header", ImageKind::Bmp, oddInfoBmp, false, 0, 0},
        {"pcx", ImageKind::Pcx, PcxHeader(2, 3, 11, 7), true, 10, 5},
        {"pcx corners crossed", ImageKind::Pcx, PcxHeader(9, 0, 1, 5), false, 0, 0},
        {"pcx huge", ImageKind::Pcx, PcxHeader(0, 0, 65535, 65535), false, 0, 0},
        {"pcx other maker", ImageKind::Pcx, notPcx, false, 0, 0},
        {"lbm", ImageKind::Lbm, LbmHeader(20, 10), true, 20, 10},
        {"lbm chunky", ImageKind::Lbm, pbm, true, 20, 10},
        {"lbm odd-length chunk before the header", ImageKind::Lbm, oddChunkFirst, true, 20, 10},
        {"lbm odd-length chunk without its pad byte", ImageKind::Lbm, oddChunkUnpadded, false, 0, 0},
        {"lbm huge", ImageKind::Lbm, LbmHeader(65535, 16385), false, 0, 0},
        {"png", ImageKind::Png, PngHeader(128, 96), true, 128, 96},
        {"png huge", ImageKind::Png, PngHeader(0x7fffffff, 2), false, 0, 0},
        {"png top bit", ImageKind::Png, PngHeader(0x80000010u, 16), false, 0, 0},
        {"png without IHDR", ImageKind::Png, badPng, false, 0, 0},
        {"jpeg", ImageKind::Jpeg, JpegHeader(640, 480), true, 640, 480},
        {"jpeg fill and restart", ImageKind::Jpeg, jpegFill, true, 64, 32},
        {"jpeg huge", ImageKind::Jpeg, JpegHeader(65535, 65535), false, 0, 0},
        {"jpeg height from a later marker", ImageKind::Jpeg, JpegHeader(16, 0), false, 0, 0},
        {"jpeg scan before frame", ImageKind::Jpeg, jpegWithoutFrame, false, 0, 0},
        {"jpeg segment length 1", ImageKind::Jpeg, jpegShortSegment, false, 0, 0},
        {"jpeg segment past the end", ImageKind::Jpeg, jpegSegmentPastEnd, false, 0, 0},
        {"png bytes read as tga", ImageKind::Tga, PngHeader(4, 4), false, 0, 0},
        {"unknown kind", ImageKind::Unknown, TgaBytes(4, 4), false, 0, 0},
    };
}

TEST(ImageHeader, SizesAndRefusals) {
    for (const HeaderCase& c : Cases()) {
        const ImageHeader h = ReadImageHeader(c.kind, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(h.sane, c.sane) << c.what;
        EXPECT_EQ(h.kind, c.kind) << c.what;
        EXPECT_EQ(h.width, c.width) << c.what;
        EXPECT_EQ(h.height, c.height) << c.what;
    }
}

TEST(ImageHeader, EveryCutShortSaneHeaderIsRefused) {
    // Each sane case cut anywhere before the end of what its header needs.
    const size_t needed[] = {18, 26, 24, 12, 24, 29};
    // Paired by index with the lengths above, so the order must match. TGA needs its whole 18-byte
    // header, BMP 14 + 12 up to the end of the sides, LBM 12 + 8 + 4, PCX both corners up to byte
    // 11, PNG 8 + 8 + 8.
    const std::vector<std::pair<ImageKind, std::vector<uint8_t>>> sane = {
        {ImageKind::Tga, TgaBytes(3, 2, false)}, {ImageKind::Bmp, BmpBytes(5, 3)},
        {ImageKind::Lbm, LbmHeader(20, 10)},     {ImageKind::Pcx, PcxHeader(0, 0, 4, 4)},
        {ImageKind::Png, PngHeader(4, 4)},       {ImageKind::Jpeg, JpegHeader(4, 4)},
    };
    for (size_t k = 0; k < sane.size(); ++k) {
        const auto& [kind, bytes] = sane[k];
        // The whole header must pass first; otherwise the refusals below would prove nothing about
        // the cut.
        ASSERT_TRUE(ReadImageHeader(kind, bytes.data(), bytes.size()).sane) << k;
        // The buffer stays whole and only the stated size shrinks, so this checks the verdict, not
        // whether bytes past n are touched.
        for (size_t n = 0; n < needed[k]; ++n)
            EXPECT_FALSE(ReadImageHeader(kind, bytes.data(), n).sane) << k << " cut at " << n;
    }
    EXPECT_FALSE(ReadImageHeader(ImageKind::Tga, nullptr, 100).sane);
}

// The dot must lie in the file name itself: dir.tga/file has its dot in a folder and tga has none,
// so both are unknown.
TEST(ImageHeader, KindFollowsTheExtensionIgnoringCase) {
    const struct {
        const char* name;
        ImageKind kind;
    } cases[] = {
        {"a.tga", ImageKind::Tga},         {"data\\eyes\\A.TGA", ImageKind::Tga},
        {"x.bmp", ImageKind::Bmp},         {"x.Pcx", ImageKind::Pcx},
        {"x.lbm", ImageKind::Lbm},         {"x.png", ImageKind::Png},
        {"x.jpg", ImageKind::Jpeg},        {"x.JPEG", ImageKind::Jpeg},
        {"x.gif", ImageKind::Unknown},     {"tga", ImageKind::Unknown},
        {"dir.tga/file", ImageKind::Unknown}, {"", ImageKind::Unknown},
        {"x.", ImageKind::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(ImageKindOfName(c.name), c.kind) << c.name;
}

TEST(ImageHeader, FilesAreReadThroughThePathHelper) {
    const std::string dir = MakeTempDir();
    // The name asked for below differs in case and in the slash, so a plain open would miss the
    // file on a system that tells case apart.
    ASSERT_TRUE(WriteBytes(dir + "/Skin.TGA", TgaBytes(6, 4)));
    // A header alone is enough: the refusal must name the size, not the missing pixels.
    ASSERT_TRUE(WriteBytes(dir + "/huge.tga", TgaBytes(65535, 16385, false)));
    // Good TGA bytes under another extension: the name decides, and the bytes do not rescue the
    // file.
    ASSERT_TRUE(WriteBytes(dir + "/skin.gif", TgaBytes(6, 4)));
    DecodedPicture found;
    std::string reason;
    EXPECT_TRUE(LoadImageFile(dir + "\\skin.tga", found, reason)) << reason;
    EXPECT_EQ(found.image.width, 6);
    EXPECT_EQ(found.image.height, 4);
    DecodedPicture refused;
    EXPECT_FALSE(LoadImageFile(dir + "/huge.tga", refused, reason));
    EXPECT_EQ(reason, "a picture of 65535 x 16385 pixels (each side must be 1 to 8192)");
    EXPECT_FALSE(LoadImageFile(dir + "/skin.gif", refused, reason));
    EXPECT_EQ(reason, "not a kind of picture the program reads");
    EXPECT_FALSE(LoadImageFile(dir + "/gone.png", refused, reason));
    EXPECT_EQ(reason, "the file cannot be opened");
    EXPECT_TRUE(refused.image.pixels.empty());
}

}  // namespace
