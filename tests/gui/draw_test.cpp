// Drawing primitives read back from the frame buffer: exact pixel coverage,
// bevel edges, rotated textures, tooltip placement and literal text.
#include <gtest/gtest.h>
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_draw.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <vector>

namespace {

// Draws with the toolkit's primitives into an open 2D frame and checks the pixels read back from
// it. The frame starts from a black clear colour, so a pixel that is not black counts as drawn.
// Quads are gathered and reach the buffer late, but reading a pixel draws them first; glClear is a
// plain GL call, so the tests read their results before they clear for the next case. The batch
// tests at the end use the same fixture to check when gathered quads go out.
const Pixel kBlack{0, 0, 0};
const Pixel kWhite{255, 255, 255};

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from here before a frame is begun, but TearDown still runs; its in2D
        // test keeps it from ending a frame that was never opened.
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        glClearColor(0, 0, 0, 1);
        ZUX_BeginFrame();
    }
    void TearDown() override {
        if (ZUX_Context().in2D) {
            // A test may leave a tooltip queued, as the one with the cut text does, and the end of
            // the frame would draw it.
            ZUX_Context().tooltips.clear();
            // Keep the pointer out of the way of later reads.
            input->Move(-100, -100);
            ZUX_EndFrame();
        }
    }
    // Pixels in [x1..x2] x [y1..y2] that are not black.
    int LitPixels(int x1, int y1, int x2, int y2) {
        // Both bounds are inclusive, so 17..23 by 27..33 looks at 7 x 7 = 49 pixels. Callers pass
        // a window wider than the shape, so that stray pixels beside it are counted too.
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (!(ReadPixel(x, y) == kBlack)) ++n;
        return n;
    }
    // As a member it exists before SetUp and outlasts TearDown, which still moves the pointer
    // through it.
    ScopedFakeInput input;
};

TEST_F(DrawTest, OnePixelRectanglesCoverExactlyOnePixel) {
    for (bool filled : {true, false}) {
        SCOPED_TRACE(filled ? "filled" : "outline");
        glClear(GL_COLOR_BUFFER_BIT);
        ZUX_DrawRect(20, 30, 20, 30, ColourWhite, filled, 255);
        EXPECT_EQ(ReadPixel(20, 30), kWhite);
        // A count of 1 in a window with three pixels of margin rules out a neighbour lit by
        // rounding.
        EXPECT_EQ(LitPixels(17, 27, 23, 33), 1);
    }
}

TEST_F(DrawTest, RectanglesAreInclusiveOfBothCorners) {
    ZUX_DrawRect(10, 10, 19, 14, ColourWhite, true, 255);
    // Columns 10..19 and rows 10..14 make 10 x 5 = 50; leaving out the far corner would give 9 x 4
    // = 36.
    EXPECT_EQ(LitPixels(8, 8, 21, 16), 10 * 5);
    glClear(GL_COLOR_BUFFER_BIT);
    ZUX_DrawRect(10, 10, 19, 14, ColourWhite, false, 255);
    // Two full rows of 10 and two sides of 3 (rows 11 to 13) make 26, with each corner counted
    // once.
    EXPECT_EQ(LitPixels(8, 8, 21, 16), 2 * 10 + 2 * 3);
    EXPECT_EQ(ReadPixel(15, 12), kBlack);
    glClear(GL_COLOR_BUFFER_BIT);
    // Takes a size instead of a second corner: 10 by 5 from (10, 10) ends at (19, 14), the same
    // rectangle as above.
    ZUX_DrawRectWH(10, 10, 10, 5, ColourWhite, true, 255);
    EXPECT_EQ(LitPixels(8, 8, 21, 16), 10 * 5);
}

TEST_F(DrawTest, LinesIncludeBothEnds) {
    ZUX_DrawLine(5, 40, 15, 40, ColourWhite, 255);
    EXPECT_EQ(LitPixels(3, 38, 17, 42), 11);
    glClear(GL_COLOR_BUFFER_BIT);
    ZUX_DrawLine(5, 40, 5, 50, ColourWhite, 255);
    EXPECT_EQ(LitPixels(3, 38, 7, 52), 11);
}

TEST_F(DrawTest, BevelBoxWithMaskFillDrawsOnlyItsEdges) {
    ZUX_DrawBevelBox(40, 40, 60, 50, ColourLight, ColourDark, ColourMask, 255);
    const Pixel light{211, 211, 211}, dark{107, 107, 107};
    EXPECT_EQ(ReadPixel(45, 40), light);   // top
    EXPECT_EQ(ReadPixel(40, 45), light);   // left
    EXPECT_EQ(ReadPixel(45, 50), dark);    // bottom
    EXPECT_EQ(ReadPixel(60, 45), dark);    // right
    EXPECT_EQ(LitPixels(41, 41, 59, 49), 0);
    // The box is 21 pixels wide and has 9 rows between its top and bottom edges: 42 + 18 = 60 edge
    // pixels.
    EXPECT_EQ(LitPixels(38, 38, 62, 52), 2 * 21 + 2 * 9);

    glClear(GL_COLOR_BUFFER_BIT);
    ZUX_DrawBevelBox(40, 40, 60, 50, ColourLight, ColourDark, ColourFace, 255);
    EXPECT_EQ(ReadPixel(50, 45), (Pixel{147, 147, 147}));
}

// The back buffer's pixels in [x1..x2] x [y1..y2] (y downwards), in one read.
std::vector<unsigned char> Pixels(int x1, int y1, int x2, int y2) {
    std::vector<unsigned char> out(static_cast<size_t>((x2 - x1 + 1) * (y2 - y1 + 1) * 4));
    // glReadPixels sees only what GL has been given, so the gathered quads must go out first.
    ZUX_FlushQuads();
    glFinish();
    glReadBuffer(GL_BACK);
    // GL counts rows from the bottom, so the lowest wanted row, y2, is where the read starts. The
    // rows come back bottom first, which does no harm while images from this function are compared
    // only with each other.
    glReadPixels(x1, SCREEN_H - 1 - y2, x2 - x1 + 1, y2 - y1 + 1, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

// Bevel boxes are batched: they give the very pixels of a filled rectangle
// and four lines drawn one by one, over a background, opaque and blended,
// in either corner order and as thin as a pixel.
TEST_F(DrawTest, BevelBoxesDrawWhatTheirRectangleAndLinesDraw) {
    struct Box {
        int x1, y1, x2, y2, fill, alpha;
    };
    // Besides the plain box there are one a pixel wide (x 41 to 41), one a pixel high (y 45 to
    // 45), one with its corners swapped and one of 2 x 2 pixels that is all edge.
    const Box boxes[] = {
        {40, 40, 60, 50, ColourFace, 255}, {40, 40, 60, 50, ColourMask, 255},
        {40, 40, 60, 50, ColourFace, 120}, {41, 43, 41, 52, ColourFace, 200},
        {30, 45, 70, 45, ColourMask, 90},  {60, 50, 40, 40, ColourFace, 255},
        {45, 44, 46, 45, ColourFace, 60},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(testing::Message() << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2 << " alpha " << b.alpha);
        glClear(GL_COLOR_BUFFER_BIT);
        // The red background shows through wherever alpha is below 255, so a pixel blended once
        // too often or too seldom changes the image.
        ZUX_DrawRect(20, 30, 80, 60, ColourRed, true, 255);
        ZUX_DrawBevelBox(b.x1, b.y1, b.x2, b.y2, ColourLight, ColourDark, b.fill, b.alpha);
        const std::vector<unsigned char> batched = Pixels(15, 25, 85, 65);
        glClear(GL_COLOR_BUFFER_BIT);
        ZUX_DrawRect(20, 30, 80, 60, ColourRed, true, 255);
        if (b.fill != ColourMask) ZUX_DrawRect(b.x1, b.y1, b.x2, b.y2, b.fill, true, b.alpha);
        // The order of the lines matters where they meet: at the top right corner the dark right
        // line comes after the light top one, and with alpha 120 both leave their share in the
        // pixel.
        ZUX_DrawLine(b.x1, b.y1, b.x2, b.y1, ColourLight, b.alpha);
        ZUX_DrawLine(b.x1, b.y1, b.x1, b.y2, ColourLight, b.alpha);
        ZUX_DrawLine(b.x1, b.y2, b.x2, b.y2, ColourDark, b.alpha);
        ZUX_DrawLine(b.x2, b.y1, b.x2, b.y2, ColourDark, b.alpha);
        EXPECT_TRUE(Pixels(15, 25, 85, 65) == batched);
    }
}

TEST_F(DrawTest, PrimitivesResetColourAndBlendingOnceDrawn) {
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    struct Case {
        const char* name;
        // A lambda without captures converts to a plain function pointer, so each case carries its
        // own call.
        void (*draw)();
    } cases[] = {
        {"line", [] { ZUX_DrawLine(1, 1, 5, 5, ColourRed, 100); }},
        {"rect", [] { ZUX_DrawRect(1, 1, 5, 5, ColourRed, true, 100); }},
        {"outline", [] { ZUX_DrawRect(1, 1, 5, 5, ColourRed, false, 255); }},
        {"text", [] { ZUX_DrawText(ZUX_StandardFont(), 1, 1, ColourRed, "Ab"); }},
        {"window", [] { ZUX_DrawWindow(1, 1, 50, 50, 128, "%s", "T"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case: white left over from the case before would hide a primitive that
        // does not reset the colour.
        glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
        c.draw();
        ZUX_FlushQuads();  // quads are drawn in batches
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_FLOAT_EQ(colour[0], 1.0f);
        EXPECT_FLOAT_EQ(colour[1], 1.0f);
        EXPECT_FLOAT_EQ(colour[2], 1.0f);
        EXPECT_FLOAT_EQ(colour[3], 1.0f);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
}

TEST_F(DrawTest, HalfTransparentRectangleBlends) {
    ZUX_DrawRect(10, 10, 12, 12, ColourWhite, true, 128);
    const Pixel p = ReadPixel(11, 11);
    // White at alpha 128 over black gives 255 * 128 / 255 = 128; the tolerance allows for rounding
    // in GL.
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_NEAR(p.g, 128, 2);
}

// A 32x32 bitmap: top-left quarter red, the rest blue.
TextureClass CornerTexture() {
    BITMAP* bmp = create_bitmap(32, 32);
    clear_to_color(bmp, makecol(0, 0, 255));
    // rectfill includes its far corner, so 0..15 covers 16 of the 32 pixels each way.
    rectfill(bmp, 0, 0, 15, 15, makecol(255, 0, 0));
    TextureClass tex;
    tex.CreateFromBitmap(bmp);
    destroy_bitmap(bmp);
    // The texture is handed to the caller, who has to call Release when done with it.
    return tex;
}

TEST_F(DrawTest, TextureIsUprightAndTurnsClockwise) {
    const Pixel red{255, 0, 0}, blue{0, 0, 255};
    TextureClass tex = CornerTexture();
    // Quadrant centres of a 32x32 quad at (100, 100).
    const int l = 108, r = 124, t = 108, b = 124;
    // A full turn is 256 units: 64 takes the red quarter from the top left to the top right, 128
    // to the bottom right.
    struct Case {
        float angle;
        int redX, redY;
    } cases[] = {{0, l, t}, {64, r, t}, {128, r, b}, {192, l, b}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        glClear(GL_COLOR_BUFFER_BIT);
        ZUX_DrawTexture(tex, 100, 100, 32, 32, c.angle, false, 255);
        for (int x : {l, r})
            for (int y : {t, b}) EXPECT_EQ(ReadPixel(x, y), (x == c.redX && y == c.redY) ? red : blue);
    }
    tex.Release();
}

TEST_F(DrawTest, MaskedTextureDropsMaskColourPixels) {
    BITMAP* bmp = create_bitmap(16, 16);
    clear_to_color(bmp, ColourMask);
    // Only columns 0 to 7 get a colour; columns 8 to 15 keep the mask colour and must not be
    // drawn. Below, x 203 falls in column 3 and x 212 in column 12.
    rectfill(bmp, 0, 0, 7, 15, makecol(0, 255, 0));
    TextureClass tex;
    tex.CreateFromBitmap(bmp);
    destroy_bitmap(bmp);
    ZUX_DrawIcon(tex, 200, 200, 0, true, 255);
    EXPECT_EQ(ReadPixel(203, 208), (Pixel{0, 255, 0}));
    EXPECT_EQ(ReadPixel(212, 208), kBlack);
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    tex.Release();
}

TEST_F(DrawTest, TooltipNearBottomRightIsClampedToTheScreenEdge) {
    const char* text = "Tip";
    const int w = ZUX_TextWidth(ZUX_StandardFont(), text) + 4;
    const int h = ZUX_TextHeight() + 4;
    // The box is wider than the 5 pixels left beside this point, so it has to be moved back to
    // fit.
    ZUX_Tooltip(SCREEN_W - 5, SCREEN_H - 3, "%s", text);
    ZUX_FlushTooltips();
    EXPECT_TRUE(ZUX_Context().tooltips.empty());
    // The box spans SCREEN_W - w .. SCREEN_W and its shadow lies off-screen.
    const int bx = SCREEN_W - w, by = SCREEN_H - h;
    EXPECT_FALSE(ReadPixel(bx, by) == kBlack);
    // Black just left of the box and just above it pins its corner to (bx, by).
    EXPECT_EQ(ReadPixel(bx - 1, by), kBlack);
    EXPECT_EQ(ReadPixel(bx, by - 1), kBlack);
    EXPECT_FALSE(ReadPixel(SCREEN_W - 1, SCREEN_H - 1) == kBlack);
}

TEST_F(DrawTest, TooltipsAreDrawnAtFrameEndAndTheQueueEmptied) {
    // The percent sign sits in the argument, not in the format: the queue holds finished text,
    // which must not be formatted a second time.
    ZUX_Tooltip(50, 50, "%s", "100%d");
    ASSERT_EQ(ZUX_Context().tooltips.size(), 1u);
    EXPECT_EQ(ZUX_Context().tooltips[0].text, "100%d");
    // Queuing alone draws nothing; the same pixel is lit once ZUX_Leave2D has drawn the queue.
    EXPECT_EQ(ReadPixel(51, 51), kBlack);
    ZUX_Leave2D();
    EXPECT_TRUE(ZUX_Context().tooltips.empty());
    EXPECT_FALSE(ReadPixel(51, 51) == kBlack);
}

// The image of a text drawn in one call against the same glyphs drawn one by one.
TEST_F(DrawTest, PercentSignsInTextAreDrawnLiterally) {
    FONT* f = ZUX_StandardFont();
    const int y = 100, h = ZUX_TextHeight();
    // Collects the pixels row by row in a fixed order, so two images of the same width can be
    // compared as vectors.
    auto image = [&](int x0, int width) {
        std::vector<Pixel> px;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x0; xx < x0 + width; ++xx) px.push_back(ReadPixel(xx, yy));
        return px;
    };
    const int width = ZUX_TextWidth(f, "%d%s") + 2;
    ZUX_DrawText(f, 10, y, ColourWhite, "%");
    // Each glyph starts where the text before it ends, measured over that whole text.
    ZUX_DrawText(f, 10 + ZUX_TextWidth(f, "%"), y, ColourWhite, "d");
    ZUX_DrawText(f, 10 + ZUX_TextWidth(f, "%d"), y, ColourWhite, "%");
    ZUX_DrawText(f, 10 + ZUX_TextWidth(f, "%d%"), y, ColourWhite, "s");
    const std::vector<Pixel> glyphs = image(10, width);
    // Without this, two blank images would compare equal and the cases below would pass with
    // nothing drawn.
    ASSERT_GT(LitPixels(10, y, 10 + width, y + h - 1), 0);

    struct Case {
        const char* name;
        void (*draw)(int x, int y);
    } cases[] = {
        {"DrawText", [](int x, int y) { ZUX_DrawText(ZUX_StandardFont(), x, y, ColourWhite, "%d%s"); }},
        {"Print", [](int x, int y) { ZUX_Print(x, y, ColourWhite, "%s", "%d%s"); }},
        {"Printf", [](int x, int y) { ZUX_Printf(ZUX_StandardFont(), x, y, ColourWhite, "%s%s", "%d", "%s"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        c.draw(10, y);
        EXPECT_EQ(image(10, width), glyphs);
    }
}

TEST_F(DrawTest, LongFormattedTextIsCut) {
    std::string longText(2000, 'W');
    ZUX_Tooltip(0, 0, "%s", longText.c_str());
    // Of 2000 characters 499 are kept. The text is checked in the queue, without drawing it.
    EXPECT_EQ(ZUX_Context().tooltips.back().text.size(), 499u);
}

TEST_F(DrawTest, WindowHasTitleBarAndBody) {
    const int th = ZUX_TextHeight();
    ZUX_DrawWindow(100, 100, 300, 200, 255, "%s", "Title");
    // x 250 lies well to the right of the short title, so the bar's own colour is read and not a
    // glyph.
    EXPECT_EQ(ReadPixel(250, 100 + 2), (Pixel{3, 3, 255}));
    EXPECT_EQ(ReadPixel(250, 100 + th + 10), (Pixel{147, 147, 147}));
    EXPECT_EQ(ReadPixel(200, 100), (Pixel{179, 179, 179}));
    EXPECT_EQ(ReadPixel(200, 200), (Pixel{107, 107, 107}));
}

TEST_F(DrawTest, FieldBoxIsSunkenAndWhite) {
    ZUX_DrawFieldBox(10, 10, 50, 20);
    EXPECT_EQ(ReadPixel(30, 20), kWhite);
    EXPECT_EQ(ReadPixel(30, 11), kBlack);  // ColourFieldLight top edge is black
    // The last two arguments are a size: 50 by 20 from (10, 10) ends at column 59 and row 29,
    // where the light edges are.
    EXPECT_EQ(ReadPixel(30, 29), (Pixel{212, 208, 200}));
    EXPECT_EQ(ReadPixel(59, 20), (Pixel{212, 208, 200}));
}

}  // namespace

namespace {

// Quads are gathered while they share their state and drawn when something
// else comes: the frame must look as if each had been drawn at once.
class QuadBatchTest : public DrawTest {};

TEST_F(QuadBatchTest, QuadsOfOneStateGoTogetherAndAnotherStateStartsAnewBatch) {
    ZUX_DrawRect(10, 10, 20, 20, ColourRed, true, 255);
    ZUX_DrawBevelBox(30, 10, 40, 20, ColourLight, ColourDark, ColourFace, 255);
    EXPECT_EQ(ZUX_Context().quads.corners.size(), 6u * 4u) << "a rectangle and a bevel box of five quads";
    ZUX_DrawRect(10, 30, 20, 40, ColourRed, true, 128);  // blended: another state
    // The change of state sends the six earlier quads to GL, leaving only the four corners of the
    // new one.
    EXPECT_EQ(ZUX_Context().quads.corners.size(), 4u);
    EXPECT_EQ(ReadPixel(15, 15), (Pixel{230, 0, 0}));  // ColourRed
    EXPECT_TRUE(ZUX_Context().quads.corners.empty()) << "reading the frame draws what was gathered";
}

// Plain and textured quads alternate and overlap here. Gathering them by state across such changes
// would draw the last rectangle under the icon or the text over the wrong neighbour.
TEST_F(QuadBatchTest, LaterQuadsCoverEarlierOnesWhateverTheirState) {
    const int blue = makecol(0, 0, 255), green = makecol(0, 255, 0);
    TextureClass placeholder;  // white, with a red diagonal
    placeholder.CreateFromBitmap(nullptr);
    ZUX_DrawRect(10, 10, 70, 70, blue, true, 255);
    ZUX_DrawIcon(placeholder, 20, 20, 0.0f, true, 255);
    ZUX_DrawRect(36, 30, 44, 40, ColourRed, true, 255);
    ZUX_DrawText(ZUX_StandardFont(), 46, 54, green, "MM");
    ZUX_DrawRect(12, 12, 14, 14, green, true, 255);
    EXPECT_EQ(ReadPixel(65, 65), (Pixel{0, 0, 255})) << "the first rectangle";
    EXPECT_EQ(ReadPixel(30, 22), kWhite) << "the icon over it";
    EXPECT_EQ(ReadPixel(40, 35), (Pixel{230, 0, 0})) << "a rectangle over the icon";
    EXPECT_EQ(ReadPixel(13, 13), (Pixel{0, 255, 0})) << "the last rectangle over the first";
    // Counts pure green pixels instead of testing fixed places, which would tie the test to the
    // font's glyph shapes.
    int greenText = 0;
    for (int y = 54; y < 54 + ZUX_TextHeight(); ++y)
        for (int x = 46; x < 46 + ZUX_TextWidth(ZUX_StandardFont(), "MM"); ++x)
            if (ReadPixel(x, y) == (Pixel{0, 255, 0})) ++greenText;
    EXPECT_GT(greenText, 4) << "the text over the first rectangle";
    placeholder.Release();
}

TEST_F(QuadBatchTest, ClipsAndReleasedTexturesApplyToWhatWasDrawnBeforeThem) {
    ZUX_DrawRect(10, 10, 30, 30, ColourWhite, true, 255);
    ZUX_SetClip(0, 0, 20, 20);  // comes after the rectangle: it stays whole
    ZUX_DrawRect(40, 10, 60, 30, ColourWhite, true, 255);  // inside the clip's reach: none of it
    ZUX_DrawRect(0, 40, 30, 60, ColourWhite, true, 255);   // outside it
    // Has to draw the gathered rectangles while the clip still holds; drawn later, they would show
    // at (50, 20) and (10, 50).
    ZUX_ClearClip();
    EXPECT_EQ(ReadPixel(28, 28), kWhite);
    EXPECT_EQ(ReadPixel(50, 20), kBlack);
    EXPECT_EQ(ReadPixel(10, 50), kBlack);

    TextureClass placeholder;
    placeholder.CreateFromBitmap(nullptr);
    ZUX_DrawIcon(placeholder, 100, 100, 0.0f, false, 255);
    // The icon may still be waiting in the batch, so it must be drawn before its texture is freed.
    placeholder.Release();
    EXPECT_EQ(ReadPixel(120, 105), kWhite) << "drawn before its texture went";
}

}  // namespace
