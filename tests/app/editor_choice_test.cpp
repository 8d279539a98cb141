// What the editor shows of the local figure's choices: the worn entries
// framed in the pickers, a category opened scrolled to its worn entry, the
// message log clear of the picker; and the toolbar's figure buttons.
#include "editor_fixture.h"
#include "game/choosing.h"
#include "platform/file_path.h"
#include "gui/zux_button.h"
#include <GL/gl.h>
#include <string>

namespace {

class EditorChoiceTest : public EditorFixture {};

// Entry 0 of a part's picker is the none entry, so part n stands at entry n + 1: eyes 2 are entry
// 3. Characters have no none entry and are not shifted, so character 2 is entry 2.
TEST_F(EditorChoiceTest, ThePickersFrameWhatIsWornAndTheNoneEntryForNothing) {
    Pick(CategoryEyes, 3);  // eyes 2
    Pick(CategoryHat, 0);   // none
    EditorFrame(gGame, session);
    EXPECT_EQ(session.pickers.bars[CategoryEyes].current, 3);
    EXPECT_EQ(session.pickers.bars[CategoryHat].current, 0);
    EXPECT_EQ(session.pickers.bars[CategoryNose].current, 1);
    EXPECT_EQ(session.pickers.bars[CategoryCharacter].current, 0);
    Pick(CategoryCharacter, 2);
    EditorFrame(gGame, session);
    EXPECT_EQ(session.pickers.bars[CategoryCharacter].current, 2);
}

TEST_F(EditorChoiceTest, OpeningACategoryScrollsToTheWornEntry) {
    PickerBar& eyes = session.pickers.bars[CategoryEyes];
    ASSERT_GT(eyes.maxScroll, 0) << "the fixture needs more entries than fit";
    Pick(CategoryEyes, 3);
    // Scrolled away from the worn entry, and Hats opened in between, so that the scroll checked
    // below can come only from opening Eyes again.
    eyes.scroll = 0;
    Press("Hats");
    Press("Eyes");
    // The worn entry lands on the last visible row: with two rows showing, scroll 3 - 2 + 1 = 2
    // shows entries 2 and 3.
    EXPECT_EQ(eyes.scroll, 3 - eyes.visibleCount + 1);
    // Taken off: the none entry at the top.
    SetPlayerPart(Local(), CategoryEyes, -1, false);
    // Eyes is already the open category here, so pressing its button again must scroll too.
    Press("Eyes");
    EXPECT_EQ(eyes.scroll, 0);
}

TEST_F(EditorChoiceTest, TheLogStandsRightOfThePickerWhileTheEditorRuns) {
    EXPECT_EQ(ZUX_GetLog().left, kEditorLogLeft);
    const PickerBar& bar = session.pickers.bars[0];
    EXPECT_GT(kEditorLogLeft, bar.x + bar.width);
    // Drawn there: text and bracket right of the picker, nothing over it.
    const int colour = ZUX_GetLog().colour;
    // White lets the pixels be compared exactly; the old colour is put back below, since the log
    // is shared by the whole program.
    ZUX_GetLog().colour = ColourWhite;
    ZUX_Log("Loaded 3 eyes");
    glClearColor(0, 0, 0, 1);
    ZUX_BeginFrame();
    ZUX_DrawLog();
    const int top = ZUX_GetLog().top, th = ZUX_TextHeight();
    const Pixel white{255, 255, 255};
    EXPECT_EQ(ReadPixel(kEditorLogLeft - 2, top + th / 2), white) << "the bracket";
    // Both counts cover the height of one text line: from the screen's left edge to the picker's
    // right edge, and the first 60 pixels of the log. More than 20 white pixels are enough to show
    // text, whatever the exact letter shapes.
    int inPicker = 0, rightOfIt = 0;
    for (int y = top; y < top + th; ++y) {
        for (int x = 0; x < bar.x + bar.width; ++x) inPicker += ReadPixel(x, y) == white;
        for (int x = kEditorLogLeft; x < kEditorLogLeft + 60; ++x) rightOfIt += ReadPixel(x, y) == white;
    }
    ZUX_EndFrame();
    ZUX_GetLog().colour = colour;
    EXPECT_EQ(inPicker, 0);
    EXPECT_GT(rightOfIt, 20);
    // Leaving the editor puts the log back at 3. The editor is then entered again with a fresh
    // single player, so the test ends with it running, as it began.
    LeaveEditor(gGame, session);
    EXPECT_EQ(ZUX_GetLog().left, 3);
    gGame.roster.assign(1, PlayerInfo());
    gGame.mode = ModeSingle;
    ASSERT_TRUE(EnterEditor(gGame, session));
}

TEST_F(EditorChoiceTest, TheFigureButtonsFollowExitWithTheirKeys) {
    struct Row {
        const char* caption;
        const char* tooltip;
        const char* icon;
        int hotkey;
    };
    // Undo and Redo have hotkey -1; their Ctrl keys appear only in the tooltip.
    const Row rows[] = {
        {"Save Figure", "Save Figure", "save", KEY_F2},
        {"Load Figure", "Load Figure", "load", KEY_F3},
        {"Surprise Me", "Surprise Me", "surprise", KEY_F6},
        {"Undo", "Undo - [Ctrl+Z]", "undo", -1},
        {"Redo", "Redo - [Ctrl+Y]", "redo", -1},
    };
    // The buttons are placed relative to Exit: the separator is at exit + 1 and row i at exit + 2
    // + i, so Undo, row 3, is at exit + 5.
    const int exit = ToolbarPosition("Exit");
    EXPECT_EQ(session.toolbar.buttons[static_cast<size_t>(exit + 1)].kind, 1) << "a separator after Exit";
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        const int position = ToolbarPosition(rows[i].caption);
        EXPECT_EQ(position, exit + 2 + static_cast<int>(i));
        const ButtonClass& button = session.toolbar.buttons[static_cast<size_t>(position)];
        // The button's caption field holds the tooltip text, which for Undo and Redo is longer
        // than the caption used to find them.
        EXPECT_EQ(button.caption, rows[i].tooltip);
        EXPECT_EQ(button.hotkey, rows[i].hotkey);
        EXPECT_EQ(button.icon.texture, ZUX_GetIcon(rows[i].icon).texture);
        // Equal textures alone would not prove that the icon exists, so the name is looked up as
        // well.
        EXPECT_NE(ZUX_FindIcon(rows[i].icon), -1) << rows[i].icon << " is in ZUX.dat";
    }
    EXPECT_NE(ZUX_FindIcon("delete"), -1);
    EXPECT_EQ(session.toolbar.buttons[static_cast<size_t>(ToolbarPosition("Save Figure"))].keyName, "F2");
}

TEST_F(EditorChoiceTest, F6IsSurpriseMe) {
    // F6 pressed and let go: Surprise Me on the frame after.
    srand(4);
    const FigureChoices before = Now();
    // The key is up on frame 0, down on frames 1 and 2 and up again from frame 3. The loop stops
    // once the figure changes, or after 8 frames if it does not.
    for (int frame = 0; frame < 8 && Now() == before; ++frame) {
        input->keys[KEY_F6] = frame >= 1 && frame < 3;
        EditorFrame(gGame, session);
    }
    EXPECT_NE(Now(), before);
    // Holding the key for two frames still makes just one undo step.
    EXPECT_EQ(session.history.Size(), 1u);
}

TEST_F(EditorChoiceTest, F2SavesAndF3Loads) {
    SaveFigure("Party", "2026-01-01 10:00:00", Choices(2, {1, 1, 1, 1, 1, 1, 1, 1}));
    // The order matters: F2 replaces the stored Party, character 2 with every part 1, by the
    // current all-zero figure, and F3 then loads that. Had the replacement failed, loading would
    // bring back the 2 and the ones, and the check after the loop would show it.
    for (int key : {KEY_F2, KEY_F3}) {
        SCOPED_TRACE(key);
        Timeline t;
        t.Tap(key);
        t.Tap(KEY_ENTER);  // saves as Party (and asks), or loads Party
        t.Tap(KEY_ENTER);  // yes, replace it (the load list is closed by then)
        t.Install(input.fake);
        // Without this the save message of the first round would end the second round's loop
        // before its first frame.
        ZUX_GetLog().lines.clear();
        for (int frame = 0; frame < 200 && !Logged("Saved figure Party") && !Logged("Loaded figure Party"); ++frame)
            EditorFrame(gGame, session);
        EXPECT_TRUE(Logged(key == KEY_F2 ? "Saved figure Party" : "Loaded figure Party"));
        // The script belongs to this round's timeline, so it is unhooked before t goes out of
        // scope.
        input->onIdlePoll = nullptr;
    }
    EXPECT_EQ(Now(), Choices(0, {0, 0, 0, 0, 0, 0, 0, 0})) << "saved as it was, then loaded";
    EXPECT_FALSE(session.quit);
}

// Needs no editor or display: it reads both texts from the source tree and looks for fixed
// spellings, such as "| F2 | *Save Figure*" in the readme and "F2 - Save Figure" and "Save Figure
// (" in the help. Rewording either text means changing these strings too.
TEST(FigureHelp, TheReadmeAndTheHelpTextNameEveryFigureKeyAndButton) {
    std::string readme, help;
    ASSERT_TRUE(ReadWholeFile(std::string(GIMBLY_SOURCE_DIR) + "/README.md", readme));
    ASSERT_TRUE(ReadWholeFile(std::string(GIMBLY_SOURCE_DIR) + "/content/Gimbly3D.txt", help));
    const std::pair<const char*, const char*> rows[] = {
        {"F2", "Save Figure"}, {"F3", "Load Figure"}, {"F6", "Surprise Me"}, {"Ctrl+Z", "Undo"}, {"Ctrl+Y", "Redo"},
    };
    for (const auto& row : rows) {
        EXPECT_NE(readme.find(std::string("| ") + row.first + " | *" + row.second + "*"), std::string::npos) << row.first;
        EXPECT_NE(help.find(std::string(row.first) + " - " + row.second), std::string::npos) << row.first;
        EXPECT_NE(help.find(std::string(row.second) + " ("), std::string::npos) << row.second;
    }
    // The look keys, in both.
    for (const char* key : {"`[` / `]`", "`-` / `=`", "`,` / `.`", "`;` / `'`", "| Backspace |"})
        EXPECT_NE(readme.find(key), std::string::npos) << key;
    // The trailing dash ties each match to a line that explains the keys, not just to the
    // characters themselves.
    for (const char* key : {"[ and ] -", "- and = -", ", and . -", "; and ' -", "Backspace -"})
        EXPECT_NE(help.find(key), std::string::npos) << key;
}

}  // namespace
