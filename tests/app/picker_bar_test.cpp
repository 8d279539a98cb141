// The picker bar: layout, scaled copies, scrolling (buttons, wheel, keys and
// held repeats on the fake clock), the type-ahead jump, the keys it takes,
// hover tooltip and the click reported when let go over the entry pressed.
#include <gtest/gtest.h>
#include "app/picker_bar.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"
#include "gui/zux_log.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <algorithm>
#include <cctype>

namespace {

// Drives a PickerBar with faked input and a faked clock, then checks what Run returns, the bar's
// fields, the tooltips and the pixels on the screen. SetUp builds one white 128 x 96 texture that
// Fill and FillNamed add repeatedly, so entries differ only by index and name. A test sets the
// pointer, button, keys or time first and runs a frame after, because the bar reacts to them in
// Run. RunFrame leaves the frame open so that its pixels and tooltips can be read; Frame and
// QuickFrame also end it.
class PickerBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        source = create_bitmap(128, 96);
        clear_to_color(source, makecol(255, 255, 255));
        picture.CreateFromBitmap(source);
        // The bar reaches from the second argument down to the first, so its height is their
        // difference.
        bar.Setup(SCREEN_H - 1, ZUX_TextHeight() + 48, 96);
        // Emptied so that the last log line a test looks at was written by that test.
        ZUX_GetLog().lines.clear();
        input->HoldThroughWaits();
    }
    void TearDown() override {
        // Checked here so that a bar which blocks until the button comes up fails whichever test
        // held it.
        EXPECT_FALSE(input->stuckWait) << "the bar waited for a release";
        // Undone in the reverse order of SetUp: the bar's entries came from the picture, and the
        // picture from the bitmap.
        bar.Clear();
        picture.Release();
        // gtest runs TearDown even when SetUp has skipped, and source is still null then.
        if (source) destroy_bitmap(source);
        // A test that ends on RunFrame has not ended its frame, so 2D mode may still be on and
        // would carry over into the next test.
        if (ZUX_Context().in2D) ZUX_Leave2D();
    }
    // Numbering starts again at 0 on each call, so a second Fill repeats names and only the index
    // tells those entries apart.
    void Fill(int count) {
        for (int i = 0; i < count; ++i) bar.Add(picture, "entry " + std::to_string(i));
    }
    // One run of the bar inside a fresh 2D frame.
    int RunFrame() {
        ZUX_ClearScreen(makecol(0, 0, 0));
        ZUX_ClearScreen(makecol(0, 0, 0));
        ZUX_Enter2D();
        // Tips from an earlier run would otherwise be mistaken for this one's.
        ZUX_Context().tooltips.clear();
        return bar.Run();
    }
    // A frame as the editor runs it: the bar, the wait for the tick, the end.
    int Frame() {
        const int chosen = RunFrame();
        ZUX_WaitFrame();
        ZUX_EndFrame();
        return chosen;
    }
    // A frame without the wait, for the tests that keep the clock themselves.
    int QuickFrame() {
        const int chosen = RunFrame();
        ZUX_EndFrame();
        return chosen;
    }
    // Pressed in one frame, let go in the next: what the second reports.
    int ClickAt(int x, int y) {
        input->Move(x, y);
        input->Press();
        EXPECT_EQ(QuickFrame(), -1) << "nothing while held";
        input->Release();
        return QuickFrame();
    }
    void FillNamed(std::initializer_list<const char*> names) {
        for (const char* name : names) bar.Add(picture, name);
    }
    // Frames on the fake clock, ms apart.
    void FramesEvery(int ms, int count) {
        // The clock moves before the frame runs, so after FramesEvery(100, 3) the last frame has
        // seen the full 300 ms.
        for (int i = 0; i < count; ++i) {
            input->Advance(ms);
            QuickFrame();
        }
    }
    void OverTheBar() { input->Move(bar.x + 20, bar.y + bar.height / 2); }
    void OffTheBar() { input->Move(600, 400); }
    // Ten pixels below the slot's top edge. Rows are one thumbnail plus a gap of two pixels apart.
    int SlotY(int slot) const { return bar.slotsTop + slot * (bar.thumbHeight + 2) + 10; }

    // Declared before the bar, so the fake input is in place when the bar is constructed and
    // outlives it.
    ScopedFakeInput input;
    BITMAP* source = nullptr;
    TextureClass picture;
    PickerBar bar;
};

TEST_F(PickerBarTest, SetupLaysTheBarOut) {
    // The same sum SetUp passes, so the two must change together.
    const int top = ZUX_TextHeight() + 48;
    EXPECT_EQ(bar.x, 2);
    EXPECT_EQ(bar.y, top);
    EXPECT_EQ(bar.width, 126);
    EXPECT_EQ(bar.height, SCREEN_H - 1 - top);
    EXPECT_EQ(bar.upButton.y, top + 2);
    // Two pixels of margin on both sides: 126 - 2 * 2 = 122.
    EXPECT_EQ(bar.upButton.width, 122);
    EXPECT_EQ(bar.downButton.y + bar.downButton.height, bar.y + bar.height - 2);
    EXPECT_EQ(bar.slotsTop, bar.upButton.y + bar.upButton.height + 2);
    // Whole rows only, as the division rounds down: 500 pixels between slotsTop and the down
    // button give 498 / 96 = 5 rows.
    EXPECT_EQ(bar.visibleCount, (bar.downButton.y - bar.slotsTop - 2) / 96);
    EXPECT_GT(bar.visibleCount, 0);
    EXPECT_EQ(bar.upButton.opacity, 192);
    EXPECT_EQ(bar.background, ColourMask);
}

TEST_F(PickerBarTest, EmptyBarDrawsNothingAndReportsNothing) {
    input->Move(20, SlotY(0));
    input->Press();
    EXPECT_EQ(RunFrame(), -1);
    input->Release();
    EXPECT_EQ(RunFrame(), -1);
    EXPECT_EQ(ReadPixel(20, SlotY(0)), (Pixel{0, 0, 0}));
    // The screen was cleared to black, so a background or border drawn for an empty bar would show
    // in this corner.
    EXPECT_EQ(ReadPixel(bar.x + 1, bar.y + 1), (Pixel{0, 0, 0}));
    EXPECT_EQ(input->polls, 0);
}

TEST_F(PickerBarTest, AddWithoutKeptBitmapIsRefused) {
    // Never given a bitmap, so there is nothing to scale a thumbnail from. The refusal leaves the
    // list untouched and only logs.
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
    // The scroll range is the number of entries beyond those that fit: visibleCount + 3 entries
    // leave 3.
    EXPECT_EQ(bar.maxScroll, 3);
    EXPECT_EQ(bar.entries[0].thumbnail.width, 128);
    EXPECT_EQ(bar.entries[0].thumbnail.height, 96);
}

TEST_F(PickerBarTest, DownDoesNothingWhenEverythingFits) {
    Fill(bar.visibleCount);
    EXPECT_EQ(ClickAt(20, bar.downButton.y + 5), -1);
    EXPECT_EQ(bar.scroll, 0);
}

TEST_F(PickerBarTest, ScrollStaysBetweenZeroAndMax) {
    Fill(bar.visibleCount + 2);
    ClickAt(20, bar.upButton.y + 5);
    EXPECT_EQ(bar.scroll, 0);
    // Two entries too many give a maxScroll of 2, so the third click has to leave it there.
    for (int expected : {1, 2, 2}) {
        ClickAt(20, bar.downButton.y + 5);
        EXPECT_EQ(bar.scroll, expected);
    }
    ClickAt(20, bar.upButton.y + 5);
    EXPECT_EQ(bar.scroll, 1);
}

TEST_F(PickerBarTest, AnEntryHeldForFramesIsChosenOnceWhenLetGoOverIt) {
    Fill(bar.visibleCount + 2);
    // Scrolled by one, slot 1 shows entry 2. Run must report the entry's index, not the slot's.
    bar.scroll = 1;
    input->Move(20, SlotY(1));
    input->Press();
    // Counted from here because the counter runs on. Ten more ends prove that Run came back each
    // time with the button still down.
    const int ends = input->frameEnds;
    for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(Frame(), -1) << "held, frame " << frame;
    EXPECT_EQ(input->frameEnds - ends, 10) << "every frame returned";
    input->Release();
    EXPECT_EQ(Frame(), 2);
    EXPECT_EQ(Frame(), -1) << "once";
}

TEST_F(PickerBarTest, LetGoOverAnotherEntryOrOffTheBarChoosesNothing) {
    Fill(bar.visibleCount + 2);
    // Pressed on entry 1, then dragged to the row above or below before letting go. The press must
    // be remembered by entry, or the release would choose the wrong one.
    for (int elsewhere : {SlotY(0), SlotY(2)}) {
        input->Move(20, SlotY(1));
        input->Press();
        EXPECT_EQ(Frame(), -1);
        input->Move(20, elsewhere);
        EXPECT_EQ(Frame(), -1);
        input->Release();
        EXPECT_EQ(Frame(), -1);
    }
    input->Move(20, SlotY(1));
    input->Press();
    EXPECT_EQ(Frame(), -1);
    OffTheBar();
    input->Release();
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(bar.scroll, 0);
}

TEST_F(PickerBarTest, AHeldScrollButtonScrollsOnAfterTheDelayAtTenRowsASecond) {
    Fill(bar.visibleCount + 40);
    // With no time added by reading the clock, the times noted below are just the sums of the
    // Advance calls.
    input->advancePerClockRead = 0;
    input->Move(20, bar.downButton.y + 5);
    input->Press();
    QuickFrame();
    FramesEvery(100, 3);  // 300 ms
    EXPECT_EQ(bar.scroll, 0) << "nothing before the delay";
    FramesEvery(100, 1);  // 400 ms
    EXPECT_EQ(bar.scroll, 1);
    // Repeats fall at 400, 500 and so on up to 1000 ms, which makes 7. Frames 20 ms apart must not
    // add more, so the rate hangs on the clock and not on the frame count.
    FramesEvery(20, 30);  // 1000 ms
    EXPECT_EQ(bar.scroll, 7);
    input->Release();
    QuickFrame();
    EXPECT_EQ(bar.scroll, 7) << "the release after repeats adds nothing";
    // The press alone scrolls nothing, as the 300 ms check shows, so the single row of a short
    // click comes with the release.
    EXPECT_EQ(ClickAt(20, bar.downButton.y + 5), -1);
    EXPECT_EQ(bar.scroll, 8) << "a short click scrolls one";
    input->Move(20, bar.upButton.y + 5);
    input->Press();
    QuickFrame();
    // 600 ms held gives repeats at 400, 500 and 600 ms: 8 - 3 = 5.
    FramesEvery(100, 6);
    EXPECT_EQ(bar.scroll, 5);
    input->Move(20, SlotY(1));  // slid off the button while held
    FramesEvery(100, 5);
    EXPECT_EQ(bar.scroll, 5);
    input->Release();
}

TEST_F(PickerBarTest, UpAndDownHeldOverTheBarScrollAtOnceThenRepeat) {
    Fill(bar.visibleCount + 40);
    input->advancePerClockRead = 0;
    OverTheBar();
    input->KeyDown(KEY_DOWN);
    QuickFrame();
    EXPECT_EQ(bar.scroll, 1) << "at once";
    FramesEvery(100, 3);
    EXPECT_EQ(bar.scroll, 1);
    // One row at once, then repeats at 400, 500 and 600 ms: 1 + 3 = 4.
    FramesEvery(100, 3);  // 600 ms
    EXPECT_EQ(bar.scroll, 4);
    input->KeyUp(KEY_DOWN);
    FramesEvery(100, 3);
    EXPECT_EQ(bar.scroll, 4);
    input->KeyDown(KEY_UP);
    // A new key press scrolls in its first frame, without waiting for the delay left from the last
    // key.
    FramesEvery(22, 1);
    EXPECT_EQ(bar.scroll, 3);
    input->KeyUp(KEY_UP);
    QuickFrame();
    OffTheBar();  // the view's keys then
    input->KeyDown(KEY_DOWN);
    FramesEvery(100, 8);
    EXPECT_EQ(bar.scroll, 3);
    EXPECT_FALSE(ZUX_KeyTaken(KEY_DOWN));
    input->KeyUp(KEY_DOWN);
}

TEST_F(PickerBarTest, TheWheelScrollsOneRowANotchOverTheBar) {
    Fill(bar.visibleCount + 5);
    OverTheBar();
    QuickFrame();
    // The range is 0 to 5. Traced: 0 + 1 = 1, then 4, then 8 cut to 5, then 3, unchanged off the
    // bar, then -6 cut to 0.
    const struct {
        bool over;
        int turn;  // notches towards the user
        int scroll;
    } steps[] = {{true, 1, 1}, {true, 3, 4}, {true, 4, 5}, {true, -2, 3}, {false, 2, 3}, {true, -9, 0}};
    for (const auto& s : steps) {
        if (s.over)
            OverTheBar();
        else
            OffTheBar();
        // Allegro's wheel position falls when the wheel turns towards the user, so a positive turn
        // is subtracted.
        input->mz -= s.turn;
        QuickFrame();
        EXPECT_EQ(bar.scroll, s.scroll) << s.turn;
    }
}

TEST_F(PickerBarTest, PageKeysHomeAndEndScrollWhereverThePointerIs) {
    // Three pages and one entry give a maxScroll of 2 * page + 1. The third Page Down is therefore
    // cut to a single row, and Page Up from there lands on page + 1, not on a multiple of the
    // page.
    Fill(bar.visibleCount * 3 + 1);
    OffTheBar();
    const int page = bar.visibleCount;
    const struct {
        int key;
        int scroll;
    } steps[] = {{KEY_PGDN, page},         {KEY_PGDN, 2 * page},    {KEY_PGDN, bar.maxScroll},
                 {KEY_PGUP, bar.maxScroll - page}, {KEY_HOME, 0}, {KEY_PGUP, 0},
                 {KEY_END, bar.maxScroll}};
    for (const auto& s : steps) {
        input->Type(s.key, 0);
        QuickFrame();
        EXPECT_EQ(bar.scroll, s.scroll) << s.key;
        // The bar has to take the key out of the queue, or it would be handled a second time.
        EXPECT_TRUE(input->queue.empty());
    }
}

TEST_F(PickerBarTest, LettersTypedOverTheBarJumpToTheNextNameStartingWithThem) {
    FillNamed({"No eyes", "Button", "Cat", "Cyclops", "Bulging", "Crab", "Sleepy", "Catfish", "Dots",
               "Cartoon", "Alien", "Bead", "Cute", "Dizzy"});
    input->advancePerClockRead = 0;
    OverTheBar();
    // A new name is looked for after the current entry: c typed after a pause on Catfish (7) gives
    // Cartoon (9). A name being continued may stay where it is, as "cat" does on 7. Repeating one
    // letter does not build "cc", since an a after three c's still searches for "ca". The last d
    // finds nothing after Dizzy (13) and goes round to Dots (8).
    const struct {
        char letter;
        int advanceMs;
        int found;
    } steps[] = {
        {'c', 0, 2},    {'c', 100, 3},   {'C', 100, 5},   // one letter again steps on
        {'a', 100, 7},                                     // "ca" narrows: Catfish after Crab
        {'t', 100, 7},  {'f', 100, 7},                     // "catf" stays on Catfish
        {'c', 1500, 9}, {'u', 100, 12},                    // after a pause: a new name, "cu"
        {'z', 100, 12},                                    // "cuz" matches nothing: stays
        {'d', 1500, 13}, {'d', 100, 8}, {'n', 1500, 0},   // wraps round to the first
    };
    for (const auto& s : steps) {
        input->Advance(s.advanceMs);
        // Allegro's letter key codes run in order from KEY_A and are the same for both cases; the
        // case is only in the character.
        input->Type(KEY_A + (std::tolower(s.letter) - 'a'), s.letter);
        QuickFrame();
        EXPECT_EQ(bar.found, s.found) << s.letter;
        // The entry found becomes the top row, except near the end, where the scroll stops at
        // maxScroll.
        EXPECT_EQ(bar.scroll, std::min(bar.found, bar.maxScroll)) << s.letter;
        EXPECT_TRUE(input->queue.empty());
    }
    OffTheBar();
    QuickFrame();
    EXPECT_EQ(bar.found, -1) << "the mark goes with the pointer";
    input->Type(KEY_B, 'b');
    QuickFrame();
    EXPECT_EQ(bar.found, -1) << "letters typed elsewhere are the editor's";
}

TEST_F(PickerBarTest, OverTheBarItTakesTheLettersAndArrowsFromTheEditor) {
    Fill(3);
    OffTheBar();
    QuickFrame();
    for (int code : {KEY_PGUP, KEY_PGDN, KEY_HOME, KEY_END}) EXPECT_TRUE(ZUX_KeyTaken(code)) << code;
    // The same letters and arrows are expected as taken once the pointer is over the bar, so the
    // pointer alone decides.
    for (int code : {KEY_UP, KEY_DOWN, KEY_Z, KEY_R, KEY_A, KEY_5, KEY_LEFT}) EXPECT_FALSE(ZUX_KeyTaken(code)) << code;
    OverTheBar();
    QuickFrame();
    for (int code : {KEY_UP, KEY_DOWN, KEY_Z, KEY_X, KEY_R, KEY_A, KEY_0, KEY_9}) EXPECT_TRUE(ZUX_KeyTaken(code)) << code;
    for (int code : {KEY_LEFT, KEY_RIGHT, KEY_ESC, KEY_F5}) EXPECT_FALSE(ZUX_KeyTaken(code)) << code;
    input->KeyDown(KEY_LCONTROL);  // Ctrl+Z stays Undo
    QuickFrame();
    QuickFrame();
    EXPECT_FALSE(ZUX_KeyTaken(KEY_Z));
    // Ctrl with a letter arrives as the letter's place in the alphabet, so Z is 26 and must not
    // count as typed text.
    input->Type(KEY_Z, 26);
    QuickFrame();
    EXPECT_EQ(bar.found, -1);
    input->KeyUp(KEY_LCONTROL);
}

TEST_F(PickerBarTest, HoverNamesTheEntryLiterallyWithoutClicking) {
    bar.Add(picture, "first");
    // Percent signs would be altered, or read missing arguments, if the name were ever used as a
    // format string.
    bar.Add(picture, "100% %d %s");
    input->Move(20, SlotY(1));
    EXPECT_EQ(RunFrame(), -1);
    const auto& tips = ZUX_Context().tooltips;
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back().text, "100% %d %s");
    // The tip stands two pixels right of the bar, level with the top of the hovered row.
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
    // Gone before the bar is drawn, so the thumbnail has to come from copied pixels.
    destroy_bitmap(small);
    input->Move(600, 5);  // away from the bar
    RunFrame();
    // Placed at ((128-32)/2, (96-32)/2) = (48, 32) and stretched to 128x96, clipped.
    const Pixel corner = ReadPixel(bar.x + 20, bar.slotsTop + 10);
    const Pixel covered = ReadPixel(bar.x + 90, bar.slotsTop + 70);
    EXPECT_GT(corner.b, corner.r + 60) << corner.r << "," << corner.g << "," << corner.b;
    // White and the blue background both have full blue; only red and green tell that the picture
    // covers this point.
    EXPECT_GT(covered.r, 150);
    EXPECT_GT(covered.g, 150);
    icon.Release();
}

TEST_F(PickerBarTest, TheWornEntryIsFramed) {
    // SetUp's white picture would hide a white frame, so the texture is made again from a dark
    // bitmap.
    clear_to_color(source, makecol(0, 0, 120));
    picture.Release();
    picture.CreateFromBitmap(source);
    Fill(3);
    bar.current = 1;
    input->Move(600, 5);  // away from the bar
    RunFrame();
    const Pixel white{255, 255, 255};
    // Top edge of the second row, where entry 1 stands while the scroll is 0.
    const int slot1 = bar.slotsTop + bar.thumbHeight + 2;
    EXPECT_EQ(ReadPixel(bar.x + 40, slot1), white);
    EXPECT_EQ(ReadPixel(bar.x + 40, slot1 + 1), white) << "two pixels wide";
    EXPECT_EQ(ReadPixel(bar.x + 1, slot1 + 40), white);
    EXPECT_EQ(ReadPixel(bar.x + bar.width, slot1 + 40), white);
    EXPECT_FALSE(ReadPixel(bar.x + 40, slot1 + 4) == white) << "the thumbnail inside shows";
    EXPECT_FALSE(ReadPixel(bar.x + 40, bar.slotsTop) == white) << "the other entries are not framed";
    EXPECT_FALSE(ReadPixel(bar.x + 40, slot1 + 2 * (bar.thumbHeight + 2)) == white);
    bar.Clear();
    // An index kept after Clear would frame whichever entry was added in that place next.
    EXPECT_EQ(bar.current, -1);
}

TEST_F(PickerBarTest, ScrollToShowsTheEntryWithTheLeastScrolling) {
    Fill(bar.visibleCount + 4);
    // The entry becomes the bottom row: (visibleCount + 2) - visibleCount + 1 = 3.
    bar.ScrollTo(bar.visibleCount + 2);
    EXPECT_EQ(bar.scroll, 3);
    bar.ScrollTo(4);  // already shown
    EXPECT_EQ(bar.scroll, 3);
    // Above the rows shown, so it becomes the top row and the scroll equals its index.
    bar.ScrollTo(1);
    EXPECT_EQ(bar.scroll, 1);
    // One below the first index, one past the last and far beyond: all are ignored rather than cut
    // to the nearest entry.
    for (int outside : {-1, bar.visibleCount + 4, 1000}) {
        bar.ScrollTo(outside);
        EXPECT_EQ(bar.scroll, 1);
    }
    bar.ScrollTo(bar.visibleCount + 3);
    EXPECT_EQ(bar.scroll, bar.maxScroll);
}

TEST_F(PickerBarTest, ClearEmptiesTheBar) {
    Fill(bar.visibleCount + 4);
    // Clearing from a scrolled position makes the next Run start with no entries after a scroll
    // that was not 0.
    bar.scroll = 2;
    bar.Clear();
    EXPECT_TRUE(bar.entries.empty());
    EXPECT_EQ(RunFrame(), -1);
}

}  // namespace
