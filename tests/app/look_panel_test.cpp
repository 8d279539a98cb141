// The look panel and keys in the editor: the swatches, sliders and Reset of
// the current category, the keys that step each control (held, they repeat;
// taken by a widget or with Ctrl, they do nothing), each change reported and
// one step of Undo and Redo (presses of one control within a second, and a
// whole slider drag, are one step).
#include "editor_fixture.h"
#include "app/figure_actions.h"
#include "app/look_panel.h"
#include "game/choosing.h"
#include "game/part_look.h"
#include <cmath>
#include <vector>

namespace {

class LookPanelTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        if (IsSkipped()) return;
        // Keys stay held through the frames' waits, and the frames take their time.
        input->HoldThroughWaits();
        input->sleepsAdvanceClock = true;
    }
    // A key held through one frame and let go in the next.
    void Tap(int key) {
        input->KeyDown(key);
        EditorFrame(gGame, session);
        input->KeyUp(key);
        EditorFrame(gGame, session);
    }
    const PartLook& Look(PartCategory c) { return Local().looks[c]; }
    // Clicks at (x, y): pressed in one frame, let go during its wait, acted on in the next.
    void Click(int x, int y) {
        input->Move(x, y);
        input->Press();
        input->pollScript.push_back([](FakeInput& f) { f.Release(); });
        EditorFrame(gGame, session);
        EditorFrame(gGame, session);
        input->Move(600, 400);
    }
};

TEST_F(LookPanelTest, KeysStepTheCurrentCategorysLook) {
    Press("Eyes");
    Tap(KEY_CLOSEBRACE);
    EXPECT_EQ(Look(CategoryEyes).colour, SwatchColour(0));
    Tap(KEY_CLOSEBRACE);
    EXPECT_EQ(Look(CategoryEyes).colour, SwatchColour(1));
    Tap(KEY_OPENBRACE);
    Tap(KEY_OPENBRACE);
    EXPECT_EQ(Look(CategoryEyes).colour, kAsMade);
    Tap(KEY_EQUALS);
    EXPECT_EQ(SizePercent(Look(CategoryEyes)), 105);
    Tap(KEY_MINUS);
    Tap(KEY_MINUS);
    EXPECT_EQ(SizePercent(Look(CategoryEyes)), 95);
    Tap(KEY_STOP);
    EXPECT_EQ(Look(CategoryEyes).raise, 1.0f);
    Tap(KEY_COMMA);
    Tap(KEY_COMMA);
    EXPECT_EQ(Look(CategoryEyes).raise, -1.0f);
    Tap(KEY_QUOTE);
    EXPECT_EQ(Look(CategoryEyes).spacing, 1.0f);
    Tap(KEY_COLON);
    Tap(KEY_COLON);
    EXPECT_EQ(Look(CategoryEyes).spacing, -1.0f);
    EXPECT_TRUE(Look(CategoryHat).AsMade()) << "only the current category";
    Tap(KEY_BACKSPACE);
    EXPECT_TRUE(Look(CategoryEyes).AsMade());

    // Feet neither rise nor move apart; the body only grows to 120 %.
    Press("Feet");
    Tap(KEY_STOP);
    Tap(KEY_QUOTE);
    EXPECT_TRUE(Look(CategoryFeet).AsMade());
    Press("Characters");
    for (int i = 0; i < 6; ++i) Tap(KEY_EQUALS);
    EXPECT_EQ(SizePercent(Look(CategoryCharacter)), 120);
}

TEST_F(LookPanelTest, AHeldKeyRepeatsAndCtrlOrATakenKeyDoNothing) {
    Press("Hats");
    input->KeyDown(KEY_CLOSEBRACE);
    for (int frame = 0; frame < 45; ++frame) EditorFrame(gGame, session);  // about a second
    input->KeyUp(KEY_CLOSEBRACE);
    EditorFrame(gGame, session);
    const int index = SwatchIndex(Look(CategoryHat).colour);
    EXPECT_GE(index, 4) << "on after 0.4 s, ten a second";
    EXPECT_LE(index, 9);

    const PartLook before = Look(CategoryHat);
    input->KeyDown(KEY_LCONTROL);
    Tap(KEY_EQUALS);
    input->KeyUp(KEY_LCONTROL);
    EXPECT_EQ(Look(CategoryHat), before) << "Ctrl held";
    ZUX_TakeKey(KEY_EQUALS);
    input->KeyDown(KEY_EQUALS);
    ReadFigureKeys(gGame, session);
    input->KeyUp(KEY_EQUALS);
    ReadFigureKeys(gGame, session);
    EXPECT_EQ(Look(CategoryHat), before) << "a key a widget took";
    ZUX_DropUnusedKeys();  // the taken key counts to the end of the frame after
    ZUX_DropUnusedKeys();
}

TEST_F(LookPanelTest, PressesWithinASecondAreOneStepOfUndoAndRedo) {
    std::vector<PartLook> reported;
    gGame.hooks.lookReported = [&](const PlayerInfo&, PartCategory, const PartLook& look) { reported.push_back(look); };
    Press("Noses");
    Tap(KEY_EQUALS);
    Tap(KEY_EQUALS);
    Tap(KEY_EQUALS);
    EXPECT_EQ(SizePercent(Look(CategoryNose)), 115);
    EXPECT_EQ(reported.size(), 3u) << "every change is reported";
    input->Advance(1500);
    Tap(KEY_STOP);    // another control: a step of its own
    Tap(KEY_EQUALS);  // the size again, after another control: a step of its own too
    EXPECT_EQ(session.history.Size(), 3u);

    EXPECT_EQ(SizePercent(Look(CategoryNose)), 120);
    EXPECT_EQ(Look(CategoryNose).raise, 1.0f);
    Press("Undo");
    EXPECT_EQ(SizePercent(Look(CategoryNose)), 115);
    Press("Undo");
    EXPECT_EQ(Look(CategoryNose).raise, 0.0f);
    EXPECT_EQ(SizePercent(Look(CategoryNose)), 115);
    Press("Undo");
    EXPECT_TRUE(Look(CategoryNose).AsMade()) << "the three presses were one step";
    Press("Redo");
    EXPECT_EQ(SizePercent(Look(CategoryNose)), 115);
    EXPECT_EQ(reported.back().size, 1.15f) << "Undo and Redo report the look too";
    gGame.hooks.lookReported = nullptr;
}

TEST_F(LookPanelTest, ClickingASwatchPaintsAndResetGoesBackAsMade) {
    Press("Mouths");
    const LookPanelLayout layout = LookPanel::Layout(session, CategoryMouth);
    EXPECT_EQ(layout.sliders, 2) << "size and raise";
    EXPECT_GT(layout.x, session.pickers.bars[0].x + session.pickers.bars[0].width) << "beside the picker";
    Click(layout.CellX(3) + 5, layout.CellY(3) + 5);
    EXPECT_EQ(Look(CategoryMouth).colour, SwatchColour(2));
    EXPECT_EQ(session.history.Size(), 1u);
    // The worn swatch is framed.
    input->Move(layout.x + 2, layout.y + 2);
    EditorFrame(gGame, session);
    const Pixel frame = ReadPixel(layout.CellX(3) - 2, layout.CellY(3) + 4);
    EXPECT_GT(frame.r, 200);
    EXPECT_GT(frame.g, 200);
    EXPECT_LT(frame.b, 80);
    Click(layout.CellX(0) + 5, layout.CellY(0) + 5);
    EXPECT_EQ(Look(CategoryMouth).colour, kAsMade);
    Tap(KEY_EQUALS);
    Click(layout.swatchesX + 20, layout.resetY + 10);
    EXPECT_TRUE(Look(CategoryMouth).AsMade());
    Press("Undo");
    EXPECT_EQ(SizePercent(Look(CategoryMouth)), 105) << "Reset is a step";
}

TEST_F(LookPanelTest, ASliderDragIsOneStepRecordedWhenLetGo) {
    Press("Eyebrows");
    const LookPanelLayout layout = LookPanel::Layout(session, CategoryEyebrows);
    ASSERT_EQ(layout.sliders, 3);
    const int trackY = layout.slidersY + layout.labelHeight + layout.sliderHeight / 2;
    input->Move(layout.swatchesX + 2, trackY);
    input->Press();
    EditorFrame(gGame, session);
    EXPECT_EQ(SizePercent(Look(CategoryEyebrows)), 70) << "the left end";
    for (int x = layout.swatchesX; x <= layout.swatchesX + layout.sliderWidth; x += 10) {
        input->Move(x, trackY);
        EditorFrame(gGame, session);
    }
    EXPECT_EQ(SizePercent(Look(CategoryEyebrows)), 140) << "the right end";
    EXPECT_EQ(session.history.Size(), 0u) << "not while held";
    input->Release();
    EditorFrame(gGame, session);
    EXPECT_EQ(session.history.Size(), 1u);
    // The raise slider's middle is 0.
    const int raiseY = trackY + layout.sliderStep;
    input->Move(layout.swatchesX + layout.sliderWidth / 2, raiseY);
    input->Press();
    EditorFrame(gGame, session);
    input->Release();
    EditorFrame(gGame, session);
    EXPECT_LE(std::fabs(Look(CategoryEyebrows).raise), 1.0f);
    Press("Undo");
    Press("Undo");
    EXPECT_TRUE(Look(CategoryEyebrows).AsMade());
    input->Move(600, 400);
}

TEST_F(LookPanelTest, AnotherEntryKeepsTheLookAndAFigureFileBringsItsOwn) {
    Press("Eyes");
    Tap(KEY_EQUALS);
    Pick(CategoryEyes, 2);
    EXPECT_EQ(SizePercent(Look(CategoryEyes)), 105) << "new eyes stay bigger";
    // Saved and loaded again, with what the file says.
    std::string folder, error;
    ASSERT_TRUE(FiguresFolder(folder, error)) << error;
    ASSERT_EQ(SaveLocalFigure(gGame, session, folder, "Big eyes", RgbaImage(), nullptr, error), SaveOutcome::Saved)
        << error;
    Tap(KEY_BACKSPACE);
    ASSERT_TRUE(LoadFigureFile(gGame, session, folder + "/Big eyes.ini", error)) << error;
    EXPECT_EQ(SizePercent(Look(CategoryEyes)), 105);
    fixture::WriteText(folder + "/Odd.ini", "[figure]\ncharacter = body.ms3d\nhatSize = 7\nhatColour = pink\n");
    ASSERT_TRUE(LoadFigureFile(gGame, session, folder + "/Odd.ini", error)) << error;
    EXPECT_EQ(SizePercent(Look(CategoryHat)), 140);
    EXPECT_TRUE(Logged("Clamped to their ranges: hatColour, hatSize"));
}

TEST_F(LookPanelTest, ThePanelShowsBesideThePickerOrAfterALookKeyOnly) {
    Press("Hats");
    const LookPanelLayout layout = LookPanel::Layout(session, CategoryHat);
    auto panelDrawn = [&] {
        DrawEditorFrame(gGame, session);
        const Pixel white = ReadPixel(layout.CellX(0) + 3, layout.CellY(0) + 12);  // "as made": white
        ZUX_EndFrame();
        return white.r == 255 && white.g == 255 && white.b == 255;
    };
    input->Move(600, 400);
    EXPECT_FALSE(session.lookPanel.Shown(session));
    EXPECT_FALSE(panelDrawn()) << "the figure stands clear";
    input->Move(40, 300);  // over the picker
    EXPECT_TRUE(session.lookPanel.Shown(session));
    EXPECT_TRUE(panelDrawn());
    input->Move(layout.x - 2, layout.y + 40);  // the gap between them
    EXPECT_TRUE(session.lookPanel.Shown(session));
    input->Move(600, 400);
    Tap(KEY_EQUALS);
    EXPECT_TRUE(session.lookPanel.Shown(session)) << "a look key shows what it did";
    input->Advance(LookPanel::kShownAfterKeyMs);
    EXPECT_FALSE(session.lookPanel.Shown(session));
}

}  // namespace
