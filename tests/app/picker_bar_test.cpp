// The picker bar: layout, scaled copies, scrolling limits, hover tooltip and
// the click that is reported on release for the entry under the press.
#include <gtest/gtest.h>
#include "app/picker_bar.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <algorithm>

namespace {

class PickerBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        source = create_bitmap(128, 96);
        clear_to_color(source, makecol(255, 255, 255));
        picture.CreateFromBitmap(source);
        bar.Setup(SCREEN_H - 1, ZUX_TextHeight() + 48, 96);
        ZUX_GetLog().lines.clear();
    }
    void TearDown() override {
        bar.Clear();
        picture.Release();
        if (source) destroy_bitmap(source);
        if (ZUX_Context().in2D) ZUX_Leave2D();
    }
    void Fill(int count) {
        for (int i = 0; i < count; ++i) bar.Add(picture, "entry " + std::to_string(i));
    }
    // One run of the bar inside a fresh 2D frame.
    int RunFrame() {
        ZUX_ClearScreen(makecol(0, 0, 0));
        ZUX_ClearScreen(makecol(0, 0, 0));
        ZUX_Enter2D();
        ZUX_Context().tooltips.clear();
        return bar.Run();
    }
    void ClickAt(int x, int y) {
        input->Move(x, y);
        input->Press();
        input->pollScript.push_back([](FakeInput& f) { f.Release(); });
    }
    int SlotY(int slot) const { return bar.slotsTop + slot * (bar.thumbHeight + 2) + 10; }

    ScopedFakeInput input;
    BITMAP* source = nullptr;
    TextureClass picture;
    PickerBar bar;
};

TEST_F(PickerBarTest, SetupLaysTheBarOut) {
    const int top = ZUX_TextHeight() + 48;
    EXPECT_EQ(bar.x, 2);
    EXPECT_EQ(bar.y, top);
    EXPECT_EQ(bar.width, 126);
    EXPECT_EQ(bar.height, SCREEN_H - 1 - top);
    EXPECT_EQ(bar.upButton.y, top + 2);
    EXPECT_EQ(bar.upButton.width, 122);
    EXPECT_EQ(bar.downButton.y + bar.downButton.height, bar.y + bar.height - 2);
    EXPECT_EQ(bar.slotsTop, bar.upButton.y + bar.upButton.height + 2);
    EXPECT_EQ(bar.visibleCount, (bar.downButton.y - bar.slotsTop - 2) / 96);
    EXPECT_GT(bar.visibleCount, 0);
    EXPECT_EQ(bar.upButton.opacity, 192);
    EXPECT_EQ(bar.background, ColourMask);
}

TEST_F(PickerBarTest, EmptyBarDrawsNothingAndReportsNothing) {
    ClickAt(20, SlotY(0));
    EXPECT_EQ(RunFrame(), -1);
    EXPECT_EQ(ReadPixel(20, SlotY(0)), (Pixel{0, 0, 0}));
    EXPECT_EQ(ReadPixel(bar.x + 1, bar.y + 1), (Pixel{0, 0, 0}));
    EXPECT_EQ(input->polls, 0);
}

TEST_F(PickerBarTest, AddWithoutKeptBitmapIsRefused) {
    TextureClass bare;
    bar.Add(bare, "nothing");
    EXPECT_TRUE(bar.entries.empty());
    ASSERT_FALSE(ZUX_GetLog().lines.empty());
    EXPECT_EQ(ZUX_GetLog().lines.back().text,
              "add: cannot add texture to picker bar because no source bitmap is stored");
}

TEST_F(PickerBarTest, MaxScrollFollowsTheEntries) {
    Fill(bar.visibleCount);
    EXPECT_EQ(bar.maxScroll, 0);
    Fill(3);
    EXPECT_EQ(bar.maxScroll, 3);
    EXPECT_EQ(bar.entries[0].thumbnail.width, 128);
    EXPECT_EQ(bar.entries[0].thumbnail.height, 96);
}

TEST_F(PickerBarTest, DownDoesNothingWhenEverythingFits) {
    Fill(bar.visibleCount);
    ClickAt(20, bar.downButton.y + 5);
    EXPECT_EQ(RunFrame(), -1);
    EXPECT_EQ(bar.scroll, 0);
}

TEST_F(PickerBarTest, ScrollStaysBetweenZeroAndMax) {
    Fill(bar.visibleCount + 2);
    ClickAt(20, bar.upButton.y + 5);
    RunFrame();
    EXPECT_EQ(bar.scroll, 0);
    for (int expected : {1, 2, 2}) {
        ClickAt(20, bar.downButton.y + 5);
        RunFrame();
        EXPECT_EQ(bar.scroll, expected);
    }
    ClickAt(20, bar.upButton.y + 5);
    RunFrame();
    EXPECT_EQ(bar.scroll, 1);
}

TEST_F(PickerBarTest, ClickReportsTheEntryUnderThePressOnRelease) {
    Fill(bar.visibleCount + 2);
    bar.scroll = 1;
    input->Move(20, SlotY(1));
    input->Press();
    // Held while the pointer wanders to another slot, then let go there.
    input->pollScript.push_back([this](FakeInput& f) { f.Move(20, SlotY(0)); });
    input->pollScript.push_back([](FakeInput& f) { f.mz = 0; });
    input->pollScript.push_back([](FakeInput& f) { f.Release(); });
    EXPECT_EQ(RunFrame(), 2);
    EXPECT_EQ(input->polls, 3);
    EXPECT_EQ(input->mb, 0);
}

TEST_F(PickerBarTest, HoverNamesTheEntryLiterallyWithoutClicking) {
    bar.Add(picture, "first");
    bar.Add(picture, "100% %d %s");
    input->Move(20, SlotY(1));
    EXPECT_EQ(RunFrame(), -1);
    const auto& tips = ZUX_Context().tooltips;
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back().text, "100% %d %s");
    EXPECT_EQ(tips.back().x, bar.x + bar.width + 2);
    EXPECT_EQ(tips.back().y, bar.slotsTop + bar.thumbHeight + 2);
}

TEST_F(PickerBarTest, SmallSourceLeavesTheBackgroundInTheTopLeftCorner) {
    BITMAP* small = create_bitmap(32, 32);
    clear_to_color(small, makecol(255, 255, 255));
    TextureClass icon;
    icon.CreateFromBitmap(small);
    bar.SetBackground(makecol(0, 0, 255));
    bar.Add(icon, "small");
    destroy_bitmap(small);
    input->Move(600, 5);  // away from the bar
    RunFrame();
    // Placed at ((128-32)/2, (96-32)/2) = (48, 32) and stretched to 128x96, clipped.
    const Pixel corner = ReadPixel(bar.x + 20, bar.slotsTop + 10);
    const Pixel covered = ReadPixel(bar.x + 90, bar.slotsTop + 70);
    EXPECT_GT(corner.b, corner.r + 60) << corner.r << "," << corner.g << "," << corner.b;
    EXPECT_GT(covered.r, 150);
    EXPECT_GT(covered.g, 150);
    icon.Release();
}

TEST_F(PickerBarTest, TheWornEntryIsFramed) {
    clear_to_color(source, makecol(0, 0, 120));
    picture.Release();
    picture.CreateFromBitmap(source);
    Fill(3);
    bar.current = 1;
    input->Move(600, 5);  // away from the bar
    RunFrame();
    const Pixel white{255, 255, 255};
    const int slot1 = bar.slotsTop + bar.thumbHeight + 2;
    EXPECT_EQ(ReadPixel(bar.x + 40, slot1), white);
    EXPECT_EQ(ReadPixel(bar.x + 40, slot1 + 1), white) << "two pixels wide";
    EXPECT_EQ(ReadPixel(bar.x + 1, slot1 + 40), white);
    EXPECT_EQ(ReadPixel(bar.x + bar.width, slot1 + 40), white);
    EXPECT_FALSE(ReadPixel(bar.x + 40, slot1 + 4) == white) << "the thumbnail inside shows";
    EXPECT_FALSE(ReadPixel(bar.x + 40, bar.slotsTop) == white) << "the other entries are not framed";
    EXPECT_FALSE(ReadPixel(bar.x + 40, slot1 + 2 * (bar.thumbHeight + 2)) == white);
    bar.Clear();
    EXPECT_EQ(bar.current, -1);
}

TEST_F(PickerBarTest, ScrollToShowsTheEntryWithTheLeastScrolling) {
    Fill(bar.visibleCount + 4);
    bar.ScrollTo(bar.visibleCount + 2);
    EXPECT_EQ(bar.scroll, 3);
    bar.ScrollTo(4);  // already shown
    EXPECT_EQ(bar.scroll, 3);
    bar.ScrollTo(1);
    EXPECT_EQ(bar.scroll, 1);
    for (int outside : {-1, bar.visibleCount + 4, 1000}) {
        bar.ScrollTo(outside);
        EXPECT_EQ(bar.scroll, 1);
    }
    bar.ScrollTo(bar.visibleCount + 3);
    EXPECT_EQ(bar.scroll, bar.maxScroll);
}

TEST_F(PickerBarTest, ClearEmptiesTheBar) {
    Fill(bar.visibleCount + 4);
    bar.scroll = 2;
    bar.Clear();
    EXPECT_TRUE(bar.entries.empty());
    EXPECT_EQ(RunFrame(), -1);
}

}  // namespace
