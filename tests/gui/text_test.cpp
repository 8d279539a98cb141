// Text measuring and the substring helper.
#include <gtest/gtest.h>
#include "gui/zux_core.h"
#include "gui/zux_draw.h"
#include "support/gl_env.h"
#include <cstring>
#include <string>

namespace {

// Both indices are included, so 0 to 4 copies five characters, and equal indices copy exactly one.
TEST(SubString, CopiesTheInclusiveRange) {
    EXPECT_STREQ(ZUX_SubString("Hello world", 0, 4), "Hello");
    EXPECT_STREQ(ZUX_SubString("Hello world", 6, 10), "world");
    EXPECT_STREQ(ZUX_SubString("Hello", 2, 2), "l");
}

// The limit is on last minus first, wherever the range starts: 512 - 0 and 522 - 10 are both 512
// and give null, while 0 to 510 passes and holds 511 characters.
TEST(SubString, RefusesRangesOf512OrMore) {
    std::string big(2000, 'x');
    EXPECT_EQ(ZUX_SubString(big.c_str(), 0, 512), nullptr);
    EXPECT_EQ(ZUX_SubString(big.c_str(), 10, 522), nullptr);
    const char* s = ZUX_SubString(big.c_str(), 0, 510);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(strlen(s), 511u);
}

TEST(SubString, NeverReadsPastTheText) {
    // The heap copy makes ASan see a read past the terminator.
    std::string owned = "abc";
    char* text = new char[owned.size() + 1];
    memcpy(text, owned.c_str(), owned.size() + 1);
    // An end past the text is clipped, and a start past it or a reversed range gives an empty
    // string. Null is kept for a negative start or null text, so callers can tell the two apart.
    EXPECT_STREQ(ZUX_SubString(text, 1, 300), "bc");
    EXPECT_STREQ(ZUX_SubString(text, 5, 8), "");
    EXPECT_STREQ(ZUX_SubString(text, 2, 1), "");
    EXPECT_EQ(ZUX_SubString(text, -1, 2), nullptr);
    EXPECT_EQ(ZUX_SubString(nullptr, 0, 2), nullptr);
    delete[] text;
}

TEST(TextMeasure, UsesTheFontMetrics) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    FONT* f = ZUX_StandardFont();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ZUX_TextHeight(), text_height(f));
    EXPECT_GT(ZUX_TextHeight(), 0);
    EXPECT_EQ(ZUX_TextWidth(f, "Toolbar"), text_length(f, "Toolbar"));
    EXPECT_EQ(ZUX_CharsWidth(f, 7), 7 * text_length(f, "W"));
    EXPECT_GT(ZUX_CharsWidth(f, 1), 0);
    EXPECT_EQ(ZUX_TextWidth(nullptr, "x"), 0);
    // The small font is the same design at 0.8 of the size.
    ASSERT_NE(ZUX_SmallFont(), nullptr);
    const int full = text_length(f, "WWWWWWWWWW");
    EXPECT_NEAR(text_length(ZUX_SmallFont(), "WWWWWWWWWW"), full * 0.8, 2.0);
}

}  // namespace

namespace {

// The columns lit in one text row band, drawn white on black.
std::pair<int, int> LitColumns(FONT* font, const char* text, int y, int* fullWhite) {
    // Returns {-1, -1} when nothing is lit. The black band ends at row 60 and the scan at column
    // 399, so the text has to fit inside both. Pixels are read before ZUX_EndFrame, which adds the
    // pointer.
    ZUX_BeginFrame();
    ZUX_DrawRect(0, 0, SCREEN_W - 1, 60, ColourBlack, true, 255);
    ZUX_DrawText(font, 10, y, ColourWhite, text);
    int first = -1, last = -1;
    *fullWhite = 0;
    for (int x = 0; x < 400; ++x)
        for (int row = y; row < y + text_height(font); ++row) {
            Pixel p = ReadPixel(x, row);
            if (p.r > 0) {
                if (first < 0) first = x;
                last = x;
            }
            if (p == Pixel{255, 255, 255}) ++*fullWhite;
        }
    ZUX_EndFrame();
    return {first, last};
}

TEST(TextDraw, GlyphsAreCrispAndStayInsideTheMeasuredWidth) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    // The bounds below are measured on this string as written, %d included.
    const char* text = "Wide Mm ggg %d";
    for (FONT* font : {ZUX_StandardFont(), ZUX_SmallFont()}) {
        int white = 0;
        auto [first, last] = LitColumns(font, text, 20, &white);
        ASSERT_GE(first, 10);
        EXPECT_LT(last, 10 + text_length(font, text));
        // Most of the measured width is inked: the text is really there.
        EXPECT_GT(last - first, text_length(font, text) * 3 / 4);
        if (font == ZUX_StandardFont()) {
            // Only the standard font is held to pure white, since scaling may blend the small
            // one's edges.
            EXPECT_GT(white, 60) << "unscaled glyphs are not blurred";
        }
    }
}

}  // namespace
