// ToolbarClass: layout (in rows where the screen is too narrow), clamping,
// dragging, edge sliding, tooltips and click results.
#include <gtest/gtest.h>
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_toolbar.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <string>

namespace {

// Drives ToolbarClass with a scripted pointer and keyboard and checks its geometry, its tooltips
// and what Update returns. The fixture opens a single 2D frame in SetUp and ends it in TearDown;
// within it one call to Update is one toolbar frame, so a test sets the input first and then calls
// Update to have it seen. Update returns the index of the clicked button or -1, and puts its
// tooltips in the shared context list. The same sizes recur throughout: 36 pixels for a button, 10
// for a separator, 4 for the margins and th + 48 for the height of one row.
class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        th = ZUX_TextHeight();
        // Off the screen, so that no test starts with the pointer over a bar or resting on an
        // edge, where Update could react to it.
        input->Move(-100, -100);
        ZUX_BeginFrame();
    }
    void TearDown() override {
        // gtest runs TearDown even when SetUp skipped the test; no frame was begun then, so there
        // is none to end.
        if (ZUX_Context().in2D) {
            ZUX_Context().tooltips.clear();
            input->Move(-100, -100);
            ZUX_EndFrame();
        }
    }
    // Update adds to this list without emptying it: a tip from one call is still there after the
    // next, unless the test clears it.
    std::vector<TooltipRecord>& Tips() { return ZUX_Context().tooltips; }
    // The editor's category bar.
    void BuildEditorBar(ToolbarClass& bar) {
        // The third argument pins the bar in place when true; false leaves it draggable.
        bar.Init(0, 0, false);
        const char* buttons[][2] = {{"Characters", "character"}, {"Eyes", "eyes"},
                                    {"Ears", "ears"},            {"Noses", "nose"},
                                    {"Mouths", "mouth"},         {"Eyebrows", "eyebrows"},
                                    {"Moustaches", "moustache"}, {"Feet", "feet"},
                                    {"Hats", "hat"}};
        for (auto& b : buttons) bar.AddButton(b[0], b[1], -1);
        bar.AddSeparator();
        bar.AddButton("Reload Data", "refresh", KEY_F5);
        bar.AddSeparator();
        bar.AddButton("Exit", "exit", KEY_ESC);
    }
    int th = 0;
    ScopedFakeInput input;
};

TEST_F(ToolbarTest, EmptyToolbarIsAsWideAsItsTitle) {
    ToolbarClass bar;
    bar.Init(10, 20, false);
    EXPECT_EQ(bar.title, "Toolbar");
    EXPECT_EQ(bar.height, th + 48);
    // The title does not count towards the width until Layout has run.
    EXPECT_EQ(bar.width, 0);
    bar.Layout();
    EXPECT_EQ(bar.width, ZUX_TextWidth(ZUX_StandardFont(), "Toolbar") + 6);
}

TEST_F(ToolbarTest, AddingAButtonClampsThePositionToTheScreen) {
    ToolbarClass bar;
    bar.Init(SCREEN_W - 10, 5, false);
    bar.AddButton("A", "eyes", -1);
    // One button makes the bar 36 wide even before Layout, and clamping keeps one pixel free:
    // SCREEN_W - 36 - 1.
    EXPECT_EQ(bar.x, SCREEN_W - 37);
    EXPECT_EQ(bar.y, 5);

    ToolbarClass low;
    low.Init(-20, SCREEN_H - 5, false);
    low.AddSeparator();
    EXPECT_EQ(low.width, 10);
    EXPECT_EQ(low.x, 0);
    EXPECT_EQ(low.y, SCREEN_H - low.height - 1);
}

TEST_F(ToolbarTest, EditorBarLaysOutThirteenSlots) {
    ToolbarClass bar;
    BuildEditorBar(bar);
    ASSERT_EQ(bar.buttons.size(), 13u);
    EXPECT_EQ(bar.buttons[9].kind, 1);
    EXPECT_EQ(bar.buttons[11].kind, 1);
    EXPECT_EQ(bar.buttons[12].keyName, "Escape");
    bar.Layout();
    // Slots follow one another from a margin of 2: the first separator lands at 2 + 9 * 36 = 326
    // and the button after it at 336.
    int x = 2;
    for (size_t i = 0; i < bar.buttons.size(); ++i) {
        EXPECT_EQ(bar.buttons[i].x, x) << i;
        EXPECT_EQ(bar.buttons[i].y, th + 8) << i;
        x += bar.buttons[i].kind == 1 ? 10 : 36;
    }
    EXPECT_EQ(bar.width, 4 + 11 * 36 + 2 * 10);
}

TEST_F(ToolbarTest, MessageWidensTheBarAndIsKeptLiterally) {
    ToolbarClass bar;
    bar.Init(0, 0, true);
    bar.AddButton("OK", "yes", -1);
    // The text goes in as a printf argument, so its own %d must come through as it is and not be
    // expanded a second time.
    bar.SetMessage("%s", "100%d done");
    EXPECT_TRUE(bar.hasMessage);
    EXPECT_EQ(bar.message, "100%d done");
    bar.Layout();
    EXPECT_EQ(bar.width, 4 + 36 + ZUX_TextWidth(ZUX_StandardFont(), "100%d done") + 2);
    bar.SetTitle("%s", std::string(900, 't').c_str());
    EXPECT_EQ(bar.title.size(), 511u);
}

TEST_F(ToolbarTest, CentreUsesTheLaidOutWidth) {
    ToolbarClass bar;
    BuildEditorBar(bar);
    // Layout is not called first, so Centre has to arrive at the width itself: 4 + 11 * 36 + 2 *
    // 10 = 420.
    bar.Centre();
    EXPECT_EQ(bar.x, (SCREEN_W - 420) / 2);
    EXPECT_EQ(bar.y, (SCREEN_H - bar.height) / 2);
}

TEST_F(ToolbarTest, NotDraggableBarSaysSoAndStays) {
    ToolbarClass bar;
    bar.Init(100, 100, true);
    bar.AddButton("A", "eyes", -1);
    input->Move(110, 103);
    input->Press();
    EXPECT_EQ(bar.Update(), -1);
    // The held pointer goes 40 right and 37 down, which would carry a draggable bar along. This
    // second Update must not add another tip either.
    input->Move(150, 140);
    bar.Update();
    EXPECT_EQ(bar.x, 100);
    EXPECT_EQ(bar.y, 100);
    ASSERT_EQ(Tips().size(), 1u);
    EXPECT_EQ(Tips()[0].text, "This toolbar can not be dragged!");
    EXPECT_EQ(Tips()[0].x, 110 + 15);
    // Downwards the tip is placed from the bar's top at 100, not from the pointer at 103; across,
    // it is placed from the pointer.
    EXPECT_EQ(Tips()[0].y, 100 + 15);
}

TEST_F(ToolbarTest, HoverShowsDragAndDraggingMovesWithThePointer) {
    ToolbarClass bar;
    bar.Init(100, 100, false);
    bar.AddButton("A", "eyes", -1);
    input->Move(110, 103);
    bar.Update();
    ASSERT_EQ(Tips().size(), 1u);
    EXPECT_EQ(Tips()[0].text, "Drag");
    Tips().clear();

    input->Press();
    bar.Update();
    EXPECT_TRUE(bar.dragging);
    // The press moves nothing but fixes the grip, 10 right and 3 down of the bar's corner. Later
    // positions keep that offset: pointer (130, 113) puts the bar at (120, 110).
    EXPECT_EQ(bar.x, 100);
    input->Move(130, 113);
    bar.Update();
    EXPECT_EQ(bar.x, 120);
    EXPECT_EQ(bar.y, 110);
    ASSERT_FALSE(Tips().empty());
    EXPECT_EQ(Tips().back().text, "120, 110");
    input->Move(125, 108);
    bar.Update();
    EXPECT_EQ(bar.x, 115);
    EXPECT_EQ(bar.y, 105);

    // Release and move reach the bar in the same Update. The release must win, or the bar would
    // jump to (290, 297).
    input->Release();
    input->Move(300, 300);
    bar.Update();
    EXPECT_FALSE(bar.dragging);
    EXPECT_EQ(bar.x, 115);
}

TEST_F(ToolbarTest, BarSlidesBackFromAnEdgeWhileThePointerRestsThere) {
    struct Case {
        const char* edge;
        int startX, startY;
        int pointerX, pointerYOffset;  // pointer y relative to the bar (absolute when < -1000)
        int dx, dy;
    } cases[] = {
        {"left", -30, 100, 0, 5, 3, 0},
        {"left column 1", -30, 100, 1, 5, 3, 0},
        {"top", 100, -30, 300, -1000 - 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        ToolbarClass bar;
        bar.Init(0, 0, false);
        bar.AddButton("A", "eyes", -1);
        // Set directly and after AddButton, since adding a button clamps the position and would
        // bring -30 back to 0.
        bar.x = c.startX;
        bar.y = c.startY;
        // An offset of -1000 or less encodes an absolute row: -1000 - (-1000) = 0, the top of the
        // screen. Otherwise it counts from the bar: 100 + 5 = 105.
        const int py = c.pointerYOffset <= -1000 ? -1000 - c.pointerYOffset : c.startY + c.pointerYOffset;
        input->Move(c.pointerX, py);
        int last = c.dx ? bar.x : bar.y;
        // Ten steps of 3 pixels take the bar from -30 to exactly 0, so the Update after the loop
        // has nothing left to move.
        for (int frame = 0; frame < 10; ++frame) {
            bar.Update();
            const int now = c.dx ? bar.x : bar.y;
            EXPECT_EQ(now - last, 3) << frame;
            last = now;
        }
        EXPECT_EQ(last, 0);
        bar.Update();
        EXPECT_EQ(c.dx ? bar.x : bar.y, 0) << "stops once back in view";
    }
}

TEST_F(ToolbarTest, SlideNeedsThePointerOnTheEdgeAndNoButtonHeld) {
    ToolbarClass bar;
    bar.Init(0, 0, false);
    bar.AddButton("A", "eyes", -1);
    bar.x = -30;
    bar.y = 100;
    input->Move(2, 105);  // one column too far in
    bar.Update();
    EXPECT_EQ(bar.x, -30);
    // The pointer is now where the bar would slide, so the held button is all that stops it.
    input->Move(0, 105);
    input->Press(2);
    bar.Update();
    EXPECT_EQ(bar.x, -30);
    input->Release(2);
    input->Move(0, 100 + th + 49);  // below the bar's band
    bar.Update();
    EXPECT_EQ(bar.x, -30);
}

TEST_F(ToolbarTest, BarSlidesBackFromTheRightAndBottom) {
    ToolbarClass bar;
    bar.Init(0, 0, false);
    bar.AddButton("A", "eyes", -1);
    bar.Layout();
    // Six pixels past the right edge take two steps of 3; the third Update must leave the bar
    // alone.
    bar.x = SCREEN_W - bar.width + 6;
    bar.y = 100;
    input->Move(SCREEN_W - 1, 105);
    bar.Update();
    EXPECT_EQ(bar.x, SCREEN_W - bar.width + 3);
    bar.Update();
    EXPECT_EQ(bar.x, SCREEN_W - bar.width);
    bar.Update();
    EXPECT_EQ(bar.x, SCREEN_W - bar.width);

    bar.y = SCREEN_H - bar.height + 3;
    // The last row but one still counts as the edge, as column 1 does on the left.
    input->Move(300, SCREEN_H - 2);
    bar.Update();
    EXPECT_EQ(bar.y, SCREEN_H - bar.height);
}

TEST_F(ToolbarTest, ClickReturnsTheButtonIndexAndTheLowerOfTwo) {
    ToolbarClass bar;
    bar.Init(100, 100, false);
    bar.AddButton("A", "eyes", KEY_F5);
    bar.AddSeparator();
    bar.AddButton("B", "ears", -1);
    bar.Layout();
    // Button 2 held while button 0's hotkey gets to the frame where it fires: up, down, up.
    const ButtonClass& b = bar.buttons[2];
    input->Move(b.x + 5, b.y + 5);
    input->Press();
    for (bool down : {false, true, false}) {
        input->keys[KEY_F5] = down;
        EXPECT_EQ(bar.Update(), -1);
    }
    // The same frame: button 2 clicked by mouse and button 0 by its hotkey.
    input->Release();
    // Update can return one index, so the lower wins; the other button still has its clicked flag
    // set.
    EXPECT_EQ(bar.Update(), 0);
    EXPECT_TRUE(bar.buttons[2].clicked);

    // Clicked without the hotkey, the same button reports its own index.
    input->Press();
    EXPECT_EQ(bar.Update(), -1);
    input->Release();
    EXPECT_EQ(bar.Update(), 2);
    // The separator never reports.
    const ButtonClass& sep = bar.buttons[1];
    input->Move(sep.x + 2, sep.y + 5);
    input->Press();
    EXPECT_EQ(bar.Update(), -1);
    input->Release();
    EXPECT_EQ(bar.Update(), -1);
}

TEST_F(ToolbarTest, ADragFromTheTitleNeverClicksAButton) {
    ToolbarClass bar;
    bar.Init(100, 100, true);  // the bar stays, so the pointer can reach its buttons
    bar.AddButton("A", "eyes", -1);
    bar.Layout();
    const ButtonClass& a = bar.buttons[0];
    input->Move(110, 103);
    input->Press();
    EXPECT_EQ(bar.Update(), -1);
    input->Move(a.x + 5, a.y + 5);
    EXPECT_EQ(bar.Update(), -1);
    input->Release();
    EXPECT_EQ(bar.Update(), -1) << "the title had the press";
    // This press starts on the button, so it counts: the title's hold ended with the release.
    input->Press();
    EXPECT_EQ(bar.Update(), -1);
    input->Release();
    EXPECT_EQ(bar.Update(), 0);
}

TEST_F(ToolbarTest, ClearRemovesTheButtons) {
    ToolbarClass bar;
    BuildEditorBar(bar);
    bar.Clear();
    EXPECT_TRUE(bar.buttons.empty());
    // Clear keeps the title, so the width falls back to that of an empty bar.
    bar.Layout();
    EXPECT_EQ(bar.width, ZUX_TextWidth(ZUX_StandardFont(), "Toolbar") + 6);
}

// Groups of buttons between separators, by their counts; the separators go between them.
void AddGroups(ToolbarClass& bar, std::initializer_list<int> groups) {
    // Starting over lets one test fill the same bar several times.
    bar.Clear();
    bar.Init(0, 0, false);
    bool first = true;
    for (int count : groups) {
        if (!first) bar.AddSeparator();
        first = false;
        for (int i = 0; i < count; ++i) bar.AddButton("B", "eyes", -1);
    }
}

TEST_F(ToolbarTest, ABarTooWideForTheScreenGoesOnInARowBelowAtAGroup) {
    // The sums below hold for a screen 640 wide, so at another width the test stops here.
    ASSERT_EQ(ZUX_ScreenWidth(), 640);
    ToolbarClass bar;
    AddGroups(bar, {9, 6, 3});  // 9 x 36 + 10 + 6 x 36 + 10 = 560 wide; the last three would pass 640
    bar.Layout();
    EXPECT_EQ(bar.rowCount, 2);
    // The separator before the group that moves down stays at the end of the first row, so the
    // second row starts at index 17.
    EXPECT_EQ(bar.firstRowCount, 9 + 1 + 6 + 1);
    EXPECT_EQ(bar.width, 4 + 560);
    EXPECT_EQ(bar.height, th + 48 + 36);
    for (int k = 0; k < 3; ++k) {
        const ButtonClass& b = bar.buttons[static_cast<size_t>(17 + k)];
        EXPECT_EQ(b.x, 2 + 36 * k) << k;
        EXPECT_EQ(b.y, th + 8 + 36) << k;
    }
    for (const ButtonClass& b : bar.buttons) EXPECT_LT(b.x + b.width, ZUX_ScreenWidth());

    // A group wider than a row is broken where the row ends.
    AddGroups(bar, {20});
    bar.Layout();
    EXPECT_EQ(bar.firstRowCount, 17);  // 4 + 17 x 36 = 616; an 18th would end past 636
    EXPECT_EQ(bar.buttons[17].x, 2);
    EXPECT_EQ(bar.buttons[17].y, th + 8 + 36);

    // Where it fits, one row as ever.
    AddGroups(bar, {9, 1, 1});
    bar.Layout();
    // 4 + 11 * 36 + 2 * 10 = 420, well within 640.
    EXPECT_EQ(bar.rowCount, 1);
    EXPECT_EQ(bar.height, th + 48);
}

TEST_F(ToolbarTest, EveryButtonOfABarInTwoRowsIsClickedWhereItIsDrawn) {
    ToolbarClass bar;
    AddGroups(bar, {9, 6, 3});
    bar.Layout();
    for (size_t i = 0; i < bar.buttons.size(); ++i) {
        const ButtonClass& b = bar.buttons[i];
        if (b.kind == 1) continue;
        SCOPED_TRACE(i);
        input->Move(b.x + 16, b.y + 16);
        input->Press();
        EXPECT_EQ(bar.Update(), -1);
        input->Release();
        // The index counts separators too: the three buttons in the second row report 17 to 19.
        EXPECT_EQ(bar.Update(), static_cast<int>(i));
    }
}

}  // namespace
