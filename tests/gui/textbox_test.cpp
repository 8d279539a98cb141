// TextBoxClass: the size limit, focus by click and by Tab, the keys it hands
// back to the dialog, narrowing at the screen edge, the caret's return, and
// a box opened with its text selected.
#include <gtest/gtest.h>  // before the toolkit: X11 defines None
#include "gui/zux.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <string>

namespace {

class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        // Focus is shared by all boxes and outlives a test, so it is cleared before and after each
        // one. The frame opened here stays open for the whole test, which lets Update draw and
        // ReadPixel see the result.
        ZUX_ResetFocus();
        ZUX_BeginFrame();
    }
    void TearDown() override {
        if (ZUX_IsInitialised()) ZUX_EndFrame();
        ZUX_ResetFocus();
    }
    // One key through one update.
    void Key(TextBoxClass& box, int scancode, int ascii) {
        // The box must have the focus: Update on an unfocused box leaves the key in the queue for
        // another.
        input->Type(scancode, ascii);
        box.Update();
    }
    ScopedFakeInput input;
};

TEST_F(TextBoxTest, HoldsOneCharacterLessThanItsLimit) {
    TextBoxClass box;
    box.Setup("", "Name", 20, 40, -1, 16);
    // A limit of 16 leaves room for 15 characters, so of the letters a to t only a to o are kept.
    for (int i = 0; i < 20; ++i) Key(box, KEY_A, 'a' + i % 26);
    EXPECT_EQ(box.GetText(), "abcdefghijklmno");
    EXPECT_TRUE(input->queue.empty()) << "refused characters are dropped, not handed on";
}

TEST_F(TextBoxTest, TypingAppendsAndBackspaceRemovesTheLast) {
    TextBoxClass box;
    box.Setup("Sam", "", 20, 40, -1, 16);
    Key(box, KEY_Y, 'y');
    EXPECT_EQ(box.GetText(), "Samy");
    Key(box, KEY_BACKSPACE, 8);
    Key(box, KEY_BACKSPACE, 8);
    EXPECT_EQ(box.GetText(), "Sa");
    // Two characters are left for four presses, so the last two find an empty box and must do
    // nothing.
    for (int i = 0; i < 4; ++i) Key(box, KEY_BACKSPACE, 8);
    EXPECT_EQ(box.GetText(), "");
}

TEST_F(TextBoxTest, TabInTheLastBoxWrapsToTheLowestIdentifier) {
    TextBoxClass boxes[3];
    // With no focus set, the first box to be set up takes it; the later ones leave it there. Tab
    // then follows the identifiers in order of Setup.
    for (int i = 0; i < 3; ++i) boxes[i].Setup("", "", 20, 40 + 40 * i, -1, 10);
    ASSERT_EQ(ZUX_CurrentFocus(), boxes[0].focusId);
    Key(boxes[0], KEY_TAB, 9);
    EXPECT_EQ(ZUX_CurrentFocus(), boxes[1].focusId);
    Key(boxes[1], KEY_TAB, 9);
    EXPECT_EQ(ZUX_CurrentFocus(), boxes[2].focusId);
    Key(boxes[2], KEY_TAB, 9);
    EXPECT_EQ(ZUX_CurrentFocus(), boxes[0].focusId);
    for (auto& b : boxes) EXPECT_EQ(b.GetText(), "");
}

TEST_F(TextBoxTest, ClickMovesTheFocusAndKeysGoThereOnly) {
    TextBoxClass first, second;
    first.Setup("", "", 20, 40, -1, 10);
    second.Setup("", "", 20, 100, -1, 10);
    input->Move(second.x + 5, second.y + 2);
    input->Press();
    // Both boxes are updated while the button is down, as a dialog would do, and the one under the
    // pointer ends up with the focus.
    first.Update();
    second.Update();
    input->Release();
    EXPECT_EQ(ZUX_CurrentFocus(), second.focusId);
    // The first box is updated before the second, so it would swallow the q if it read keys
    // without having the focus.
    input->Type(KEY_Q, 'q');
    first.Update();
    second.Update();
    EXPECT_EQ(first.GetText(), "");
    EXPECT_EQ(second.GetText(), "q");
}

TEST_F(TextBoxTest, KeysForTheDialogAreLeftForTheFrameOnly) {
    const int passed[] = {KEY_ENTER, KEY_ESC, KEY_F1, KEY_F12, KEY_PGUP, KEY_PGDN, KEY_UP, KEY_DOWN};
    for (int code : passed) {
        TextBoxClass box;
        box.Setup("ab", "", 20, 40, -1, 10);
        input->queue.clear();
        Key(box, code, code == KEY_ENTER ? 13 : 0);
        EXPECT_EQ(box.GetText(), "ab") << code;
        // The box takes the key out of the input queue and hands it back through the toolkit, so
        // it shows up in ZUX_KeyWaiting and not here.
        EXPECT_TRUE(input->queue.empty()) << code;
        // The frame's other widgets may take it...
        ASSERT_TRUE(ZUX_KeyWaiting()) << code;
        // Reading removes the key, and the scancode sits above the low eight bits. It is handed
        // back again so that the frame's end has something to drop.
        const int k = ZUX_ReadKey();
        EXPECT_EQ(k >> 8, code);
        ZUX_HandBackKey(k);
        // ...but no later frame sees it.
        ZUX_EndFrame();
        ZUX_BeginFrame();
        EXPECT_FALSE(ZUX_KeyWaiting()) << code;
        // Without this the next pass's box would not get the focus from Setup, and its key would
        // not reach it.
        box.ReleaseFocus();
    }
}

// The join dialog left with the focus on its third box; the host dialog opens.
TEST_F(TextBoxTest, ASetOpenedAfterAnotherStartsOnItsFirstBox) {
    {
        TextBoxClass join[3];
        for (int i = 0; i < 3; ++i) join[i].Setup("", "", 20, 40 + 40 * i, -1, 10);
        Key(join[0], KEY_TAB, 9);
        Key(join[1], KEY_TAB, 9);
        ASSERT_EQ(ZUX_CurrentFocus(), join[2].focusId);
        // Releasing the boxes is what lets the next set start on its first box; otherwise the
        // focus would stay with the third box of this one.
        for (auto& b : join) b.ReleaseFocus();
    }
    TextBoxClass host[2];
    host[0].Setup("Sam", "", 20, 40, -1, 16);
    host[1].Setup("8030", "", 20, 80, -1, 10);
    EXPECT_EQ(ZUX_CurrentFocus(), host[0].focusId);
    input->Type(KEY_Y, 'y');
    for (auto& b : host) b.Update();
    EXPECT_EQ(host[0].GetText(), "Samy");
    // The first box uses up the Tab as it moves the focus. Were the second box to see the same Tab
    // in this pass, the focus would wrap back and the 1 would land in the name.
    input->Type(KEY_TAB, 9);
    for (auto& b : host) b.Update();
    input->Type(KEY_1, '1');
    for (auto& b : host) b.Update();
    EXPECT_EQ(host[1].GetText(), "80301");
    for (auto& b : host) b.ReleaseFocus();
}

TEST_F(TextBoxTest, OnlyTheFocusedBoxDrawsACaret) {
    TextBoxClass first, second;
    first.Setup("ab", "", 20, 40, 200, 16);
    second.Setup("ab", "", 20, 100, 200, 16);
    ASSERT_EQ(ZUX_CurrentFocus(), first.focusId);
    first.Update();
    second.Update();
    // Text starts one pixel inside the box, so the caret stands at the box's x plus 1 plus the
    // width of the text before it.
    const int caretX = 20 + 1 + ZUX_TextWidth(ZUX_StandardFont(), "ab");
    const Pixel black{0, 0, 0};
    EXPECT_EQ(ReadPixel(caretX, first.y + first.height / 2), black);
    EXPECT_FALSE(ReadPixel(caretX, second.y + second.height / 2) == black);
    // The caret follows the focus, and the caret index.
    ZUX_SetFocus(second.focusId);
    // Index 1 puts the caret between a and b, so its column is measured with "a" alone.
    second.caret = 1;
    second.previousText = "other";  // as after an edit: the caret is not sent to the end
    first.Update();
    second.Update();
    EXPECT_FALSE(ReadPixel(caretX, first.y + first.height / 2) == black);
    const int atOne = 20 + 1 + ZUX_TextWidth(ZUX_StandardFont(), "a");
    EXPECT_EQ(ReadPixel(atOne, second.y + second.height / 2), black);
}

TEST_F(TextBoxTest, TakesOnlyCharactersTheFontCanDraw) {
    const struct {
        const char* what;
        int scancode, ascii;
    } ignored[] = {
        {"Home", KEY_HOME, 0},      {"End", KEY_END, 0},        {"Insert", KEY_INSERT, 0},
        {"Del", KEY_DEL, 0x7F},     {"e acute", KEY_E, 0xE9},   {"u umlaut", KEY_U, 0xFC},
        {"euro low byte", KEY_E, 0xAC}, {"escape byte", KEY_OPENBRACE, 27},
        {"control A", KEY_A, 1},   {"no character", KEY_LCONTROL, 0},
    };
    for (const auto& c : ignored) {
        TextBoxClass box;
        box.Setup("ab", "", 20, 40, -1, 16);
        Key(box, c.scancode, c.ascii);
        EXPECT_EQ(box.GetText(), "ab") << c.what;
        // The caret stays behind the second character, even for Home, which moves nothing here.
        EXPECT_EQ(box.caret, 2) << c.what;
        box.ReleaseFocus();
    }
    TextBoxClass box;
    box.Setup("", "", 20, 40, -1, 16);
    // Space and tilde are the two ends of printable ASCII. Each is sent with the scancode of A,
    // which shows that the character decides and not the key.
    const std::string drawable = " ~Az09";
    for (char ch : drawable) Key(box, KEY_A, ch);
    EXPECT_EQ(box.GetText(), drawable);
    Key(box, KEY_BACKSPACE, 8);
    EXPECT_EQ(box.GetText(), " ~Az0");
}

TEST_F(TextBoxTest, NarrowedNearTheRightEdge) {
    // A width of -1 asks for room for as many wide characters as the limit, here 16.
    const int natural = ZUX_CharsWidth(ZUX_StandardFont(), 16);
    TextBoxClass near, clear;
    // This box would end exactly at the screen edge. A margin of 20 pixels is kept there, so it
    // loses 20; the next one already ends 20 short and keeps its full width.
    near.Setup("", "", SCREEN_W - natural, 40, -1, 16);
    EXPECT_EQ(near.width, natural - 20);
    clear.Setup("", "", SCREEN_W - natural - 20, 80, -1, 16);
    EXPECT_EQ(clear.width, natural);
    TextBoxClass given;
    // Only 50 pixels remain to the right of x, and the margin takes 20, so the 100 asked for
    // becomes 30.
    given.Setup("", "", SCREEN_W - 50, 120, 100, 16);
    EXPECT_EQ(given.width, 30);
    EXPECT_EQ(given.height, ZUX_TextHeight() + 2);
}

TEST_F(TextBoxTest, LeftThenALetterStillAppends) {
    TextBoxClass box;
    box.Setup("abc", "", 20, 40, -1, 16);
    box.Update();
    // The arrow moves the caret index from 3 to 2, yet typing ignores it: the result is abcx, not
    // abxc.
    Key(box, KEY_LEFT, 0);
    EXPECT_EQ(box.caret, 2);
    Key(box, KEY_X, 'x');
    EXPECT_EQ(box.GetText(), "abcx");
}

TEST_F(TextBoxTest, LongTextScrollsOneCharacterPerUpdate) {
    TextBoxClass box;
    box.Setup("", "", 20, 40, 40, 64);
    const std::string text(30, 'W');
    for (char c : text) Key(box, KEY_W, c);
    EXPECT_EQ(box.GetText(), text);
    const int before = box.firstVisible;
    EXPECT_GT(before, 0);
    box.Update();
    EXPECT_LE(box.firstVisible - before, 1);
    // Scrolling moves at most one character per update, so 40 updates are more than enough for 30
    // characters to settle. After that the visible tail has to fit the box.
    for (int i = 0; i < 40; ++i) box.Update();
    const std::string shown = box.GetText().substr(static_cast<size_t>(box.firstVisible));
    EXPECT_LE(ZUX_TextWidth(ZUX_StandardFont(), shown.c_str()), box.width);
}

// A box opened with its text selected, as the save dialog opens with the last name.
class SelectedTextBoxTest : public TextBoxTest {
protected:
    void SetUp() override {
        TextBoxTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the box
        // would be set up with no display.
        if (IsSkipped()) return;
        box.Setup("My Figure", "Name", 20, 40, 300, 61);
        box.SelectAll();
        ASSERT_EQ(ZUX_CurrentFocus(), box.focusId);
    }
    void TearDown() override {
        box.ReleaseFocus();
        TextBoxTest::TearDown();
    }
    TextBoxClass box;
};

TEST_F(SelectedTextBoxTest, TheFirstCharacterTypedReplacesTheText) {
    // An update with no key waiting must leave the selection as it is, or the c below would be
    // appended.
    box.Update();
    Key(box, KEY_C, 'c');
    Key(box, KEY_O, 'o');
    Key(box, KEY_N, 'n');
    EXPECT_EQ(box.GetText(), "con");
    EXPECT_FALSE(box.selected);
}

TEST_F(SelectedTextBoxTest, BackspaceAndDeleteEmptyTheBox) {
    // Delete may arrive with character 0x7F or with none, and both must work. Without a selection
    // the same key changes nothing.
    const struct {
        int scancode, ascii;
    } keys[] = {{KEY_BACKSPACE, 8}, {KEY_DEL, 0x7F}, {KEY_DEL, 0}};
    for (const auto& k : keys) {
        // The text is put back directly, without a new Setup, so the box keeps its focus between
        // passes.
        box.text = "My Figure";
        box.SelectAll();
        Key(box, k.scancode, k.ascii);
        EXPECT_EQ(box.GetText(), "") << k.scancode;
        EXPECT_FALSE(box.selected) << k.scancode;
        Key(box, KEY_A, 'a');
        EXPECT_EQ(box.GetText(), "a") << k.scancode;
    }
}

TEST_F(SelectedTextBoxTest, ArrowsHomeAndEndKeepTheTextAndEndTheSelection) {
    for (int code : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_HOME, KEY_END}) {
        box.text = "My Figure";
        box.SelectAll();
        Key(box, code, 0);
        EXPECT_FALSE(box.selected) << code;
        EXPECT_EQ(box.GetText(), "My Figure") << code;
        // Up and Down still belong to the dialog too.
        const bool handedBack = ZUX_KeyWaiting();
        // The key is read away so that only the s is waiting for the next update.
        if (handedBack) ZUX_ReadKey();
        EXPECT_EQ(handedBack, code == KEY_UP || code == KEY_DOWN) << code;
        // With the selection gone the letter is appended; a selection still in force would have
        // left just "s".
        Key(box, KEY_S, 's');
        EXPECT_EQ(box.GetText(), "My Figures") << code;
    }
}

TEST_F(SelectedTextBoxTest, TheDialogsKeysAndTabLeaveTheSelection) {
    for (int code : {KEY_ENTER, KEY_ESC, KEY_F2}) {
        Key(box, code, code == KEY_ENTER ? 13 : 0);
        EXPECT_TRUE(box.selected) << code;
        ASSERT_TRUE(ZUX_KeyWaiting()) << code;
        // Taking the key out here keeps it from being mistaken for the next one in the loop.
        EXPECT_EQ(ZUX_ReadKey() >> 8, code);
    }
    TextBoxClass other;
    // The selected box already has the focus, so this Setup leaves it there and only gives Tab
    // somewhere to go.
    other.Setup("", "", 20, 100, 300, 16);
    Key(box, KEY_TAB, 9);
    EXPECT_EQ(ZUX_CurrentFocus(), other.focusId);
    EXPECT_TRUE(box.selected);
    EXPECT_EQ(box.GetText(), "My Figure");
    other.ReleaseFocus();
}

TEST_F(SelectedTextBoxTest, AClickInTheBoxEndsTheSelection) {
    input->Move(box.x + 5, box.y + 2);
    input->Press();
    box.Update();
    input->Release();
    EXPECT_FALSE(box.selected);
    Key(box, KEY_S, 's');
    EXPECT_EQ(box.GetText(), "My Figures");
}

TEST_F(SelectedTextBoxTest, SelectedTextIsShownHighlighted) {
    // Counts selection-coloured pixels along one row just inside the top of the box, leaving out
    // its first and last columns. The count equals the text width only while no glyph reaches that
    // row.
    const auto highlighted = [&] {
        int n = 0;
        for (int x = box.x + 1; x < box.x + box.width - 1; ++x)
            if (ReadPixel(x, box.y + 1) == Pixel{getr(ColourTitleBar), getg(ColourTitleBar), getb(ColourTitleBar)}) ++n;
        return n;
    };
    box.Update();
    const int wide = ZUX_TextWidth(ZUX_StandardFont(), "My Figure");
    EXPECT_EQ(highlighted(), wide) << "the text's width, in the selection's colour";
    Key(box, KEY_END, 0);
    box.Update();
    EXPECT_EQ(highlighted(), 0);
}

TEST_F(TextBoxTest, NothingToSelectInAnEmptyBox) {
    TextBoxClass box;
    box.Setup("", "", 20, 40, -1, 16);
    // An empty box must not count as selected.
    box.SelectAll();
    EXPECT_FALSE(box.selected);
    Key(box, KEY_A, 'a');
    EXPECT_EQ(box.GetText(), "a");
    box.ReleaseFocus();
}

TEST_F(TextBoxTest, AFullBoxSaysItRefusedACharacter) {
    TextBoxClass box;
    // A limit of 5 holds four characters: d is the fourth and fits, e is the fifth and sets the
    // flag.
    box.Setup("abc", "", 20, 40, -1, 5);
    Key(box, KEY_D, 'd');
    EXPECT_FALSE(box.refusedAtLimit);
    Key(box, KEY_E, 'e');
    EXPECT_EQ(box.GetText(), "abcd");
    EXPECT_TRUE(box.refusedAtLimit);
    box.ReleaseFocus();
}

}  // namespace
