// Video settings that cannot work are refused before the screen opens; the
// sizes offered to choose from.
#include <gtest/gtest.h>
#include "app/video_mode.h"

namespace {

// Checks the functions that turn requested screen settings into usable ones and that build the
// lists of sizes to choose from. Each test passes the desktop size in as plain numbers, so no
// screen is opened and the results do not depend on the machine. The tests share no state and can
// run in any order.
TEST(VideoMode, ValuesThatCannotWorkBecomeTheDefaults) {
    struct Case {
        VideoMode wanted;
        int width, height, bpp;
        bool window;
        const char* refused;
    };
    // With a 1280x1024 desktop the largest size accepted is 5120x4096, so a height of 5000 is
    // refused. One bad side replaces both, since 319x600 becomes 1280x1024 and not 1280x600, but
    // the message names just the bad side.
    const Case cases[] = {
        {{1024, 768, 32, false}, 1024, 768, 32, false, ""},
        {{5120, 4096, 16, true}, 5120, 4096, 16, true, ""},     // four times the desktop fits
        {{99999, 99999, 32, true}, 1280, 1024, 32, true, "width = 99999, height = 99999"},
        {{-5, 0, 7, true}, 1280, 1024, 32, true, "width = -5, height = 0, bpp = 7"},
        {{320, 320, 32, false}, 320, 320, 32, false, ""},        // the smallest that fits
        {{319, 600, 24, false}, 1280, 1024, 24, false, "width = 319"},
        {{640, 319, 24, false}, 1280, 1024, 24, false, "height = 319"},
        {{800, 5000, 32, false}, 1280, 1024, 32, false, "height = 5000"},
        {{800, 600, 8, false}, 800, 600, 32, false, "bpp = 8"},
        {{800, 600, 15, false}, 800, 600, 15, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wanted.width) + "x" + std::to_string(c.wanted.height));
        std::string refused;
        const VideoMode mode = CheckVideoMode(c.wanted, 1280, 1024, refused);
        EXPECT_EQ(mode.width, c.width);
        EXPECT_EQ(mode.height, c.height);
        EXPECT_EQ(mode.bpp, c.bpp);
        EXPECT_EQ(mode.window, c.window);
        EXPECT_EQ(refused, c.refused);
    }
}

TEST(VideoMode, AnUnreadableDesktopCountsAs800x600) {
    std::string refused;
    const VideoMode mode = CheckVideoMode({4000, 3000, 32, false}, 0, 0, refused);
    EXPECT_EQ(mode.width, 800);
    EXPECT_EQ(mode.height, 600);
    EXPECT_EQ(refused, "width = 4000, height = 3000");
}

TEST(VideoMode, FallbackIsAWindowOf800x600) {
    // Colour depth survives the fallback, while a full-screen request is turned into a window.
    const VideoMode mode = FallbackVideoMode({1920, 1080, 24, false});
    EXPECT_EQ(mode.width, 800);
    EXPECT_EQ(mode.height, 600);
    EXPECT_EQ(mode.bpp, 24);
    EXPECT_TRUE(mode.window);
}

TEST(VideoMode, OfferedSizesAreTheListedThatCanWorkWithTheDesktopsAndTheCurrent) {
    const std::vector<ScreenSize> listed = {{1920, 1080}, {640, 480}, {1920, 1080}, {200, 150},
                                            {99999, 768}, {1280, 720}, {1280, 1024}};
    const std::vector<ScreenSize> expected = {{640, 480}, {800, 600}, {1280, 720}, {1280, 1024},
                                              {1920, 1080}, {2560, 1440}};
    // The repeated 1920x1080 appears once, 200x150 and 99999x768 drop out, and the result is
    // ordered by width, then height.
    EXPECT_EQ(MergeScreenSizes(listed, {2560, 1440}, {800, 600}), expected);
    // A driver that lists nothing (a virtual display): the desktop's and the current.
    EXPECT_EQ(MergeScreenSizes({}, {1024, 768}, {1024, 768}), (std::vector<ScreenSize>{{1024, 768}}));
    EXPECT_EQ(MergeScreenSizes({}, {1024, 768}, {800, 600}), (std::vector<ScreenSize>{{800, 600}, {1024, 768}}));
}

TEST(VideoMode, AWindowTakesTheCommonSizesThatFitOnTheDesktopToo) {
    const std::vector<ScreenSize> expected = {{640, 480}, {800, 600}, {1000, 700}, {1024, 768}, {1280, 720}};
    // The desktop's own 1280x800 is not added here, unlike in MergeScreenSizes.
    EXPECT_EQ(WindowSizes({{1000, 700}, {1280, 720}}, {1280, 800}), expected);
}

}  // namespace
