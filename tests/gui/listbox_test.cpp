// ListBoxClass: word wrap, scroll bar layout, the row hit test, the press on
// the rows, the scroll keys and the wheel, and loading files.
#include <gtest/gtest.h>  // before the toolkit: X11 defines None
#include "gui/zux.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Runs ListBoxClass with the toolkit's real font while pointer, button and wheel are faked. Setup
// fixes the frame and the number of visible rows; AddText wraps text into rows, AddItem adds a
// single one, and adding rows also brings in the scroll bars. A bar points at the list's own top
// or hOffset, so keys, wheel and bar all move the same number. Expected positions are worked out
// from the measured text height, with each row one pixel higher than the text, so they hold for
// other font sizes. Tests that call Update do so between ZUX_BeginFrame and ZUX_EndFrame.
int Width(const std::string& s) { return ZUX_TextWidth(ZUX_StandardFont(), s.c_str()); }

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        // Read only after the toolkit is up. The height is also the scroll bar's width, and with
        // one pixel added it is the height of a row.
        th = ZUX_TextHeight();
    }
    int th = 0;
    ScopedFakeInput input;
};

TEST_F(ListBoxTest, EmptyTextIsOneRowOfASpace) {
    ListBoxClass list;
    list.Setup(5, 5, 300, 10);
    list.AddText("");
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0], " ");
}

TEST_F(ListBoxTest, LineFeedsEndRowsAndABlankLineLooksEmpty) {
    ListBoxClass list;
    list.Setup(5, 5, 300, 10);
    list.AddText("first\n\nsecond");
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0], "first");
    EXPECT_EQ(list.items[1], " ");
    EXPECT_EQ(list.items[2], "second");
}

TEST_F(ListBoxTest, WrapsAtTheLastSpaceWithinTheRoom) {
    ListBoxClass list;
    list.Setup(5, 5, 200, 10);
    // Rows keep clear of a scroll bar th wide and of one pixel more: with th 12 a row has to stay
    // under 187 pixels.
    const int room = 200 - th - 1;
    std::string text;
    for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
    list.AddText(text.c_str());
    ASSERT_GT(list.items.size(), 2u);
    std::string joined;
    for (size_t i = 0; i < list.items.size(); ++i) {
        const std::string& row = list.items[i];
        joined += row;
        EXPECT_LT(Width(row), room) << row;
        if (i + 1 < list.items.size()) {
            EXPECT_EQ(row.back(), ' ') << "the space stays at the row's end: " << row;
            // The next word would not have fitted.
            const std::string& next = list.items[i + 1];
            // The next word is taken with its space, which counts towards the width as well. Each
            // word in the text ends in a space, so find succeeds here.
            std::string longer = row + next.substr(0, next.find(' ') + 1);
            EXPECT_GE(Width(longer), room) << row;
        }
    }
    // Wrapping neither drops nor adds a character.
    EXPECT_EQ(joined, text);
}

// The long word does not start behind "go " but on a row of its own, and is then cut wherever one
// more letter would reach the room's width. The last row is left out of that check because it
// holds just the remainder.
TEST_F(ListBoxTest, AWordLongerThanTheRoomBreaksInside) {
    ListBoxClass list;
    list.Setup(5, 5, 120, 10);
    const int room = 120 - th - 1;
    const std::string word(60, 'm');
    list.AddText(("go " + word).c_str());
    ASSERT_GE(list.items.size(), 3u);
    EXPECT_EQ(list.items[0], "go ");
    std::string joined;
    for (size_t i = 1; i < list.items.size(); ++i) {
        joined += list.items[i];
        EXPECT_LT(Width(list.items[i]), room);
        if (i + 1 < list.items.size()) {
            EXPECT_GE(Width(list.items[i] + "m"), room);
        }
    }
    EXPECT_EQ(joined, word);
}

// Nothing fits into a negative room, yet each row has to take at least one character, or the
// wrapping would never use up the text.
TEST_F(ListBoxTest, ARoomNarrowerThanOneCharacterStillProgresses) {
    ListBoxClass list;
    list.Setup(5, 5, th, 4);  // room of -1 pixels
    list.AddText("abc");
    ASSERT_GE(list.items.size(), 3u);
    EXPECT_EQ(list.items[0], "a");
    EXPECT_EQ(list.items[1], "b");
    EXPECT_EQ(list.items[2], "c");
}

TEST_F(ListBoxTest, VerticalScrollBarOnlyWhenRowsOverflow) {
    ListBoxClass list;
    list.Setup(10, 20, 300, 5);
    for (int i = 0; i < 5; ++i) list.AddItem("row");
    EXPECT_FALSE(list.vScroll);
    list.AddItem("one more");
    ASSERT_TRUE(list.vScroll);
    const SliderClass& v = *list.vScroll;
    EXPECT_EQ(v.x, 10 + 300 - th);
    EXPECT_EQ(v.y, 20);
    EXPECT_EQ(v.w, th);
    EXPECT_EQ(v.h, (th + 1) * 5);
    // The largest first row: six items less the five shown.
    EXPECT_EQ(v.max, 1);
    // The knob shrinks as items are added; with th 12 this is 300 / 6 = 50 pixels.
    EXPECT_EQ(v.knobSize, static_cast<int>(th * 25.0 / 6));
    // The bar holds a pointer to the list's first row, so there is no second position to keep in
    // step.
    EXPECT_EQ(v.value, &list.top);
    EXPECT_FALSE(list.hScroll);
}

TEST_F(ListBoxTest, HorizontalScrollBarForARowWiderThanTheFrame) {
    ListBoxClass list;
    list.Setup(10, 20, 100, 5);
    std::string wide(40, 'W');
    list.AddItem(wide.c_str());
    ASSERT_TRUE(list.hScroll);
    // Three pixels are added to the text's width: a text of 400 pixels counts as 403, and in a
    // frame of 100 the offset can reach 303.
    const int m = Width(wide) + 3;
    EXPECT_EQ(list.hScroll->max, m - 100);
    EXPECT_EQ(list.hScroll->y, 20 + (th + 1) * 5 + 1);
    EXPECT_EQ(list.hScroll->value, &list.hOffset);

    list.Clear();
    EXPECT_TRUE(list.items.empty());
    EXPECT_FALSE(list.hScroll);
    // Set before the row is added, because adding a row is what creates the bar.
    list.hScrollAllowed = false;
    list.AddItem(wide.c_str());
    EXPECT_FALSE(list.hScroll);
}

TEST_F(ListBoxTest, TrailingLineFeedOfAnItemBecomesASpace) {
    ListBoxClass list;
    list.Setup(10, 20, 100, 5);
    list.AddItem("abc\n");
    EXPECT_EQ(list.items[0], "abc ");
}

// The height used is three pixels into the second row. With th 12 the rows are 13 high and the bar
// would start at x 298: that column belongs to the row while there is no bar, and to the bar once
// a fourth item makes it appear.
TEST_F(ListBoxTest, HitTestStopsAtTheScrollBar) {
    ListBoxClass list;
    list.Setup(10, 20, 300, 3);
    for (int i = 0; i < 3; ++i) list.AddItem("row");
    const int barLeft = 10 + 300 - th;
    input->Move(barLeft, 20 + (th + 1) + 3);
    EXPECT_EQ(list.HitRow(), 1) << "no scroll bar: the row reaches the frame";
    list.AddItem("row");
    ASSERT_TRUE(list.vScroll);
    EXPECT_EQ(list.HitRow(), -1);
    input->Move(barLeft - 1, 20 + (th + 1) + 3);
    EXPECT_EQ(list.HitRow(), 1);
    input->Move(10, 25);
    EXPECT_EQ(list.HitRow(), -1) << "the frame's left edge is not a row";
}

// The first point lies inside the frame but on the fourth row, and the list has a single item.
TEST_F(ListBoxTest, HitTestOnlyOnRowsThatExist) {
    ListBoxClass list;
    list.Setup(10, 20, 300, 5);
    list.AddItem("only");
    input->Move(50, 20 + (th + 1) * 3 + 2);
    EXPECT_EQ(list.HitRow(), -1);
    input->Move(50, 22);
    EXPECT_EQ(list.HitRow(), 0);
}

// The press goes down on the first row, and from the second frame on the pointer is over the bar's
// lower end. Were the list to give up the press during the drag, the bar would take it and top
// would leave 0.
TEST_F(ListBoxTest, APressOnARowIsTheListsWhileHeldWithoutWaiting) {
    ListBoxClass list;
    list.Setup(10, 20, 300, 5);
    for (int i = 0; i < 20; ++i) list.AddItem("row");
    ASSERT_TRUE(list.vScroll);
    input->Move(50, 22);
    input->Press();
    for (int frame = 0; frame < 4; ++frame) {
        ZUX_BeginFrame();
        list.Update();
        ZUX_EndFrame();
        // Dragged onto the scroll bar while held: the press stays the list's.
        input->Move(10 + 300 - th / 2, 20 + (th + 1) * 5);
    }
    EXPECT_EQ(input->polls, 0) << "no wait for the release";
    EXPECT_EQ(input->mb, 1);
    EXPECT_EQ(list.top, 0) << "the scroll bar never took the rows' press";
    input->Release();
    // A whole frame with the button up ends the rows' press; only a press begun after it can go to
    // the bar.
    ZUX_BeginFrame();
    list.Update();
    ZUX_EndFrame();
    input->Press();  // a press of its own on the bar's bottom end
    ZUX_BeginFrame();
    list.Update();
    ZUX_EndFrame();
    input->Release();
    // The bottom of the bar is the last possible first row, 20 items less 5 shown.
    EXPECT_EQ(list.top, 15);
}

TEST_F(ListBoxTest, OneDownFromTheLastVisibleRowScrollsTheList) {
    // The last row shown has one more below it: Down brings that one in,
    // and a Down with nothing below changes nothing.
    const struct {
        int rows, items, top, expected;
    } cases[] = {{5, 6, 0, 1}, {5, 20, 14, 15}, {5, 20, 15, 15}, {1, 2, 0, 1}};
    for (const auto& c : cases) {
        ListBoxClass list;
        list.Setup(10, 20, 300, c.rows);
        for (int i = 0; i < c.items; ++i) list.AddItem(("row " + std::to_string(i)).c_str());
        list.top = c.top;
        // The result says that the key is a scroll key, not that the list moved: it is true even
        // when top is already at its limit.
        EXPECT_TRUE(list.ScrollByKey(KEY_DOWN));
        EXPECT_EQ(list.top, c.expected) << c.rows << " rows of " << c.items << " from " << c.top;
    }
}

// The steps run on from one another. A page is the five visible rows, and top stays between 0 and
// 20 - 5 = 15, so Page Down at 15 and Page Up at 0 change nothing.
TEST_F(ListBoxTest, ScrollKeysMoveTheFirstRowInsideTheList) {
    ListBoxClass list;
    list.Setup(10, 20, 300, 5);
    for (int i = 0; i < 20; ++i) list.AddItem(("row " + std::to_string(i)).c_str());
    const struct {
        int key;
        int top;
    } steps[] = {
        {KEY_DOWN, 1},  {KEY_UP, 0},    {KEY_UP, 0},     {KEY_PGDN, 5},  {KEY_PGDN, 10},
        {KEY_PGDN, 15}, {KEY_PGDN, 15}, {KEY_DOWN, 15},  {KEY_PGUP, 10}, {KEY_HOME, 0},
        {KEY_END, 15},  {KEY_PGUP, 10}, {KEY_PGUP, 5},   {KEY_PGUP, 0},  {KEY_PGUP, 0},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(list.ScrollByKey(s.key)) << s.key;
        EXPECT_EQ(list.top, s.top) << s.key;
    }
    // For other keys the list returns false and keeps its place, which leaves them to the caller.
    for (int other : {KEY_A, KEY_ENTER, KEY_ESC, KEY_LEFT, KEY_TAB}) {
        EXPECT_FALSE(list.ScrollByKey(other)) << other;
        EXPECT_EQ(list.top, 0);
    }
    ListBoxClass shortList;
    shortList.Setup(10, 20, 300, 5);
    for (int i = 0; i < 3; ++i) shortList.AddItem("row");
    EXPECT_TRUE(shortList.ScrollByKey(KEY_END));
    EXPECT_EQ(shortList.top, 0) << "a list that fits does not scroll";
}

// Each Update counts from the wheel position at the one before, even within this single frame.
// From 4 to 2 is two notches, so 6 rows; from 1 to -3 would lead from 9 to 21 and stops at 15. The
// turn to 8 away from the list is used up there, so coming back at 8 moves nothing.
TEST_F(ListBoxTest, WheelScrollsThreeRowsPerNotchOverTheList) {
    ListBoxClass list;
    input->mz = 4;
    list.Setup(10, 20, 300, 5);
    for (int i = 0; i < 20; ++i) list.AddItem("row");
    const struct {
        bool over;
        int z;
        int top;
    } steps[] = {
        {true, 2, 6},  {true, 1, 9},  {true, -3, 15}, {true, 0, 6},
        {false, 8, 6},  // away from the list the wheel is not its own
        {true, 8, 6},  {true, 7, 9},  {true, 20, 0},
    };
    ZUX_BeginFrame();
    for (const auto& s : steps) {
        input->Move(s.over ? 50 : 400, s.over ? 30 : 300);
        input->mz = s.z;
        list.Update();
        EXPECT_EQ(list.top, s.top) << "wheel at " << s.z;
    }
    input->Move(-100, -100);
    ZUX_EndFrame();
}

// A carriage return goes with its line feed, a blank line becomes a row of one space, and the last
// line needs no line end.
TEST_F(ListBoxTest, LoadsAFileWithItsLineEnds) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/notes.txt";
    std::ofstream(path) << "one\r\ntwo\n\nthree";
    ListBoxClass list;
    list.Setup(5, 5, 300, 10);
    ASSERT_TRUE(list.LoadFromTextFile(path.c_str()));
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0], "one");
    EXPECT_EQ(list.items[1], "two");
    EXPECT_EQ(list.items[2], " ");
    EXPECT_EQ(list.items[3], "three");
}

TEST_F(ListBoxTest, MissingFileIsLoggedAndRefused) {
    const std::string dir = MakeTempDir();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // Moves to an empty directory so that the log read below holds only what this load writes.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ListBoxClass list;
    list.Setup(5, 5, 300, 10);
    // The %s in the name has to reach the log unchanged, which shows that the name is not used as
    // a format.
    const bool loaded = list.LoadFromTextFile("absent %s.txt");
    std::ifstream logFile(ZUX_ERROR_LOG);
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // The working directory belongs to the whole process, so it is put back before the results are
    // judged.
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(list.items.empty());
    EXPECT_NE(log.find("ZUX_LoadFileToListBox: The file \"absent %s.txt\" could not be opened as \"r\"."),
              std::string::npos)
        << log;
}

}  // namespace
