// The look panel and the look keys: swatches, sliders, Reset, each change one
// step of the history.
#include "app/look_panel.h"
#include "app/editor_session.h"
#include "game/categories.h"
#include "game/choosing.h"
#include "game/game_data.h"
#include "platform/input_seam.h"
#include "gui/zux_core.h"
#include <allegro.h>
#include <string>

namespace {

// Edits the colour, size, raise and spacing of the current category's look with swatches, sliders,
// a Reset button and keys. Layout derives the positions from the picker and the toolbar, and both
// the drawing and the test for showing the panel use it. Swatches, Reset and keys go through
// Change, which applies a look and records it at once. A slider applies its values while it is
// dragged and records them together on release. ReadKeys works without the panel being shown, and
// a key that acts brings the panel up for a while.
constexpr int kGap = 4;        // between the panel and the picker or the toolbar, and inside it
constexpr int kSwatch = 16;    // a swatch's side
constexpr int kCell = 19;      // a swatch's place, its frame included
constexpr int kColumns = 9;
constexpr int kTrackHeight = 12;
constexpr uint8_t kAlpha = 192;  // as the picker's

// The sliders of a look, in the panel's order: what each edits, as the
// slider's 0-based integer.
enum SliderKind { SliderSize, SliderRaise, SliderSpacing, kSliderKinds };

// Size applies to each category; raise and spacing only where the category's range allows them.
// Layout and RunSliders both ask here, so the room kept and the rows drawn agree.
bool Applies(int category, SliderKind kind) {
    const LookRange& range = LookRangeOf(category);
    return kind == SliderSize || (kind == SliderRaise && range.raises) || (kind == SliderSpacing && range.spaces);
}

// The highest position, counted from 0. A size range of 50 to 150 % in steps of 5 would give 20;
// raise and spacing run from minus to plus their maximum, hence twice that.
int SliderMax(int category, SliderKind kind) {
    const LookRange& range = LookRangeOf(category);
    if (kind == SliderSize) return (range.maxSizePercent - range.minSizePercent) / kSizeStepPercent;
    return 2 * (kind == SliderRaise ? kMaxRaise : kMaxSpacing);
}

// Raise and spacing are shifted by their maximum, so that 0 sits in the middle of the track. A
// size between two steps shows at the lower one, since the division drops the rest.
int SliderValue(int category, SliderKind kind, const PartLook& look) {
    if (kind == SliderSize) return (SizePercent(look) - LookRangeOf(category).minSizePercent) / kSizeStepPercent;
    if (kind == SliderRaise) return static_cast<int>(look.raise) + kMaxRaise;
    return static_cast<int>(look.spacing) + kMaxSpacing;
}

// The inverse of SliderValue, changing one field and keeping the others; the two must use the same
// offsets and steps, or a slider would jump when touched.
PartLook WithSliderValue(int category, SliderKind kind, PartLook look, int value) {
    if (kind == SliderSize)
        look.size = static_cast<float>(LookRangeOf(category).minSizePercent + value * kSizeStepPercent) / 100.0f;
    else if (kind == SliderRaise)
        look.raise = static_cast<float>(value - kMaxRaise);
    else
        look.spacing = static_cast<float>(value - kMaxSpacing);
    return ClampLook(category, look);
}

// A plus sign is added by hand, while a minus comes with the number: "Raise +3", "Raise -3",
// "Raise 0".
std::string SliderLabel(SliderKind kind, const PartLook& look) {
    if (kind == SliderSize) return "Size " + std::to_string(SizePercent(look)) + " %";
    const int units = static_cast<int>(kind == SliderRaise ? look.raise : look.spacing);
    return std::string(kind == SliderRaise ? "Raise " : "Spacing ") + (units > 0 ? "+" : "") + std::to_string(units);
}

// Splits 0xRRGGBB into its bytes for Allegro's own pixel format: 0xFF8000 becomes makecol(255,
// 128, 0).
int PackedColour(int32_t rgb) { return makecol((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The look keys: what each does to the current category's look.
struct LookKey {
    int code;
    LookControl control;
    // The direction of one press, multiplied by the presses counted in a frame; Reset does not use
    // it.
    int step;
};
const LookKey kLookKeys[] = {
    {KEY_OPENBRACE, LookControl::Colour, -1}, {KEY_CLOSEBRACE, LookControl::Colour, 1},
    {KEY_MINUS, LookControl::Size, -1},       {KEY_EQUALS, LookControl::Size, 1},
    {KEY_COMMA, LookControl::Raise, -1},      {KEY_STOP, LookControl::Raise, 1},
    {KEY_COLON, LookControl::Spacing, -1},    {KEY_QUOTE, LookControl::Spacing, 1},
    {KEY_BACKSPACE, LookControl::Reset, 0},
};
// ReadKeys uses a key's place in this table as its index into keyRepeat_, so the two have to grow
// together.
static_assert(sizeof kLookKeys / sizeof kLookKeys[0] == 9, "one repeat a key");

PartLook Stepped(int category, const PartLook& look, LookControl control, int steps) {
    switch (control) {
        case LookControl::Colour: {
            PartLook next = look;
            next.colour = StepSwatch(look.colour, steps);
            return next;
        }
        case LookControl::Size: return StepSize(category, look, steps);
        case LookControl::Raise: return StepRaise(category, look, steps);
        case LookControl::Spacing: return StepSpacing(category, look, steps);
        case LookControl::Reset:
        case LookControl::kCount: break;
    }
    // Reset ends here: a default look, whatever the old one was.
    return PartLook();
}

}  // namespace

LookPanelLayout LookPanel::Layout(const EditorSession& session, int category) {
    // The one place the panel meets the screen: beside the picker, below the toolbar.
    const PickerBar& picker = session.pickers.bars[0];  // every bar stands in the same place
    LookPanelLayout l;
    l.x = picker.x + picker.width + kGap;
    l.y = session.toolbar.y + session.toolbar.height + kGap;
    l.cell = kCell;
    l.swatch = kSwatch;
    l.columns = kColumns;
    l.width = 2 * kGap + kColumns * kCell;
    l.labelHeight = ZUX_TextHeight() + 2;
    l.titleY = l.y + kGap;
    l.swatchesX = l.x + kGap;
    l.swatchesY = l.titleY + l.labelHeight;
    // One place more than there are swatches, for "As made", which comes first.
    const int places = SwatchCount() + 1;
    // Rounds up to whole rows: 28 places in 9 columns give (28 + 8) / 9 = 4 rows.
    l.slidersY = l.swatchesY + ((places + kColumns - 1) / kColumns) * kCell + kGap;
    // Ends level with the last swatch: 9 * 19 - 3 = 168, and the ninth swatch ends at 8 * 19 + 16
    // = 168.
    l.sliderWidth = kColumns * kCell - 3;
    l.sliderHeight = kTrackHeight;
    l.sliderStep = l.labelHeight + kTrackHeight + kGap;
    // Adds 1 for each slider that applies, so Reset and the panel's lower edge move up when a
    // category has fewer.
    for (int kind = 0; kind < kSliderKinds; ++kind) l.sliders += Applies(category, static_cast<SliderKind>(kind));
    l.resetY = l.slidersY + l.sliders * l.sliderStep;
    // resetY is a screen position, so the panel's top is taken off to leave a height.
    l.height = l.resetY + 34 + kGap - l.y;
    return l;
}

void LookPanel::Change(GameData& game, EditorSession& session, int category, const PartLook& look,
                       LookControl control) {
    PlayerInfo* local = game.LocalPlayer();
    if (!local || !FindCategory(category)) return;
    // Has to be copied before the look is set, as the history takes the choices from both before
    // and after.
    const FigureChoices before = ChoicesOf(*local);
    SetPlayerLook(*local, static_cast<PartCategory>(category), look, true);
    // Differs for each pair of category and control, because a control is always below kCount:
    // with a kCount of 5, category 2 and control 1 would give 11.
    const int id = category * static_cast<int>(LookControl::kCount) + static_cast<int>(control);
    session.history.Record(before, ChoicesOf(*local), id, ZUX_NowMs());
}

bool LookPanel::Shown(const EditorSession& session) const {
    // A press or drag keeps the panel up even when the pointer leaves it. Otherwise Run would
    // return early, the release would go unseen and the drag would stay unrecorded.
    if (dragging_ || pressedSwatch_ >= 0 || ZUX_NowMs() < keyShownUntilMs_) return true;
    const LookPanelLayout layout = Layout(session, session.currentCategory);
    // The gap between the picker and the panel counts as theirs: the pointer crosses it.
    return session.pickers.bars[0].PointerOver() ||
           ZUX_MouseIn(layout.x - kGap, layout.y - kGap, layout.x + layout.width, layout.y + layout.height);
}

void LookPanel::Run(GameData& game, EditorSession& session) {
    const int category = session.currentCategory;
    const PlayerInfo* local = game.LocalPlayer();
    const CategoryInfo* info = FindCategory(category);
    // RunSwatches and RunSliders use the local player without testing it, and rely on this return.
    if (!local || !info || !Shown(session)) return;
    const LookPanelLayout layout = Layout(session, category);
    ZUX_DrawBevelBox(layout.x, layout.y, layout.x + layout.width, layout.y + layout.height, ColourLight, ColourDark,
                     ColourFace, kAlpha);
    // "Look of the nose", "... the eyes"; the body is a body here, not a character.
    const char* what = category == CategoryCharacter ? "body" : info->singularName;
    ZUX_Print(layout.swatchesX, layout.titleY, ColourBlack, "Look of the %s", what);
    RunSwatches(game, session, layout, category);
    RunSliders(game, session, layout, category);
    // The empty caption marks a button not yet made, so it is created once, on the first frame
    // shown.
    if (reset_.caption.empty()) {
        reset_.Create("Reset", "undo", 0, 0, -1);
        reset_.MakeTextButton(layout.sliderWidth, -1);
        reset_.opacity = kAlpha;
    }
    // Placed anew each frame, since the number of sliders above it changes with the category.
    reset_.x = layout.swatchesX;
    reset_.y = layout.resetY;
    if (reset_.Update()) Change(game, session, category, PartLook(), LookControl::Reset);
}

void LookPanel::RunSwatches(GameData& game, EditorSession& session, const LookPanelLayout& layout, int category) {
    const int32_t worn = game.LocalPlayer()->looks[category].colour;
    const int places = SwatchCount() + 1;
    int hovered = -1;
    for (int i = 0; i < places; ++i) {
        const int x = layout.CellX(i), y = layout.CellY(i);
        // Place 0 is "As made", so place i holds swatch i - 1; the click below is turned back the
        // same way.
        const int32_t colour = i == 0 ? kAsMade : SwatchColour(i - 1);
        if (i == 0) {
            // "As made": the model's own colours, drawn as a crossed box.
            ZUX_DrawRectWH(x, y, layout.swatch, layout.swatch, ColourWhite, true, 255);
            ZUX_DrawLine(x, y + layout.swatch, x + layout.swatch, y, ColourRed, 255);
            ZUX_DrawRectWH(x, y, layout.swatch, layout.swatch, ColourDark, false, 255);
        } else {
            ZUX_DrawRectWH(x, y, layout.swatch, layout.swatch, PackedColour(colour), true, 255);
        }
        // Compares colours, not places: a worn colour that is not among the swatches leaves none
        // framed.
        if (colour == worn) ZUX_DrawRect(x - 2, y - 2, x + layout.swatch + 1, y + layout.swatch + 1, ColourYellow, false, 255);
        if (ZUX_MouseIn(x, y, x + layout.swatch, y + layout.swatch)) {
            hovered = i;
            char name[16];
            // The mask keeps six digits, so with "#" and the ending zero the name takes 8 of the
            // 16 bytes.
            snprintf(name, sizeof name, "#%06X", static_cast<unsigned>(colour) & 0xFFFFFFu);
            ZUX_Tooltip(x + layout.swatch + 2, y, "%s", i == 0 ? "As made" : name);
        }
    }
    const int clicked = ZUX_TrackRowPress({this, 0}, hovered, pressedSwatch_);
    if (clicked < 0) return;
    // Starts from a copy of the current look, so that size, raise and spacing survive a change of
    // colour.
    PartLook look = game.LocalPlayer()->looks[category];
    look.colour = clicked == 0 ? kAsMade : SwatchColour(clicked - 1);
    Change(game, session, category, look, LookControl::Colour);
}

void LookPanel::RunSliders(GameData& game, EditorSession& session, const LookPanelLayout& layout, int category) {
    PlayerInfo& local = *game.LocalPlayer();
    int row = 0;
    for (int k = 0; k < kSliderKinds; ++k) {
        const SliderKind kind = static_cast<SliderKind>(k);
        if (!Applies(category, kind)) continue;
        const PartLook look = local.looks[category];
        // `row` counts the sliders drawn, not the kinds: with spacing but no raise, Spacing takes
        // the second row, leaving no gap.
        const int top = layout.slidersY + row++ * layout.sliderStep;
        ZUX_Print(layout.swatchesX, top, ColourBlack, "%s", SliderLabel(kind, look).c_str());
        int& value = values_[k];
        // Read from the look each frame, so changes made by the keys or Reset move the slider too.
        value = SliderValue(category, kind, look);
        const int before = value;
        SliderClass& slider = sliders_[k];
        slider.Setup(nullptr, layout.swatchesX, top + layout.labelHeight, layout.sliderWidth, layout.sliderHeight, 0,
                     SliderMax(category, kind), false, 14, &value, 0);
        slider.Update();
        if (value == before) continue;
        // A drag is one step: it begins with the look as it was, and is
        // recorded when button 1 comes up.
        if (!dragging_) dragStart_ = ChoicesOf(local);
        dragging_ = true;
        // Applied at once, without a history entry, so the look follows the drag.
        SetPlayerLook(local, static_cast<PartCategory>(category), WithSliderValue(category, kind, look, value), true);
    }
    // Bit 0 is button 1. dragging_ is set by the first change of value, so pressing a slider
    // without changing it records nothing.
    if (dragging_ && !(ZUX_Input().mouseB() & 1)) {
        dragging_ = false;
        session.history.Record(dragStart_, ChoicesOf(local));
    }
}

void LookPanel::ReadKeys(GameData& game, EditorSession& session) {
    InputSeam& input = ZUX_Input();
    const bool control = input.keyDown(KEY_LCONTROL) || input.keyDown(KEY_RCONTROL);
    const int category = session.currentCategory;
    for (size_t k = 0; k < sizeof kLookKeys / sizeof kLookKeys[0]; ++k) {
        const LookKey& key = kLookKeys[k];
        // With Control held a look key counts as up, which leaves Control combinations to other
        // uses.
        const bool down = input.keyDown(key.code) && !ZUX_KeyTaken(key.code) && !control;
        // Stepped for each key before the tests below, so the repeat also learns of keys that are
        // up or cannot act.
        const int presses = keyRepeat_[k].Step(down, true);
        const PlayerInfo* local = game.LocalPlayer();
        if (presses <= 0 || !local || !FindCategory(category)) continue;
        // Reads the look afresh for each key, so two keys acting in one frame add up; 2 presses of
        // a -1 key step by -2.
        const PartLook look = Stepped(category, local->looks[category], key.control, key.step * presses);
        Change(game, session, category, look, key.control);
        keyShownUntilMs_ = ZUX_NowMs() + kShownAfterKeyMs;
    }
}
