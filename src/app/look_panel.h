// The look panel beside the current category's picker: the colour swatches
// (the one worn framed) with "as made", the sliders of size and place the
// category has, and Reset; and the editor's look keys. It shows while the
// pointer is over the picker or the panel, and for a while after a look key,
// so that the figure stands clear otherwise. Every change goes through the
// look setter with a report and is a step of the undo history.
#pragma once
#include "game/figure_choices.h"
#include "gui/zux_button.h"
#include "gui/zux_input.h"
#include "gui/zux_slider.h"

struct GameData;
struct EditorSession;

// What a change of look was made with: presses of one control within a
// second are one step.
enum class LookControl { Colour, Size, Raise, Spacing, Reset, kCount };

// Where everything of the panel stands, worked out in one place
// (LookPanel::Layout) from the picker's right edge and the toolbar's bottom.
struct LookPanelLayout {
    int x = 0, y = 0, width = 0, height = 0;
    int titleY = 0;
    int swatchesX = 0, swatchesY = 0, cell = 0, swatch = 0, columns = 0;
    int slidersY = 0, sliderStep = 0, sliderHeight = 0, sliderWidth = 0, labelHeight = 0;
    int resetY = 0;
    int sliders = 0;  // how many apply to the category
    // The swatch cell of place i (0: "as made", then the swatches).
    int CellX(int i) const { return swatchesX + (i % columns) * cell; }
    int CellY(int i) const { return swatchesY + (i / columns) * cell; }
};

class LookPanel {
public:
    static LookPanelLayout Layout(const EditorSession& session, int category);
    // How long the panel stays after a look key, for the player to see what it did.
    static constexpr int64_t kShownAfterKeyMs = 3000;

    // Whether the panel shows in this frame.
    bool Shown(const EditorSession& session) const;

    // Draws the panel for the session's current category, when it shows,
    // and acts on its clicks and drags (a drag is one step, recorded when let go).
    void Run(GameData& game, EditorSession& session);
    // [ and ] the previous and next swatch, - and = smaller and larger, , and
    // . lower and higher, ; and ' closer and wider, Backspace back to as made;
    // held, they repeat. Keys a widget took this frame do nothing.
    void ReadKeys(GameData& game, EditorSession& session);
    // Makes the change on the local player and records it as a step.
    static void Change(GameData& game, EditorSession& session, int category, const PartLook& look,
                       LookControl control);

private:
    void RunSwatches(GameData& game, EditorSession& session, const LookPanelLayout& layout, int category);
    void RunSliders(GameData& game, EditorSession& session, const LookPanelLayout& layout, int category);

    SliderClass sliders_[3];
    int values_[3] = {};
    ButtonClass reset_;
    int pressedSwatch_ = -1;
    int64_t keyShownUntilMs_ = 0;
    bool dragging_ = false;  // a slider has changed the look since button 1 went down
    FigureChoices dragStart_;
    ZuxRepeat keyRepeat_[9];
};
