// Screenshots through the input seam: F12 at a frame's end saves the frame
// as shown (tooltips, no pointer) as a PNG that an independent decoder reads
// back to the pixels GL gave; one shot a press, dated names, Shift+F12 and
// button requests, and failures that are logged, told in an error box once
// their frame is shown, and leave nothing behind.
#include <gtest/gtest.h>
#include "gui/frame_pixels.h"
#include "platform/user_files.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_draw.h"
#include "gui/zux_log.h"
#include "gui/zux_screenshot.h"
#include "gui/zux_toolbar.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include "support/image_magick.h"
#include <allegro.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        root = MakeTempDir();
        SetUserFilesRoot(root);
        // 1700000000000 ms is 2023-11-14 22:13:20 UTC.
        const char* zone = getenv("TZ");
        savedZone = zone ? zone : "";
        hadZone = zone != nullptr;
        setenv("TZ", "UTC0", 1);
        tzset();
        input->epoch = 1700000000000LL;
        input->Move(300, 200);
        ZUX_GetLog().lines.clear();
    }
    void TearDown() override {
        if (ZUX_Context().in2D) ZUX_EndFrame();
        ZUX_SetShiftScreenshot(nullptr);
        ZUX_Context().screenshot = ScreenshotState();
        SetUserFilesRoot("");
        if (hadZone) setenv("TZ", savedZone.c_str(), 1); else unsetenv("TZ");
        tzset();
    }
    // A frame of coloured bands, left in 2D mode for the frame's end.
    void DrawFrame() {
        ZUX_BeginFrame();
        ZUX_DrawRect(0, 0, SCREEN_W - 1, SCREEN_H - 1, makecol(20, 40, 60), true, 255);
        for (int i = 0; i < 8; ++i)
            ZUX_DrawRect(i * 40, 100, i * 40 + 39, 300, makecol(30 * i, 255 - 30 * i, 90), true, 255);
    }
    // One frame ended with F12 held (or not).
    void Frame(bool f12, bool shift = false) {
        DrawFrame();
        input->keys[KEY_F12] = f12;
        input->keys[KEY_LSHIFT] = shift;
        ZUX_EndFrame();
    }
    // Any box that opens is answered: Enter goes down and up again.
    void AnswerBoxes() {
        input->onIdlePoll = [](FakeInput& f) {
            const int phase = f.polls % 200;
            f.keys[KEY_ENTER] = phase >= 50 && phase < 100;
        };
    }
    int LogCount(const std::string& text) const {
        const auto& lines = ZUX_GetLog().lines;
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
    }
    std::string Shots() const { return root + "/screenshots"; }
    std::string LastLog() const {
        const MessageLog& log = ZUX_GetLog();
        return log.lines.empty() ? std::string() : log.lines.back().text;
    }

    ScopedFakeInput input;
    std::string root, savedZone;
    bool hadZone = false;
};

TEST_F(ScreenshotTest, F12SavesTheFrameAsShownWithoutThePointer) {
    DrawFrame();
    ZUX_Tooltip(50, 150, "%s", "a tooltip");
    const RgbaImage before = ReadFramePixels(0, 0, SCREEN_W, SCREEN_H);
    input->keys[KEY_F12] = true;
    ZUX_EndFrame();

    ASSERT_EQ(FileNames(Shots()), std::vector<std::string>{"gimbly3d-20231114-221320.png"});
    EXPECT_EQ(LastLog(), "Screenshot saved as " + Shots() + "/gimbly3d-20231114-221320.png");
    DecodedImage png;
    ASSERT_TRUE(DecodeWithImageMagick(Shots() + "/gimbly3d-20231114-221320.png", png));
    ASSERT_EQ(png.width, SCREEN_W);
    ASSERT_EQ(png.height, SCREEN_H);
    // Everything but the tooltip is the frame GL gave before its end; the
    // pointer (at 300, 200, over a band) is not in it.
    int tooltip = 0, other = 0;
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) {
            const unsigned char* p = png.At(x, y);
            const uint8_t* q = &before.pixels[(static_cast<size_t>(y) * SCREEN_W + x) * 4];
            const bool same = p[0] == q[0] && p[1] == q[1] && p[2] == q[2] && p[3] == 255;
            const bool inTooltip = x >= 50 && x < 140 && y >= 150 && y < 190;
            if (!same) (inTooltip ? tooltip : other)++;
        }
    EXPECT_EQ(other, 0) << "pixels that differ from the frame outside the tooltip";
    EXPECT_GT(tooltip, 100) << "the tooltip is in the shot";
}

TEST_F(ScreenshotTest, OneShotAPressAndTakenNamesGetANumber) {
    Frame(true);
    Frame(true);  // still held: no second shot
    Frame(true);
    Frame(false);
    Frame(true);  // pressed again within the same second
    Frame(false);
    Frame(true);
    EXPECT_EQ(FileNames(Shots()), (std::vector<std::string>{"gimbly3d-20231114-221320-2.png",
                                                         "gimbly3d-20231114-221320-3.png",
                                                         "gimbly3d-20231114-221320.png"}));
    input->Advance(61000);
    Frame(false);
    Frame(true);
    EXPECT_EQ(FileNames(Shots()).back(), "gimbly3d-20231114-221421.png");
}

TEST_F(ScreenshotTest, AButtonAsksForTheShotAtTheFramesEnd) {
    DrawFrame();
    ZUX_RequestScreenshot();
    EXPECT_TRUE(FileNames(Shots()).empty()) << "not while the frame is drawn";
    ZUX_EndFrame();
    EXPECT_EQ(FileNames(Shots()).size(), 1u);
    Frame(false);
    EXPECT_EQ(FileNames(Shots()).size(), 1u) << "once";
}

TEST_F(ScreenshotTest, ShiftF12RunsTheScreensOwnShotWhenItHasOne) {
    int runs = 0;
    ZUX_SetShiftScreenshot([&runs] { ++runs; });
    Frame(true, true);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(FileNames(Shots()).empty());
    Frame(false);
    Frame(true);  // F12 alone is still a screenshot
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(FileNames(Shots()).size(), 1u);
    ZUX_SetShiftScreenshot(nullptr);
    Frame(false);
    Frame(true, true);  // no screen wants it: a screenshot
    EXPECT_EQ(FileNames(Shots()).size(), 2u);
}

TEST_F(ScreenshotTest, AFolderThatCannotBeMadeIsLogged) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(root + "/screenshots", "in the way", error));
    AnswerBoxes();
    Frame(true);
    EXPECT_EQ(LastLog(), "Screenshot not saved: Not a folder: " + root + "/screenshots");
}

TEST_F(ScreenshotTest, AFailedShotIsToldInAnErrorBoxOnceItsFrameIsShown) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(root + "/screenshots", "in the way", error));
    const std::string why = "Screenshot not saved: Not a folder: " + root + "/screenshots";
    ToolbarClass layout;
    ZUX_BuildMessageBox(layout, why.c_str(), true);
    layout.Layout();
    const ButtonClass& ok = layout.buttons[0];
    const int endsBefore = input->frameEnds;
    const int64_t start = input->mono;
    int endedBeforeTheBox = -1;
    Pixel sign{};
    bool read = false;
    input->onIdlePoll = [&](FakeInput& f) {
        if (endedBeforeTheBox < 0) endedBeforeTheBox = f.frameEnds - endsBefore;
        const int64_t t = f.mono - start;
        if (t >= 60 && !read) {
            read = true;
            sign = ReadPixel(ok.x + 8, ok.y + 21);  // inside the warning sign's triangle
        }
        f.keys[KEY_ENTER] = t >= 100 && t < 300;
        if (t > 100000) {
            ADD_FAILURE() << "the box never closed";
            std::abort();
        }
    };
    Frame(true);
    EXPECT_EQ(endedBeforeTheBox, 1) << "the frame the shot was taken of is flipped before the box opens";
    ASSERT_TRUE(read) << "a box was shown";
    EXPECT_GT(sign.r, 200);
    EXPECT_GT(sign.g, 150);
    EXPECT_LT(sign.b, 100) << "the warning sign, not the green tick";
    EXPECT_EQ(LogCount(why), 1);
    EXPECT_FALSE(ZUX_Context().in2D);
    // Told once: the next frames end without a box.
    input->onIdlePoll = nullptr;
    const int polls = input->polls;
    Frame(false);
    Frame(false);
    EXPECT_EQ(input->polls, polls);
}

TEST_F(ScreenshotTest, AFullDiskIsLoggedAndLeavesNoFile) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;  // less than any PNG of the frame
    DrawFrame();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    AnswerBoxes();
    input->keys[KEY_F12] = true;
    ZUX_EndFrame();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    const MessageLog& log = ZUX_GetLog();
    const auto failed = std::find_if(log.lines.begin(), log.lines.end(), [](const LogLine& l) {
        return l.text.find("Screenshot not saved: Unable to write") != std::string::npos;
    });
    ASSERT_NE(failed, log.lines.end()) << LastLog();
    EXPECT_NE(failed->text.find("File too large"), std::string::npos) << failed->text;
    EXPECT_TRUE(FileNames(Shots()).empty());
}

}  // namespace
