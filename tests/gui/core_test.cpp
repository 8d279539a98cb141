// Toolkit start-up state, colours, icons, 2D/3D switching, clipping and the pointer.
#include <gtest/gtest.h>
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Checks the toolkit as one running instance: its start values, colour table, icon registry,
// matrix and clip handling, pointer and restart. The tests share that instance and the GL state,
// so those that change the clear colour, frame rate or error flag put them back. The order matters
// at the end, where two tests replace the screen and so must run after the others. TearDown closes
// a frame that a test left open.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        input->Move(-100, -100);
    }
    void TearDown() override {
        if (ZUX_Context().in2D) ZUX_EndFrame();
    }
    // Shows whether pushes and pops balance: entering 2D should add one level and ending the frame
    // should take it away.
    GLint ModelviewDepth() {
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        return depth;
    }
    ScopedFakeInput input;
};

TEST_F(CoreTest, StartsWithTheFixedGLState) {
    EXPECT_TRUE(ZUX_IsInitialised());
    EXPECT_FALSE(ZUX_Context().errorLogged);
    // Holds as long as the tests that change the rate set it back to 45.
    EXPECT_EQ(ZUX_FrameRate(), 45);
    GLint shade = 0, front = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(shade, GL_FLAT);
    EXPECT_EQ(front, GL_CCW);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_NE(ZUX_StandardFont(), nullptr);
    EXPECT_NE(ZUX_SmallFont(), nullptr);
}

TEST_F(CoreTest, ColourSchemeFollowsTheTable) {
    // The components are compared exactly, which needs a true-colour mode: a 5-bit channel would
    // turn 147 into 148.
    struct Case {
        int colour, r, g, b;
    } cases[] = {
        {ColourMask, 255, 0, 255},         {ColourBlack, 0, 0, 0},
        {ColourWhite, 255, 255, 255},      {ColourYellow, 255, 255, 0},
        {ColourRed, 230, 0, 0},            {ColourButtonHover, 55, 55, 255},
        {ColourFace, 147, 147, 147},       {ColourLight, 211, 211, 211},
        {ColourDark, 107, 107, 107},       {ColourTitleBar, 3, 3, 255},
        {ColourTitleLight, 179, 179, 179}, {ColourTitleDark, 79, 79, 79},
        {ColourMessageText, 35, 35, 35},   {ColourFieldFill, 255, 255, 255},
        {ColourFieldLight, 0, 0, 0},       {ColourFieldDark, 212, 208, 200},
        {ColourViewerBack, 129, 162, 255}, {ColourMenuBar, 0, 0, 240},
        {ColourListBack, 219, 219, 219},   {ColourListEdge, 111, 111, 111},
        {ColourTrackEdge, 131, 131, 131},  {ColourScrollKnob, 83, 83, 255},
        {ColourScrollKnobDark, 3, 3, 131},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getr(c.colour), c.r);
        EXPECT_EQ(getg(c.colour), c.g);
        EXPECT_EQ(getb(c.colour), c.b);
    }
}

TEST_F(CoreTest, IconRegistryHoldsThePlaceholderAndTheDatafileIcons) {
    ASSERT_GT(ZUX_IconCount(), 2);
    EXPECT_EQ(ZUX_Context().icons[0].name, "(no texture)");
    // Index 0 is the placeholder and also the answer for an unknown name, so only a result above 0
    // means that the icon was found.
    const int yes = ZUX_FindIcon("yes");
    const int sep = ZUX_FindIcon("seperator");
    EXPECT_GT(yes, 0);
    EXPECT_GT(sep, 0);
    EXPECT_EQ(ZUX_GetIcon("seperator").width, 6);
    EXPECT_EQ(ZUX_GetIcon("yes").texture, ZUX_GetIconByIndex(yes).texture);
    EXPECT_NE(ZUX_GetIcon("yes").texture, ZUX_GetDefaultIcon().texture);
    // Unknown names, other case, bad indexes: the placeholder.
    for (const char* name : {"no such icon", "YES", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(ZUX_FindIcon(name), 0);
    EXPECT_EQ(ZUX_GetIcon("no such icon").texture, ZUX_GetDefaultIcon().texture);
    EXPECT_EQ(ZUX_GetIconByIndex(-1).texture, ZUX_GetDefaultIcon().texture);
    // The count is one past the last valid index.
    EXPECT_EQ(ZUX_GetIconByIndex(ZUX_IconCount()).texture, ZUX_GetDefaultIcon().texture);
}

TEST_F(CoreTest, MissingIconIsAWhite32By32Square) {
    const TextureClass tex = ZUX_GetIcon("no such icon");
    EXPECT_EQ(tex.width, 32);
    EXPECT_EQ(tex.height, 32);
    // Has to come before ZUX_BeginFrame, which clears with the colour set at that moment.
    glClearColor(0, 0, 0, 1);
    ZUX_BeginFrame();
    ZUX_DrawIcon(tex, 50, 50, 0, true, 255);
    const Pixel white{255, 255, 255}, black{0, 0, 0};
    // Drawn at 50 and 32 wide, the square covers 50 to 81. Probing 81 and 82 catches a size that
    // is off by one in either direction.
    EXPECT_EQ(ReadPixel(50, 50), white);
    EXPECT_EQ(ReadPixel(81, 81), white);
    EXPECT_EQ(ReadPixel(81, 50), white);
    EXPECT_EQ(ReadPixel(82, 60), black);
    EXPECT_EQ(ReadPixel(60, 82), black);
}

TEST_F(CoreTest, EnterTwicePushesOnceAndEndFrameRestores) {
    const GLint base = ModelviewDepth();
    ZUX_Enter2D();
    // A second push here would outlive the frame, as ZUX_EndFrame takes off only one level.
    ZUX_Enter2D();
    EXPECT_EQ(ModelviewDepth(), base + 1);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    ZUX_EndFrame();
    EXPECT_EQ(ModelviewDepth(), base);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(ZUX_Context().in2D);
    // Without 2D mode, ending a frame only flips.
    ZUX_EndFrame();
    // A pop without a matching push would show here as a depth below the base.
    EXPECT_EQ(ModelviewDepth(), base);
}

TEST_F(CoreTest, ClipIsRemovedAtFrameEnd) {
    ZUX_BeginFrame();
    ZUX_SetClip(10, 20, 100, 50);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 10);
    // GL measures the box from the bottom of the screen, so the top edge has to be turned round:
    // on a screen 480 high this is 480 - 20 - 50 - 1 = 409.
    EXPECT_EQ(box[1], SCREEN_H - 20 - 50 - 1);
    EXPECT_EQ(box[2], 100);
    EXPECT_EQ(box[3], 50);
    ZUX_EndFrame();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(ZUX_Context().clipActive);
}

TEST_F(CoreTest, ClipRestrictsDrawing) {
    glClearColor(0, 0, 0, 1);
    ZUX_BeginFrame();
    ZUX_SetClip(100, 100, 20, 20);
    // The rectangle reaches 10 pixels past the clip on each side, so 95 and 125 lie inside the
    // rectangle but outside the clip.
    ZUX_DrawRect(90, 90, 130, 130, ColourWhite, true, 255);
    ZUX_ClearClip();
    EXPECT_EQ(ReadPixel(110, 110), (Pixel{255, 255, 255}));
    EXPECT_EQ(ReadPixel(95, 110), (Pixel{0, 0, 0}));
    EXPECT_EQ(ReadPixel(125, 110), (Pixel{0, 0, 0}));
}

TEST_F(CoreTest, ClearScreenTakesEffectFromTheNextClear) {
    glClearColor(0, 0, 0, 1);
    ZUX_ClearScreen(makecol(255, 0, 0));
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 1.0f);
    EXPECT_FLOAT_EQ(clear[1], 0.0f);
    EXPECT_FLOAT_EQ(clear[3], 1.0f);
    ZUX_Enter2D();
    // Entering 2D mode does not clear, so the old black is still there. The red appears only once
    // ZUX_BeginFrame clears.
    EXPECT_EQ(ReadPixel(5, 5), (Pixel{0, 0, 0}));
    ZUX_EndFrame();
    ZUX_BeginFrame();
    EXPECT_EQ(ReadPixel(5, 5), (Pixel{255, 0, 0}));
    // The clear colour is shared GL state, and other tests count on black.
    glClearColor(0, 0, 0, 1);
}

TEST_F(CoreTest, PointerIsWhiteAndTurnsYellowWhileAButtonIsHeld) {
    // Shadow pixels below the arrow's stem, for the shadow offsets 6 and 3.
    struct Case {
        int buttons;
        Pixel arrow;
        // Taking the offset away leads back into the stem: 212, 222 less 6 is 206, 216, and 209,
        // 220 less 3 is 206, 217.
        int shadowX, shadowY;
    } cases[] = {{0, {255, 255, 255}, 212, 222}, {1, {255, 255, 0}, 209, 220},
                 {2, {255, 255, 0}, 209, 220}};
    // A black shadow needs a lighter ground to show at all. At alpha 128 it leaves 128 * 127 /
    // 255, about 64.
    const Pixel grey{128, 128, 128};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        glClearColor(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1);
        ZUX_BeginFrame();
        input->Move(200, 200);
        input->mb = c.buttons;
        ZUX_DrawPointer();
        EXPECT_EQ(ReadPixel(202, 206), c.arrow);  // inside the triangle
        EXPECT_EQ(ReadPixel(206, 216), c.arrow);  // inside the stem
        const Pixel shadow = ReadPixel(c.shadowX, c.shadowY);
        EXPECT_NEAR(shadow.r, 64, 2);  // black at alpha 128 over grey
        EXPECT_NEAR(shadow.b, 64, 2);
        EXPECT_EQ(ReadPixel(230, 230), grey);
        input->mb = 0;
        input->Move(-100, -100);
        ZUX_EndFrame();
    }
    glClearColor(0, 0, 0, 1);
}

TEST_F(CoreTest, ReplacingTheStandardFontKeepsTheNewOne) {
    FONT* before = ZUX_StandardFont();
    ASSERT_NE(before, nullptr);
    ZUX_SetStandardFont(before);  // the same font is not destroyed
    EXPECT_EQ(ZUX_StandardFont(), before);
    // Measuring text uses the font's data, so this checks more than the pointer.
    EXPECT_GT(text_length(ZUX_StandardFont(), "W"), 0);
}

TEST_F(CoreTest, LogGeometryIsSetAtStartUp) {
    const MessageLog& log = ZUX_GetLog();
    EXPECT_EQ(log.maxLines, 10);
    EXPECT_EQ(log.left, 3);
    // With text 14 high on a screen 480 high, the top would be 480 - 140 - 60 = 280.
    EXPECT_EQ(log.top, SCREEN_H - 10 * ZUX_TextHeight() - 60);
    EXPECT_EQ(log.colour, ColourWhite);
    EXPECT_EQ(log.lifetime, 12);
}

// Last but one: another screen mode in place of this one. The error log's
// state is kept for the end (no message between: an xmessage would wait
// here for ever), and so are the frame rate, the scale and the log's lines;
// fonts and icons are made anew and draw.
TEST_F(CoreTest, ZYReopenOpensAnotherModeAndKeepsWhatItOwes) {
    const int icons = ZUX_IconCount();
    ZUX_Context().errorLogged = true;
    // Rate and scale get values other than the usual 45 and 1, so that a reset to the defaults
    // cannot pass for a kept value.
    ZUX_SetFrameRate(30);
    ZUX_SetInterfaceScale(2);
    ZUX_GetLog().lines.clear();
    ZUX_Log("kept through the new screen");
    std::string cwd = std::filesystem::current_path().string();
    // The directory that holds the datafiles is current only during the call. The result is tested
    // after moving back, so a failure does not leave the process there.
    ASSERT_EQ(chdir(DistDir().c_str()), 0);
    const bool ok = ZUX_Reopen(800, 600, 32, true);
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    ASSERT_TRUE(ok);
    EXPECT_EQ(SCREEN_W, 800);
    EXPECT_EQ(SCREEN_H, 600);
    EXPECT_TRUE(ZUX_Windowed());
    EXPECT_TRUE(ZUX_Context().errorLogged) << "told once, at the end";
    EXPECT_EQ(ZUX_FrameRate(), 30);
    EXPECT_EQ(ZUX_InterfaceScale(), 2);
    // At scale 2 the interface measures half the screen, 400 by 300, which is why the log is
    // placed from 300 and not 600.
    EXPECT_EQ(ZUX_ScreenWidth(), 400);
    EXPECT_EQ(ZUX_GetLog().top, 300 - 10 * ZUX_TextHeight() - 60) << "placed for the interface";
    ASSERT_EQ(ZUX_GetLog().lines.size(), 1u);
    EXPECT_EQ(ZUX_IconCount(), icons);
    // The new context's textures draw: a white icon square, 2x.
    ZUX_SetInterfaceScale(1);
    glClearColor(0, 0, 0, 1);
    ZUX_BeginFrame();
    ZUX_DrawIcon(ZUX_GetIcon("no such icon"), 10, 10, 0.0f, false, 255);
    ZUX_DrawText(ZUX_StandardFont(), 60, 10, ColourWhite, "W");
    EXPECT_EQ(ReadPixel(20, 20), (Pixel{255, 255, 255}));
    // Counts bright pixels in the box of the letter, which needs no knowledge of the exact glyph
    // shape.
    int lit = 0;
    for (int y = 10; y < 10 + ZUX_TextHeight(); ++y)
        for (int x = 60; x < 60 + ZUX_TextWidth(ZUX_StandardFont(), "W"); ++x) lit += ReadPixel(x, y).r > 200;
    EXPECT_GT(lit, 5) << "the glyph atlas was made again";
    input->Move(-100, -100);
    ZUX_EndFrame();
    // Cleared by hand because the flag survives a reopen and would otherwise still be set at
    // shutdown.
    ZUX_Context().errorLogged = false;
    ZUX_GetLog().lines.clear();
    ZUX_SetFrameRate(45);
}

// Last: a second start-up replaces the first instance.
TEST_F(CoreTest, ZZInitTwiceStartsOver) {
    const int icons = ZUX_IconCount();
    ZUX_Context().errorLogged = false;
    // Focus and log position get values that a fresh start must overwrite. Unlike ZUX_Reopen,
    // ZUX_Init carries neither over and takes the frame rate from its argument.
    ZUX_SetFocus(9);
    ZUX_Context().log.top = 1;
    std::string cwd = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(DistDir().c_str()), 0);
    const bool ok = ZUX_Init(640, 480, 32, true, 30);
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ZUX_IconCount(), icons);
    EXPECT_EQ(ZUX_FrameRate(), 30);
    EXPECT_EQ(ZUX_CurrentFocus(), 0);
    EXPECT_EQ(ZUX_GetLog().top, SCREEN_H - 10 * ZUX_TextHeight() - 60);
    EXPECT_NE(ZUX_StandardFont(), nullptr);
    ZUX_SetFrameRate(45);
}

}  // namespace
