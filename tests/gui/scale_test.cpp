// The interface scale: the factor for a screen and a setting, and the 2D
// interface drawn at twice its size read back from the frame: every primitive
// covers exactly the f x f screen pixels of each interface pixel (text, icons,
// lines and clipping included, magnified without blur), the pointer and the
// hit tests follow the mouse in interface pixels, and the tooltips and the
// log keep to the interface's edges.
#include <gtest/gtest.h>
#include "gui/frame_pixels.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <set>

namespace {

// The factor is the smaller of width / 1280 and height / 720, rounded down, and at least 1. The
// cases sit on both sides of a step: 2560x1440 gives 2, while one pixel less in either direction
// gives 1. 320x200 fits no whole interface and still gets 1.
TEST(InterfaceScaleTest, AutoIsTheLargestFactorThe1280By720InterfaceFits) {
    const struct {
        int w, h, factor;
    } cases[] = {{640, 480, 1},    {1280, 720, 1},   {1920, 1080, 1}, {2559, 1440, 1}, {2560, 1439, 1},
                 {2560, 1440, 2},  {3839, 2160, 2},  {3840, 2160, 3}, {5120, 2880, 4}, {320, 200, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(ZUX_AutoInterfaceScale(c.w, c.h), c.factor);
        EXPECT_EQ(ZUX_InterfaceScaleFor(0, c.w, c.h), c.factor) << "0 is Auto";
    }
}

// A chosen factor is an upper limit, lowered until 640x480 interface pixels fit. At 1920x1080 a
// setting of 3 fits the width (1920 / 640 = 3) but not the height (1080 / 480 = 2 whole times), so
// it becomes 2. A negative setting gives the same result as Auto.
TEST(InterfaceScaleTest, AChosenFactorKeepsTheInterfaceAtLeast640By480) {
    const struct {
        int setting, w, h, factor;
    } cases[] = {{1, 3840, 2160, 1}, {2, 1920, 1080, 2}, {3, 1920, 1080, 2}, {3, 3840, 2160, 3},
                 {2, 1280, 960, 2},  {2, 1279, 960, 1},  {3, 640, 480, 1},   {-4, 2560, 1440, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + " at " + std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(ZUX_InterfaceScaleFor(c.setting, c.w, c.h), c.factor);
    }
}

// The scale, the open frame and the queued tooltips are global state that outlives a test, so the
// fixture puts them back after each one.
class ScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        input->Move(-100, -100);
        glClearColor(0, 0, 0, 1);
    }
    void TearDown() override {
        // Tests leave their last frame open and it is ended here. After a skipped SetUp there is
        // none, and in2D is false.
        if (ZUX_Context().in2D) {
            ZUX_Context().tooltips.clear();
            input->Move(-100, -100);
            ZUX_EndFrame();
        }
        // Other tests count on interface pixels being screen pixels, so the factor must not stay
        // at 2.
        ZUX_SetInterfaceScale(1);
    }
    // A frame at the factor: cleared, in 2D.
    void Begin(int factor) {
        // A frame still open is ended at the factor it was begun with, before the new factor is
        // set. This lets one test draw at 1x and then at 2x.
        if (ZUX_Context().in2D) ZUX_EndFrame();
        ZUX_SetInterfaceScale(factor);
        ZUX_BeginFrame();
    }
    static Pixel At(const RgbaImage& image, int x, int y) {
        // Rows are stored one after another, four bytes a pixel: in an image 170 wide, (2, 1) is
        // pixel 172 and starts at byte 688. Alpha is dropped. There is no range check, so x and y
        // must lie inside the image.
        const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
        return Pixel{p[0], p[1], p[2]};
    }
    ScopedFakeInput input;
};

// The widgets' primitives: a bevel box, a rectangle, a field, a line, text and an icon.
void DrawScene() {
    // The coordinates are interface pixels, so the same calls serve both factors. Anything added
    // must stay within the 170 x 34 area that the comparison reads.
    ZUX_DrawBevelBox(2, 2, 60, 30, ColourLight, ColourDark, ColourFace, 255);
    ZUX_DrawRect(64, 4, 70, 9, ColourYellow, false, 255);
    ZUX_DrawFieldBox(64, 12, 40, 16);
    ZUX_DrawLine(110, 2, 110, 30, ColourWhite, 255);
    ZUX_DrawLine(112, 30, 130, 30, ColourRed, 255);
    ZUX_DrawText(ZUX_StandardFont(), 6, 6, ColourBlack, "Wg%");
    ZUX_DrawIcon(ZUX_GetIcon("eyes"), 134, 0, 0.0f, true, 255);
}

TEST_F(ScaleTest, TwiceTheSizeCoversEachInterfacePixelWithTwoByTwoScreenPixels) {
    Begin(1);
    DrawScene();
    const RgbaImage once = ReadFramePixels(0, 0, 170, 34);
    Begin(2);
    EXPECT_EQ(ZUX_ScreenWidth(), SCREEN_W / 2);
    EXPECT_EQ(ZUX_ScreenHeight(), SCREEN_H / 2);
    DrawScene();
    const RgbaImage twice = ReadFramePixels(0, 0, 340, 68);
    int differing = 0, lit = 0;
    for (int y = 0; y < twice.height; ++y)
        for (int x = 0; x < twice.width; ++x) {
            // Whole-number division maps a block of four screen pixels to one interface pixel:
            // (10, 10), (11, 10), (10, 11) and (11, 11) all compare with (5, 5).
            const Pixel expected = At(once, x / 2, y / 2);
            if (!(At(twice, x, y) == expected)) ++differing;
            if (!(expected == Pixel{0, 0, 0})) ++lit;
        }
    // Two black frames would match as well, so the scene must have lit at least some 1500
    // interface pixels, each counted four times at this size.
    EXPECT_GT(lit, 4 * 1500) << "the scene was drawn";
    EXPECT_EQ(differing, 0) << "every screen pixel is its interface pixel's, without blur";
}

TEST_F(ScaleTest, TheSmallFontMagnifiedHasNoBlurredEdges) {
    Begin(2);
    ZUX_DrawText(ZUX_SmallFont(), 10, 10, ColourWhite, "Small text, magnified");
    // The text is drawn in interface pixels but read in screen pixels, so its position and its
    // size are both doubled.
    const RgbaImage text = ReadFramePixels(20, 20, 2 * ZUX_TextWidth(ZUX_SmallFont(), "Small text, magnified"),
                                           2 * text_height(ZUX_SmallFont()));
    // Smoothing while magnifying would leave greys between 0 and 255 along the letters' edges, and
    // each would appear in this set.
    std::set<int> shades;
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x) shades.insert(At(text, x, y).r);
    EXPECT_EQ(shades, (std::set<int>{0, 255})) << "only the text's white and the black behind it";
}

TEST_F(ScaleTest, ClippingCoversTheClipsScreenPixels) {
    Begin(2);
    ZUX_SetClip(10, 10, 5, 4);  // interface rows 11..14 (the scissor's rows), columns 10..14
    ZUX_DrawRect(0, 0, 100, 100, ColourWhite, true, 255);
    ZUX_ClearClip();
    const RgbaImage frame = ReadFramePixels(0, 0, 40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // The clip in screen pixels: columns 10..14 become 20..29 and rows 11..14 become
            // 22..29.
            const bool inside = x >= 20 && x < 30 && y >= 22 && y < 30;
            // An assertion rather than an expectation, so a wrong clip stops at the first bad
            // pixel instead of reporting up to 1600 of them.
            ASSERT_EQ(At(frame, x, y) == (Pixel{255, 255, 255}), inside) << x << ", " << y;
        }
}

TEST_F(ScaleTest, TheMouseIsInInterfacePixelsForHitTestsAndThePointer) {
    Begin(2);
    const struct {
        int screenX, screenY, x, y;
    } cases[] = {{40, 41, 20, 20}, {41, 40, 20, 20}, {39, 40, 19, 20}, {0, 0, 0, 0}, {-1, -3, -1, -2}};
    // The halving rounds down, also below zero: -1 becomes -1 and -3 becomes -2. Plain C++
    // division would turn -1 into 0 and put a pointer outside the window onto the first column.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenX) + ", " + std::to_string(c.screenY));
        input->Move(c.screenX, c.screenY);
        EXPECT_EQ(ZUX_MouseX(), c.x);
        EXPECT_EQ(ZUX_MouseY(), c.y);
        // The bounds are inclusive, so a rectangle with equal corners is one pixel and must
        // contain the mouse, while its right-hand neighbour must not.
        EXPECT_TRUE(ZUX_MouseIn(c.x, c.y, c.x, c.y));
        EXPECT_FALSE(ZUX_MouseIn(c.x + 1, c.y, c.x + 1, c.y));
    }
    // The arrow at the interface's size: twice as long and as wide as at 1x.
    const auto arrowPixels = [&](int factor) {
        Begin(factor);
        // At 2x, 201 is the second screen pixel of interface pixel 100, so the arrow starts at
        // 200. The area read begins at 180 and holds the arrow at either factor.
        input->Move(201, 201);
        ZUX_DrawPointer();
        const RgbaImage frame = ReadFramePixels(180, 180, 120, 120);
        int white = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) white += At(frame, x, y) == Pixel{255, 255, 255};
        return white;
    };
    const int once = arrowPixels(1), twice = arrowPixels(2);
    EXPECT_GT(once, 40);
    // Doubling both sides gives about four times the white pixels; the range leaves room around
    // that.
    EXPECT_GE(twice, 3 * once);
    EXPECT_LE(twice, 5 * once);
    Begin(2);
    input->Move(201, 201);
    ZUX_DrawPointer();
    // Halved, this is interface pixel (101, 103), just inside the arrow from its tip; the next one
    // is (106, 116).
    EXPECT_EQ(ReadPixel(202, 206), (Pixel{255, 255, 255})) << "the tip at interface pixel (100, 100)";
    EXPECT_EQ(ReadPixel(213, 233), (Pixel{255, 255, 255})) << "the stem, twice as long";
    input->Move(-100, -100);
}

TEST_F(ScaleTest, TooltipsAndTheLogKeepToTheInterfacesEdges) {
    Begin(2);
    EXPECT_EQ(ZUX_GetLog().top, ZUX_ScreenHeight() - 10 * ZUX_TextHeight() - 60);
    // Starting three pixels from the edge, the text would run off the screen, so the tooltip has
    // to move left until it ends at the last column.
    ZUX_Tooltip(ZUX_ScreenWidth() - 3, 0, "At the right edge");
    // Tooltips are queued and drawn later; flushing draws them now, so the pixels can be read
    // inside this frame.
    ZUX_FlushTooltips();
    // White at alpha 128 over black, up to the screen's last column.
    EXPECT_NEAR(ReadPixel(SCREEN_W - 1, 4).r, 128, 2);
    const int w = ZUX_TextWidth(ZUX_StandardFont(), "At the right edge") + 4;
    EXPECT_NEAR(ReadPixel(SCREEN_W - 2 * w, 4).r, 128, 2);
    // The tooltip is w interface pixels wide, hence 2 * w screen columns. The column before was
    // still lit and this one is black, which fixes its left edge exactly.
    EXPECT_EQ(ReadPixel(SCREEN_W - 2 * w - 1, 4), (Pixel{0, 0, 0}));
    ZUX_SetInterfaceScale(1);
    // The log's place follows the factor at once, without a new frame.
    EXPECT_EQ(ZUX_GetLog().top, SCREEN_H - 10 * ZUX_TextHeight() - 60);
}

}  // namespace
