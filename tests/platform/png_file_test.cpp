// Saved pictures: PNG bytes that an independent decoder (libpng's reader)
// turns back into the same pixels, and scaling that keeps transparent edges clean.
#include <gtest/gtest.h>
#include "platform/png_file.h"
#include "support/gl_env.h"
#include <png.h>

namespace {

// Decodes with libpng's simplified reader into RGBA.
bool Decode(const std::string& bytes, RgbaImage& out, bool& hadAlpha) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    // Must be read before the next line: format holds what the file contains until it is
    // overwritten with the layout wanted for the output.
    hadAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // PNG_IMAGE_SIZE works from the format as well as the size, so it comes after the switch to
    // RGBA: 7 by 5 pixels give 140 bytes.
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
}

// Column 0 has alpha 0 but still carries colour in its green and blue values, so an encoder that
// cleared hidden pixels would be noticed.
RgbaImage Pattern(int w, int h) {
    RgbaImage image;
    image.width = w;
    image.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (uint8_t v : {uint8_t(x * 20), uint8_t(y * 30), uint8_t(x + y), uint8_t(x == 0 ? 0 : 255)})
                image.pixels.push_back(v);
    return image;
}

TEST(PngFile, RgbaAndRgbDecodeToTheSamePixels) {
    const RgbaImage source = Pattern(7, 5);
    for (bool alpha : {true, false}) {
        RgbaImage back;
        bool hadAlpha = false;
        ASSERT_TRUE(Decode(EncodePng(source, alpha), back, hadAlpha));
        EXPECT_EQ(hadAlpha, alpha);
        ASSERT_EQ(back.width, 7);
        ASSERT_EQ(back.height, 5);
        for (size_t i = 0; i < source.pixels.size(); ++i) {
            // Every fourth byte is alpha. A file written without it decodes as opaque, so 255 is
            // expected there, while the colours must match in both rounds.
            const uint8_t expected = (i % 4 == 3 && !alpha) ? 255 : source.pixels[i];
            ASSERT_EQ(back.pixels[i], expected) << i;
        }
    }
}

TEST(PngFile, ImpossibleImagesGiveNoBytes) {
    RgbaImage bad;
    EXPECT_TRUE(EncodePng(bad, true).empty());
    // A 3 by 3 image needs 36 bytes; with 5, an encoder trusting the size would read past the end.
    bad.width = 3;
    bad.height = 3;
    bad.pixels.resize(5);
    EXPECT_TRUE(EncodePng(bad, true).empty());
    std::string error;
    EXPECT_FALSE(WritePngFile(MakeTempDir() + "/x.png", bad, true, error));
    EXPECT_FALSE(error.empty());
}

TEST(PngFile, ScalingAveragesOnlyWhatIsVisible) {
    RgbaImage source;
    source.width = 2;
    source.height = 1;
    source.pixels = {200, 100, 50, 255, 0, 0, 0, 0};  // red-ish, then fully transparent black
    // Colours are weighted by alpha: (200 * 255 + 0 * 0) / 255 stays 200, where a plain mean would
    // darken it to 100. Alpha itself is a plain mean, 127.5, rounded up to 128.
    const RgbaImage half = ScaleImage(source, 1, 1);
    ASSERT_EQ(half.pixels.size(), 4u);
    EXPECT_EQ(half.pixels[0], 200);
    EXPECT_EQ(half.pixels[1], 100);
    EXPECT_EQ(half.pixels[3], 128);
    const RgbaImage big = ScaleImage(source, 4, 2);
    EXPECT_EQ(big.width, 4);
    EXPECT_EQ(big.pixels[3], 255);
    // Row 1, column 3 is the last pixel of the 4 by 2 result. It lies over the transparent source
    // pixel and must stay fully transparent, as the first stays opaque.
    EXPECT_EQ(big.pixels[(4 * 1 + 3) * 4 + 3], 0);
}

}  // namespace
