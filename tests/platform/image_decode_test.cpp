// The picture decoders: good files of every kind and layout decode to the
// pixels written into them; crafted files (streams that overrun small
// pictures, cut-short huge ones, broken JPEG data, absurd sides) are refused
// with their reason before anything is allocated for them; and no cut of a
// good file is read past its end.
#include <gtest/gtest.h>
#include "platform/image_file.h"
#include "support/image_files.h"
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace image_files;

// Channel levels that 5 bits (0, 8, 16, 31) and 6 bits (0, 16, 32, 63) spell exactly.
constexpr uint8_t kFive[] = {0, 66, 132, 255};
// Six bits widen to eight by repeating their top bits: 16 gives 16 * 4 + 1 = 65 and 32 gives 32 *
// 4 + 2 = 130.
constexpr uint8_t kSix[] = {0, 65, 130, 255};

// Neighbouring pixels differ, in levels the given bits keep.
Picture Levels(int width, int height, const uint8_t (&red)[4], const uint8_t (&green)[4], const uint8_t (&blue)[4]) {
    Picture p{width, height, {}};
    // The three channels step through their four levels at different rates, so swapped channels or
    // a row shifted by one pixel show up as wrong colours. With kFive throughout, pixel 0,0 is (0,
    // 0, 66) and pixel 1,0 is (66, 255, 132).
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.colours.push_back({red[(x + y) % 4], green[(x * 3 + y) % 4], blue[(x + 2 * y + 1) % 4], 255});
    return p;
}

// Rows 0..2 one colour, 3..5 another: every run-length packet goes on into the next row.
Picture Bands() {
    Picture p = Plain(5, 6, {200, 30, 90, 255});
    // Five pixels a row make index 15 the first pixel of row 3, so each colour is one stretch of
    // 15 equal pixels that crosses two row ends.
    for (size_t i = 15; i < 30; ++i) p.colours[i] = {10, 220, 40, 255};
    return p;
}

Picture Grey(const Indexed& p) {
    Picture out{p.width, p.height, {}};
    for (uint8_t v : p.indices) out.colours.push_back({v, v, v, 255});
    return out;
}

// Works on its own copy. The plain 32-bit BMP is written from pixels with alpha, yet must decode
// as opaque.
Picture Opaque(Picture p) {
    for (Colour& c : p.colours) c.a = 255;
    return p;
}

struct GoodCase {
    std::string what;
    ImageKind kind;
    std::vector<uint8_t> bytes;
    Picture expected;
    // When false, the decoded alpha must be 255 whatever the expected picture holds; when true,
    // the two alphas must be equal. The tolerance below does not apply to alpha.
    bool hasAlpha = false;
    int tolerance = 0;  // JPEG is lossy
};

// A 4 x 3 RLE8 stream that jumps and ends early: the bottom row index 1,
// the middle row skipped, the top row skipped up to two pixels of index 2.
std::vector<uint8_t> JumpingRle8() {
    std::vector<Colour> palette = {{9, 9, 9, 255}, {250, 0, 0, 255}, {0, 0, 250, 255}};
    BmpLayout l = BmpLayout(8, 1);
    // 4 1 is four pixels of index 1; 0 0 ends the row; 0 2 2 1 moves two pixels right and one row
    // on, from the start of the middle row to column 2 of the top row; 2 2 is two pixels of index
    // 2; 0 1 ends the picture. Skipped pixels are expected in the colour of index 0.
    const std::vector<uint8_t> stream = {4, 1, 0, 0, 0, 2, 2, 1, 2, 2, 0, 1};
    std::vector<uint8_t> out = BmpHead(4, 3, l, palette, {}, stream.size());
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

Picture JumpingRle8Picture() {
    // Picture rows run from the top, while this BMP's rows run from the bottom, so the stream's
    // first run is the last four entries here.
    const Colour skipped{9, 9, 9, 255}, red{250, 0, 0, 255}, blue{0, 0, 250, 255};
    return Picture{4, 3, {skipped, skipped, blue, blue, skipped, skipped, skipped, skipped, red, red, red, red}};
}

// A 2 x 2 PCX whose one run covers both lines.
std::vector<uint8_t> PcxRunIntoNextLine() {
    std::vector<uint8_t> out = PcxHeader(0, 0, 1, 1);
    // Byte 66 is the low byte of the length of a line: two bytes, so the lines carry no padding
    // and the run has four bytes to fill.
    out[66] = 2;
    // A byte with both top bits set is a run whose low six bits are the count: 0xc4 means the next
    // byte, 7, four times.
    for (uint8_t v : {0xc4, 7}) out.push_back(v);
    out.push_back(12);
    // Entry 7 alone is not black but (100, 101, 102), so a wrong index or a wrong start of the
    // palette shows in the result.
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) out.push_back(static_cast<uint8_t>(i == 7 ? 100 + c : 0));
    return out;
}

std::vector<GoodCase> GoodCases() {
    const Picture pattern = Pattern(7, 5), alpha = Pattern(6, 5, true);
    // Nine pixels of 4 bits end in the middle of a byte and 13 pixels of 1 bit leave three bits
    // over, so a reader has to start the next row afresh.
    const Indexed sixteen = IndexedPattern(9, 4, 16), many = IndexedPattern(11, 6, 200), two = IndexedPattern(13, 3, 2);
    const Picture five = Levels(5, 4, kFive, kFive, kFive), fiveSix = Levels(5, 4, kFive, kSix, kFive);
    Indexed pbm = IndexedPattern(5, 3, 40);
    // Four entries are just what 2-bit indices can name. The third is fully transparent blue, and
    // its colour is still compared, so a decoder that clears such pixels fails.
    std::vector<Colour> paletteWithAlpha = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {20, 30, 40, 255}};
    Picture paletted{5, 3, {}};
    // 7 leaves 3 when divided by 4, so the entries come in the order 0, 3, 2, 1 and the first four
    // pixels already use the whole palette.
    for (int i = 0; i < 15; ++i) paletted.colours.push_back(paletteWithAlpha[static_cast<size_t>(i * 7 % 4)]);
    Indexed greyLevels = IndexedPattern(6, 4, 256);
    const Picture blocks = [] {  // flat 8 x 8 blocks: JPEG keeps them within a few levels
        Picture p{24, 16, {}};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) p.colours.push_back({static_cast<uint8_t>(x / 8 * 100 + 20), static_cast<uint8_t>(y / 8 * 150 + 40), 90, 255});
        return p;
    }();
    const Picture greyInColour = [] {  // colour only through grey levels: no chroma for half-size chroma to smooth
        Picture p{32, 32, {}};
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // The largest level is 3 * 50 + 3 * 10 + 20 = 200, so the cast loses nothing.
                const uint8_t v = static_cast<uint8_t>(x / 8 * 50 + y / 8 * 10 + 20);
                p.colours.push_back({v, v, v, 255});
            }
        return p;
    }();
    Picture greyBlocks = blocks;
    for (Colour& c : greyBlocks.colours) c.g = c.b = c.r;

    // The same picture with alpha goes into a 32-bit TGA, which must give the alpha back, and into
    // a plain 32-bit BMP, which must not. The JPEG cases alone have a tolerance, six levels a
    // channel.
    return {
        {"tga 24 bits", ImageKind::Tga, TgaFile(pattern), pattern},
        {"tga 24 bits run-length", ImageKind::Tga, TgaFile(pattern, TgaLayout(24, true)), pattern},
        {"tga runs across rows", ImageKind::Tga, TgaFile(Bands(), TgaLayout(24, true)), Bands()},
        {"tga 32 bits top-down", ImageKind::Tga, TgaFile(alpha, TgaLayout(32, false, true)), alpha, true},
        {"tga 32 bits run-length", ImageKind::Tga, TgaFile(alpha, TgaLayout(32, true)), alpha, true},
        {"tga 16 bits", ImageKind::Tga, TgaFile(five, TgaLayout(16, false)), five},
        {"tga 15 bits mirrored, run-length", ImageKind::Tga, TgaFile(five, TgaLayout(15, true, false, true)), five},
        {"tga colour-mapped with an id", ImageKind::Tga, TgaIndexedFile(many, false, TgaLayout(8, false, false, false, "made here")),
         many.Colours()},
        {"tga colour-mapped run-length", ImageKind::Tga, TgaIndexedFile(sixteen, false, TgaLayout(8, true, true)), sixteen.Colours()},
        {"tga grey run-length", ImageKind::Tga, TgaIndexedFile(greyLevels, true, TgaLayout(8, true)), Grey(greyLevels)},
        {"bmp 24 bits", ImageKind::Bmp, BmpFile(pattern), pattern},
        {"bmp 24 bits top-down", ImageKind::Bmp, BmpFile(pattern, BmpLayout(24, 0, true)), pattern},
        {"bmp 32 bits", ImageKind::Bmp, BmpFile(alpha, BmpLayout(32)), Opaque(alpha)},
        {"bmp 32 bits with masks", ImageKind::Bmp, BmpFile(pattern, BmpLayout(32, 3)), pattern},
        {"bmp 32 bits, version 5 header", ImageKind::Bmp, BmpFile(pattern, BmpLayout(32, 0, false, 124)), pattern},
        {"bmp 16 bits", ImageKind::Bmp, BmpFile(five, BmpLayout(16)), five},
        {"bmp 16 bits 5-6-5", ImageKind::Bmp, BmpFile(fiveSix, BmpLayout(16, 3, false, 108)), fiveSix},
        {"bmp 1 bit", ImageKind::Bmp, BmpIndexedFile(two, BmpLayout(1)), two.Colours()},
        {"bmp 4 bits", ImageKind::Bmp, BmpIndexedFile(sixteen, BmpLayout(4)), sixteen.Colours()},
        {"bmp 8 bits", ImageKind::Bmp, BmpIndexedFile(many, BmpLayout(8)), many.Colours()},
        {"bmp 8 bits os/2", ImageKind::Bmp, BmpIndexedFile(many, BmpLayout(8, 0, false, 12)), many.Colours()},
        {"bmp rle8", ImageKind::Bmp, BmpIndexedFile(many, BmpLayout(8, 1)), many.Colours()},
        {"bmp rle4", ImageKind::Bmp, BmpIndexedFile(sixteen, BmpLayout(4, 2)), sixteen.Colours()},
        {"bmp rle8 top-down", ImageKind::Bmp, BmpIndexedFile(many, BmpLayout(8, 1, true)), many.Colours()},
        {"bmp rle8 jumps and ends early", ImageKind::Bmp, JumpingRle8(), JumpingRle8Picture()},
        {"pcx 8 bits", ImageKind::Pcx, PcxIndexedFile(many), many.Colours()},
        {"pcx 24 bits", ImageKind::Pcx, PcxFile(pattern), pattern},
        {"pcx run into the next line", ImageKind::Pcx, PcxRunIntoNextLine(), Plain(2, 2, {100, 101, 102, 255})},
        {"ilbm 8 planes byterun", ImageKind::Lbm, LbmIndexedFile(many, LbmLayout(false, 8, true)), many.Colours()},
        {"ilbm 4 planes, mask, odd chunks", ImageKind::Lbm, LbmIndexedFile(sixteen, LbmLayout(false, 4, false, true, true)),
         sixteen.Colours()},
        {"ilbm 24 planes byterun", ImageKind::Lbm, LbmTrueColourFile(pattern, LbmLayout(false, 24, true)), pattern},
        {"pbm byterun", ImageKind::Lbm, LbmIndexedFile(pbm, LbmLayout(true, 8, true)), pbm.Colours()},
        {"png rgb", ImageKind::Png, PngFile(pattern), pattern},
        {"png rgba", ImageKind::Png, PngFile(alpha, PngLayout(PNG_COLOR_TYPE_RGBA)), alpha, true},
        {"png rgba interlaced", ImageKind::Png, PngFile(alpha, PngLayout(PNG_COLOR_TYPE_RGBA, 8, true)), alpha, true},
        {"png grey", ImageKind::Png, PngFile(Grey(greyLevels), PngLayout(PNG_COLOR_TYPE_GRAY)), Grey(greyLevels)},
        {"png 16 bits", ImageKind::Png, PngFile(pattern, PngLayout(PNG_COLOR_TYPE_RGB, 16)), pattern},
        {"png palette of 2 bits with alpha", ImageKind::Png, PngFile(paletted, PngLayout(PNG_COLOR_TYPE_PALETTE, 2), paletteWithAlpha),
         paletted, true},
        {"jpeg", ImageKind::Jpeg, JpegFile(blocks), blocks, false, 6},
        {"jpeg progressive", ImageKind::Jpeg, JpegFile(blocks, JpegLayout(false, true)), blocks, false, 6},
        {"jpeg grey", ImageKind::Jpeg, JpegFile(greyBlocks, JpegLayout(true, false)), greyBlocks, false, 6},
        {"jpeg 4:2:0 progressive", ImageKind::Jpeg, JpegFile(greyInColour, JpegLayout(false, true, true)), greyInColour, false, 6},
    };
}

TEST(ImageDecode, GoodFilesGiveThePixelsWrittenIntoThem) {
    for (const GoodCase& c : GoodCases()) {
        SCOPED_TRACE(c.what);
        DecodedPicture out;
        std::string reason;
        ASSERT_TRUE(DecodeImage(c.kind, c.bytes.data(), c.bytes.size(), out, reason)) << reason;
        ASSERT_EQ(out.image.width, c.expected.width);
        ASSERT_EQ(out.image.height, c.expected.height);
        // Four bytes a pixel and nothing between rows. The loop below indexes the buffer by the
        // expected size, so these checks must pass before it.
        ASSERT_EQ(out.image.pixels.size(), c.expected.colours.size() * 4);
        EXPECT_EQ(out.hasAlpha, c.hasAlpha);
        int wrong = 0;
        for (int y = 0; y < c.expected.height; ++y)
            for (int x = 0; x < c.expected.width; ++x) {
                // Rows run from the top and pixels are red, green, blue, alpha: pixel 2,1 of a
                // 7-wide picture starts at (1 * 7 + 2) * 4 = 36.
                const uint8_t* p = &out.image.pixels[(static_cast<size_t>(y) * c.expected.width + x) * 4];
                const Colour& e = c.expected.At(x, y);
                // The bytes widen to int before the subtraction, so a decoded level below the
                // expected one gives a negative difference, not a wrapped one.
                const bool close = abs(p[0] - e.r) <= c.tolerance && abs(p[1] - e.g) <= c.tolerance &&
                                   abs(p[2] - e.b) <= c.tolerance && p[3] == (c.hasAlpha ? e.a : 255);
                // The count rises for wrong pixels only, since && stops at a close one, and a file
                // gets at most three reports, however much of it is wrong.
                if (!close && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(p[0]) << " " << int(p[1]) << " "
                                  << int(p[2]) << " " << int(p[3]) << ", not " << int(e.r) << " " << int(e.g) << " "
                                  << int(e.b) << " " << int(e.a);
            }
    }
}

struct BadCase {
    std::string what;
    ImageKind kind;
    std::vector<uint8_t> bytes;
    std::string reason;  // the start of the reason given
};

// Expects keep to be at most the size; a larger value would make resize pad the file with zeros
// instead of cutting it.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// Overwrites one byte of a copy with the low eight bits of the value. The offset is not checked,
// so it must lie inside the file.
template <typename T>
std::vector<uint8_t> With(std::vector<uint8_t> bytes, size_t at, T value) {
    bytes[at] = static_cast<uint8_t>(value);
    return bytes;
}

std::vector<uint8_t> Appended(std::vector<uint8_t> bytes, const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

// The palette is four default colours, as these cases are about the stream alone. In a 4 x 4
// picture, 0 2 200 0 jumps 200 pixels to the right, and 0 6 starts six literal pixels in a row of
// four. 4 1 0 0 4 2 fills two rows and stops without the 0 1 that would let the others be missing.
std::vector<uint8_t> Rle8Stream(int width, int height, const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> out = BmpHead(width, height, BmpLayout(8, 1), std::vector<Colour>(4), {}, stream.size());
    return Appended(out, stream);
}

// A picture one line high. The width goes into the low byte of the line length, so it must stay
// below 256. For a width of 2, the stream 0xc5 7 asks for five bytes where the line has two.
std::vector<uint8_t> PcxStream(int width, const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> out = PcxHeader(0, 0, width - 1, 0);
    out[66] = static_cast<uint8_t>(width);
    return Appended(out, stream);
}

// A JPEG whose frame header is made to claim other sides.
std::vector<uint8_t> JpegSized(std::vector<uint8_t> bytes, int width, int height) {
    // The bound keeps the last byte written, i + 8, inside the file. 0xffc0 and 0xffc2 open
    // baseline and progressive frames; when neither is found, the bytes come back unchanged.
    for (size_t i = 0; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xff && (bytes[i + 1] == 0xc0 || bytes[i + 1] == 0xc2)) {
            // After the marker come two bytes of length and one of precision, so the height is at
            // offset 5 and the width at 7, high byte first: 8192 is 0x20 0x00.
            bytes[i + 5] = static_cast<uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<uint8_t>(height);
            bytes[i + 7] = static_cast<uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    return bytes;
}

// A BODY chunk, then the BMHD that should have come first.
std::vector<uint8_t> BodyFirst() {
    std::vector<uint8_t> chunks;
    IffChunk(chunks, "BODY", std::vector<uint8_t>(8, 0));
    const std::vector<uint8_t> header = LbmHeader(4, 4);
    // The first 12 bytes are FORM, its length and ILBM; what follows them is put behind the BODY.
    chunks.insert(chunks.end(), header.begin() + 12, header.end());
    // The length counts the type ILBM as well, hence the 4. It goes into one byte, so the chunks
    // may take at most 251 bytes.
    std::vector<uint8_t> out = {'F', 'O', 'R', 'M', 0, 0, 0, static_cast<uint8_t>(4 + chunks.size()), 'I', 'L', 'B', 'M'};
    return Appended(out, chunks);
}

std::vector<BadCase> BadCases() {
    const std::string tooShort = "the file is too short for its ";
    const std::string huge = "a picture of 8192 x 8192";
    // 16 x 16 pixels of 24 bits are 768 bytes, so keeping 600 bytes of the TGA or 300 of the BMP
    // cuts into the pixels.
    const Picture pattern = Pattern(16, 16);
    const std::vector<uint8_t> rleTga = TgaFile(pattern, TgaLayout(24, true));
    const std::vector<uint8_t> png = PngFile(pattern);
    const Indexed many = IndexedPattern(11, 6, 200);
    const std::vector<uint8_t> byteRun = LbmIndexedFile(many, LbmLayout(false, 8, true));
    std::vector<uint8_t> badCrc = png;
    // The closing IEND chunk takes the last 12 bytes and the checksum before it four more, so 20
    // from the end is data which that checksum covers.
    badCrc[png.size() - 20] ^= 0x55;  // inside the last IDAT
    // The offsets patched below are header fields. In a TGA, 16 is the bits of a pixel. In a BMP,
    // 10 to 13 are the start of the pixels, so 0x40 in byte 13 puts it over a thousand million
    // bytes on; 28 is the bits of a pixel and 30 the compression. In a PCX, 65 is the planes and
    // 66 the line length. In an LBM, 28 is the planes and 12 + 8 + 10 the compression.
    return {
        {"tga 338 bytes: packets of 128 in a 4 x 4 picture", ImageKind::Tga, OverrunningTga(),
         "its run-length data runs past the end of the picture"},
        {"bmp rle4 524 bytes: runs of 255 in 4-pixel rows", ImageKind::Bmp, OverrunningBmp(true),
         "its run-length data runs past the end of a row"},
        {"bmp rle8 1484 bytes: runs of 255 in 4-pixel rows", ImageKind::Bmp, OverrunningBmp(false),
         "its run-length data runs past the end of a row"},
        {"jpeg 128 x 128 whose scan stops at its end marker", ImageKind::Jpeg, BrokenJpeg(false),
         "libjpeg cannot decode it: "},
        {"jpeg 128 x 128 with scrambled data", ImageKind::Jpeg, BrokenJpeg(true), "libjpeg cannot decode it: "},
        {"jpeg 65535 x 65535", ImageKind::Jpeg, JpegHeader(65535, 65535),
         "a picture of 65535 x 65535 pixels (each side must be 1 to 8192)"},
        {"jpeg 0 x 0", ImageKind::Jpeg, JpegHeader(0, 0), "a picture of 0 x 0 pixels (each side must be 1 to 8192)"},
        {"jpeg claiming 8192 x 8192 in a few bytes", ImageKind::Jpeg, JpegSized(JpegFile(pattern), 8192, 8192),
         tooShort + "8192 x 8192 pixels"},
        {"jpeg frame header without tables or scan", ImageKind::Jpeg, JpegHeader(64, 64), "libjpeg cannot decode it: "},
        {"tga 8192 x 8192 cut short", ImageKind::Tga, CutShortHuge("tga"), tooShort + "8192 x 8192 pixels"},
        {"tga run-length 8192 x 8192 cut short", ImageKind::Tga, CutShortHuge("tga-rle"), tooShort + "8192 x 8192 pixels"},
        {"bmp 8192 x 8192 cut short", ImageKind::Bmp, CutShortHuge("bmp"), tooShort + "8192 x 8192 pixels"},
        {"pcx 8192 x 8192 cut short", ImageKind::Pcx, CutShortHuge("pcx"), tooShort + "8192 x 8192 pixels"},
        {"png 8192 x 8192 cut short", ImageKind::Png, Appended(PngHeader(8192, 8192), std::vector<uint8_t>(500, 1)),
         tooShort + "8192 x 8192 pixels"},
        {"tga 8193 wide", ImageKind::Tga, TgaBytes(8193, 1), "a picture of 8193 x 1 pixels"},
        {"tga run-length data ends early", ImageKind::Tga, Cut(rleTga, rleTga.size() * 3 / 4),
         "its run-length data ends early"},
        {"tga plain pixels cut short", ImageKind::Tga, Cut(TgaFile(pattern), 600), tooShort + "16 x 16 pixels"},
        {"tga colour-mapped with 16-bit indices", ImageKind::Tga, With(TgaIndexedFile(many, false), 16, 16),
         "not a TGA picture"},
        {"bmp rle8 jump out of the picture", ImageKind::Bmp, Rle8Stream(4, 4, {0, 2, 200, 0}),
         "its run-length data jumps out of the picture"},
        {"bmp rle8 literal run past its row", ImageKind::Bmp, Rle8Stream(4, 4, {0, 6, 1, 2, 3, 4, 5, 6}),
         "its run-length data runs past the end of a row"},
        {"bmp rle8 rows past the last", ImageKind::Bmp, Rle8Stream(4, 1, {4, 1, 0, 0, 2, 1}),
         "its run-length data runs past the end of a row"},
        {"bmp rle8 ends before its rows", ImageKind::Bmp, Rle8Stream(4, 4, {4, 1, 0, 0, 4, 2}),
         "its run-length data ends early"},
        {"bmp rows cut short", ImageKind::Bmp, Cut(BmpFile(pattern), 300), tooShort + "16 x 16 pixels"},
        {"bmp palette cut short", ImageKind::Bmp, Cut(BmpIndexedFile(many, BmpLayout(8)), 400), tooShort + "11 x 6 pixels"},
        {"bmp pixels past the end of the file", ImageKind::Bmp, With(BmpFile(pattern), 13, 0x40),
         tooShort + "16 x 16 pixels"},
        {"bmp compression 4", ImageKind::Bmp, With(BmpFile(pattern), 30, 4), "a BMP of 24 bits a pixel in compression 4"},
        {"bmp 2 bits", ImageKind::Bmp, With(BmpFile(pattern), 28, 2), "a BMP of 2 bits a pixel"},
        {"pcx run past the end", ImageKind::Pcx, PcxStream(2, {0xc5, 7}), "its run-length data runs past the end"},
        {"pcx data ends early", ImageKind::Pcx, Cut(PcxFile(pattern), 300), "its run-length data ends early"},
        {"pcx of 4 planes", ImageKind::Pcx, With(PcxFile(pattern), 65, 4), "a PCX of 4 planes of 8 bits"},
        {"pcx lines shorter than the picture", ImageKind::Pcx, With(PcxFile(pattern), 66, 4),
         "its lines are shorter than its 16 pixels"},
        {"lbm without a body", ImageKind::Lbm, With(LbmHeader(4, 4), 28, 8), "its picture data (the BODY chunk) is missing"},
        {"lbm body before the header", ImageKind::Lbm, BodyFirst(), "not an LBM picture"},
        {"lbm body cut short", ImageKind::Lbm, Cut(byteRun, byteRun.size() - 10), "its picture data (the BODY chunk)"},
        {"lbm compression 2", ImageKind::Lbm, With(byteRun, 12 + 8 + 10, 2), "an LBM of 8 planes in compression 2"},
        {"png cut in its data", ImageKind::Png, Cut(png, png.size() - 30), "libpng cannot decode it: "},
        {"png with a bad checksum", ImageKind::Png, badCrc, "libpng cannot decode it: "},
        {"png bytes read as tga", ImageKind::Tga, png, "not a TGA picture"},
        {"nothing at all", ImageKind::Bmp, {}, "not a BMP picture"},
        {"unknown kind", ImageKind::Unknown, TgaFile(pattern), "not a kind of picture the program reads"},
    };
}

TEST(ImageDecode, CraftedFilesAreRefusedWithTheirReason) {
    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.what);
        DecodedPicture out;
        out.image.width = 3;  // a refusal leaves nothing behind
        std::string reason;
        EXPECT_FALSE(DecodeImage(c.kind, c.bytes.data(), c.bytes.size(), out, reason));
        // Compares the beginning alone, because what follows can be the library's own wording, as
        // after "libpng cannot decode it: ".
        EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << reason;
        EXPECT_EQ(out.image.width, 0);
        EXPECT_TRUE(out.image.pixels.empty());
        // The same size without any data must be refused too; the reason is not compared here.
        EXPECT_FALSE(DecodeImage(c.kind, nullptr, c.bytes.size(), out, reason));
    }
}

TEST(ImageDecode, TheAuditFilesHaveTheirSizes) {
    EXPECT_EQ(OverrunningTga().size(), 338u);
    EXPECT_EQ(OverrunningBmp(true).size(), 524u);
    EXPECT_EQ(OverrunningBmp(false).size(), 1484u);
}

TEST(ImageDecode, NoCutOfAGoodFileIsReadPastItsEnd) {
    // Each cut is copied into a buffer of its own size, so that a read past
    // it is caught by the sanitizer build; a cut either decodes whole or is refused.
    for (const GoodCase& c : GoodCases()) {
        // The loop decodes once for each length, so the work grows with the square of the file
        // size.
        if (c.bytes.size() > 4096) continue;
        SCOPED_TRACE(c.what);
        int decoded = 0;
        for (size_t n = 0; n < c.bytes.size(); ++n) {
            std::vector<uint8_t> cut(c.bytes.begin(), c.bytes.begin() + static_cast<ptrdiff_t>(n));
            DecodedPicture out;
            std::string reason;
            if (DecodeImage(c.kind, cut.data(), cut.size(), out, reason)) {
                // A PNG's end chunk is 12 bytes: length, name and checksum, four each. Cuts that
                // lose one to twelve bytes of it may still decode, which is the most the limit
                // below allows.
                ++decoded;
                EXPECT_EQ(out.image.pixels.size(), static_cast<size_t>(out.image.width) * out.image.height * 4);
            } else {
                EXPECT_FALSE(reason.empty()) << n;
            }
        }
        // Only what follows the pixels may go missing: a PNG's end chunk, a chunk's pad byte.
        EXPECT_LE(decoded, 12) << "cuts that still decode";
    }
}

}  // namespace
