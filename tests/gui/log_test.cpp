// The on-screen message log: line limit, colours, and ageing by the wall-clock second.
#include <gtest/gtest.h>
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <algorithm>
#include <string>
#include <vector>

namespace {

// 2023-11-15 10:00:00.000 UTC
constexpr int64_t kTenOClock = 1700042400000LL;

// The log is shared by the whole process, so it is emptied before and after each test. The wall
// clock starts on a full second, which lets the ageing tests count changes of second exactly, and
// the pointer is kept off the window.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        ZUX_GetLog().lines.clear();
        input->epoch = kTenOClock;
        input->Move(-100, -100);
    }
    void TearDown() override { ZUX_GetLog().lines.clear(); }
    // One complete frame. Lines age and expire through the drawing, so a test that needs time to
    // pass sets the clock and then calls this.
    void Frame() {
        ZUX_BeginFrame();
        ZUX_DrawLog();
        ZUX_EndFrame();
    }
    ScopedFakeInput input;
};

TEST_F(LogTest, KeepsTheNineNewestLines) {
    for (int i = 0; i < 12; ++i) ZUX_Log("line %d", i);
    const MessageLog& log = ZUX_GetLog();
    ASSERT_EQ(log.lines.size(), 9u);
    EXPECT_EQ(log.lines.front().text, "line 3");
    EXPECT_EQ(log.lines.back().text, "line 11");
}

TEST_F(LogTest, EmptyFormatAndStoppedToolkitAddNothing) {
    ZUX_Log("%s", "");  // an empty result of a non-empty format is still a line
    EXPECT_EQ(ZUX_GetLog().lines.size(), 1u);
    ZUX_GetLog().lines.clear();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-zero-length"
    ZUX_Log("");
#pragma GCC diagnostic pop
    EXPECT_TRUE(ZUX_GetLog().lines.empty());
    // While the flag is down ZUX_Log adds nothing. It is raised again straight away because the
    // rest of the toolkit shares it.
    ZUX_Context().initialised = false;
    ZUX_Log("before start-up");
    ZUX_Context().initialised = true;
    EXPECT_TRUE(ZUX_GetLog().lines.empty());
}

TEST_F(LogTest, LinesAreFormattedAndCut) {
    ZUX_Log("%d%% of %s", 50, "100%d");
    EXPECT_EQ(ZUX_GetLog().lines.back().text, "50% of 100%d");
    // Longer text is cut to 1023 characters, not refused.
    ZUX_Log("%s", std::string(3000, 'x').c_str());
    EXPECT_EQ(ZUX_GetLog().lines.back().text.size(), 1023u);
}

TEST_F(LogTest, LogLinesAddsEachLineLiterally) {
    ZUX_LogLines("first 100%d\nsecond\n\nfourth\n");
    const std::vector<LogLine>& lines = ZUX_GetLog().lines;
    ASSERT_EQ(lines.size(), 3u) << "an empty line adds nothing";
    EXPECT_EQ(lines[0].text, "first 100%d");
    EXPECT_EQ(lines[1].text, "second");
    EXPECT_EQ(lines[2].text, "fourth");
}

// The colour is set after the line has been added and changes that line alone; the next one starts
// white again.
TEST_F(LogTest, SetLogColourColoursOnlyTheNewestLine) {
    ZUX_SetLogColour(ColourRed);  // empty log: nothing happens
    ZUX_Log("a");
    ZUX_Log("b");
    ZUX_SetLogColour(ColourYellow);
    ZUX_Log("c");
    const MessageLog& log = ZUX_GetLog();
    EXPECT_EQ(log.lines[0].colour, ColourWhite);
    EXPECT_EQ(log.lines[1].colour, ColourYellow);
    EXPECT_EQ(log.lines[2].colour, ColourWhite);
}

// Age counts changes of the wall-clock second, not elapsed time. A line added at 900 ms sees its
// first change after 100 ms and its thirteenth at 13000, just like one added at 0, so it stays for
// 12.1 seconds instead of 13.
TEST_F(LogTest, LinesExpireInTheFirstFrameAtOrAfterThirteenSeconds) {
    for (int addedMs : {900, 0}) {
        SCOPED_TRACE(addedMs);
        ZUX_GetLog().lines.clear();
        input->epoch = kTenOClock + addedMs;
        ZUX_Log("note");
        // Frames every 100 ms until the line is gone.
        int64_t removedAt = 0;
        // The upper bound ends the loop if the line stays; removedAt is then still 0 and the check
        // fails.
        for (int64_t t = kTenOClock + addedMs; t < kTenOClock + 20000; t += 100) {
            input->epoch = t;
            Frame();
            if (ZUX_GetLog().lines.empty()) {
                removedAt = t;
                break;
            }
        }
        EXPECT_EQ(removedAt, kTenOClock + 13000);
    }
}

TEST_F(LogTest, ALineGivenItsOwnLifetimeStaysThatLong) {
    input->epoch = kTenOClock;
    ZUX_Log("note");
    ZUX_Log("chat");
    // Applies to the newest line only, so "note" keeps the usual time. A line goes when its age
    // exceeds its lifetime: with 24 that is at the 25th change of second.
    ZUX_SetLogLifetime(24);
    int64_t noteGone = 0, chatGone = 0;
    for (int64_t t = kTenOClock; t < kTenOClock + 40000 && !chatGone; t += 100) {
        input->epoch = t;
        Frame();
        const auto& lines = ZUX_GetLog().lines;
        const bool note = std::any_of(lines.begin(), lines.end(), [](const LogLine& l) { return l.text == "note"; });
        const bool chat = std::any_of(lines.begin(), lines.end(), [](const LogLine& l) { return l.text == "chat"; });
        if (!note && !noteGone) noteGone = t;
        if (!chat) chatGone = t;
    }
    EXPECT_EQ(noteGone, kTenOClock + 13000);
    EXPECT_EQ(chatGone, kTenOClock + 25000);
    ZUX_SetLogLifetime(30);  // an empty log: nothing happens
    EXPECT_TRUE(ZUX_GetLog().lines.empty());
}

TEST_F(LogTest, TheSinkGetsEveryAddedLineAndAFlushEachFrame) {
    std::vector<std::string> lines;
    int flushes = 0;
    // Both functions refer to local variables, so the sink has to be taken out again before this
    // test returns.
    ZUX_SetLogSink({[&](const std::string& text) { lines.push_back(text); }, [&] { ++flushes; }});
    for (int i = 0; i < 12; ++i) ZUX_Log("line %d", i);  // the screen keeps nine, the sink all
    ZUX_Log("%s", "50%d");
    ZUX_Context().initialised = false;
    ZUX_Log("before start-up");  // not shown, so not kept either
    ZUX_Context().initialised = true;
    EXPECT_EQ(flushes, 0);
    Frame();
    Frame();
    // An empty sink switches the forwarding off; the line and the frame after it must work without
    // one and leave both counts as they are.
    ZUX_SetLogSink(LogSink());
    ZUX_Log("after");
    Frame();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines.front(), "line 0");
    EXPECT_EQ(lines.back(), "50%d");
    EXPECT_EQ(flushes, 2);
}

// However long the gap, one draw adds at most one to the age: 61 seconds without frames count as
// 1.
TEST_F(LogTest, LinesAgeOnlyWhileDrawn) {
    ZUX_Log("note");
    input->epoch += 61000;  // a minute without frames: one second change seen
    Frame();
    ASSERT_EQ(ZUX_GetLog().lines.size(), 1u);
    EXPECT_EQ(ZUX_GetLog().lines[0].age, 1);
}

TEST_F(LogTest, DrawsTheTextAndABracket) {
    ZUX_Log("WWWW");
    ZUX_Log("WWWW");
    // On a black background a pixel that is not black must have been drawn by the log.
    glClearColor(0, 0, 0, 1);
    ZUX_BeginFrame();
    ZUX_DrawLog();
    const MessageLog& log = ZUX_GetLog();
    const int th = ZUX_TextHeight();
    const Pixel white{255, 255, 255}, black{0, 0, 0};
    // The bracket's arms reach from column 1 to at least column 3, at the top of the first line
    // and at the bottom of the second; the row below that is black again.
    EXPECT_EQ(ReadPixel(1, log.top), white);
    EXPECT_EQ(ReadPixel(3, log.top), white);
    EXPECT_EQ(ReadPixel(1, log.top + 2 * th), white);
    EXPECT_EQ(ReadPixel(3, log.top + 2 * th), white);
    EXPECT_EQ(ReadPixel(1, log.top + 2 * th + 1), black);
    // Counts only from column 4 on, to the right of the bracket's checked pixels. A low limit
    // keeps the check independent of the exact letter shapes.
    int lit = 0;
    for (int y = log.top; y < log.top + 2 * th; ++y)
        for (int x = 4; x < 4 + ZUX_TextWidth(ZUX_StandardFont(), "WWWW"); ++x)
            if (!(ReadPixel(x, y) == black)) ++lit;
    EXPECT_GT(lit, 20);
    ZUX_EndFrame();
}

}  // namespace
