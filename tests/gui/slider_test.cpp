// SliderClass: knob drawing, the value written from the pointer, and the
// tracks that have nothing to scroll.
#include <gtest/gtest.h>  // before the toolkit: X11 defines None
#include "gui/zux.h"
#include "support/fake_input.h"
#include "support/gl_env.h"

namespace {

bool IsKnobColour(const Pixel& p) {
    // Knob fill (3,3,131), light edge (3,3,255), dark edge (83,83,255).
    return p == Pixel{3, 3, 131} || p == Pixel{3, 3, 255} || p == Pixel{83, 83, 255};
}

// Rows of column x between y1 and y2 that show the knob.
int KnobRows(int x, int y1, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) n += IsKnobColour(ReadPixel(x, y)) ? 1 : 0;
    return n;
}

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        ZUX_BeginFrame();
    }
    void TearDown() override {
        if (ZUX_IsInitialised()) ZUX_EndFrame();
    }
    ScopedFakeInput input;
};

TEST_F(SliderTest, SmallKnobIsDrawnTwentyLong) {
    int value = 0;
    SliderClass s;
    s.Setup(nullptr, 100, 100, 16, 200, 0, 10, true, 5, &value, 3);
    EXPECT_EQ(s.knobSize, 5);
    s.Update();
    // Inclusive bevel corners: a knob of length 20 covers 21 rows.
    EXPECT_EQ(KnobRows(108, 95, 310), 21);
}

TEST_F(SliderTest, KnobThatDoesNotFitBecomes32) {
    int value = 0;
    SliderClass s;
    s.Setup("", 0, 0, 16, 100, 0, 10, true, 100, &value, 0);
    EXPECT_EQ(s.knobSize, 32);
    s.Setup("", 0, 0, 100, 16, 0, 10, false, 99, &value, 0);
    EXPECT_EQ(s.knobSize, 99);
    s.Setup(nullptr, 0, 0, 100, 16, 0, 10, false, 100, &value, 0);
    EXPECT_EQ(s.knobSize, 32);
    EXPECT_EQ(s.name, "");
}

TEST_F(SliderTest, NothingToScrollDrawsOnlyTheTrackAndNeverWrites) {
    for (int max : {0, -3}) {
        int value = 77;
        SliderClass s;
        s.Setup(nullptr, 100, 100, 16, 200, 0, max, true, 40, &value, 3);
        input->Move(108, 150);
        input->Press();
        s.Update();
        EXPECT_EQ(value, 77) << "max " << max;
        EXPECT_EQ(KnobRows(108, 100, 300), 0) << "max " << max;
        input->Release();
    }
}

TEST_F(SliderTest, PointerAlongTheTrackSetsTheValue) {
    struct Case {
        bool vertical;
        int pointer;  // along the axis
        int expected;
    };
    // Track 200 long from 100, knob 40: percent = (p - 100 - 20) * 100 / 160.
    const Case cases[] = {
        {true, 100, 0},    // very top: below zero, clamped to min
        {true, 300, 50},   // very bottom: above 100 percent, clamped to max
        {true, 200, 25},   // 80 * 100 / 160 = 50 percent of 50
        {true, 121, 0},    // 1 * 100 / 160 = 0 percent
        {false, 100, 0},
        {false, 300, 50},
        {false, 136, 5},   // 16 * 100 / 160 = 10 percent of 50
    };
    for (const Case& c : cases) {
        int value = 13;
        SliderClass s;
        if (c.vertical) {
            s.Setup(nullptr, 100, 100, 16, 200, 0, 50, true, 40, &value, 5);
            input->Move(108, c.pointer);
        } else {
            s.Setup(nullptr, 100, 100, 200, 16, 0, 50, false, 40, &value, 0);
            input->Move(c.pointer, 108);
        }
        input->Press();
        s.Update();
        input->Release();
        EXPECT_EQ(value, c.expected) << (c.vertical ? "vertical " : "horizontal ") << c.pointer;
    }
}

TEST_F(SliderTest, NoWriteWithoutTheButtonOrOutsideTheTrack) {
    int value = 13;
    SliderClass s;
    s.Setup(nullptr, 100, 100, 16, 200, 0, 50, true, 40, &value, 5);
    input->Move(108, 300);
    s.Update();
    EXPECT_EQ(value, 13);
    input->Move(117, 300);  // one pixel right of the track
    input->Press();
    s.Update();
    EXPECT_EQ(value, 13);
    input->Move(116, 300);  // on its right edge
    s.Update();
    EXPECT_EQ(value, 50);
}

TEST_F(SliderTest, KnobAsLongAsTheTrackStaysInRange) {
    // Knob of track length - 1: the percentage is taken over one pixel.
    // Knob of the track length (a 20 minimum on a 20 track): no travel at all.
    struct Case {
        int length, knob, pointer, expected;
    };
    const Case cases[] = {{100, 99, 150, 7}, {100, 99, 100, 0}, {20, 5, 111, 7}, {20, 5, 100, 0}};
    for (const Case& c : cases) {
        int value = 3;
        SliderClass s;
        s.Setup(nullptr, 100, 100, 16, c.length, 0, 7, true, c.knob, &value, 1);
        input->Move(108, c.pointer);
        input->Press();
        s.Update();
        input->Release();
        EXPECT_EQ(value, c.expected) << c.length << "/" << c.knob << " at " << c.pointer;
    }
}

}  // namespace
