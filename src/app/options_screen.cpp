// The Options screen: its rows and their values, the keys and the mouse on
// them, the volume tried out as it moves, and what OK applies: the settings
// written, sound and volume at once, the screen reopened when its mode
// changed, the interface size from the next frame on.
#include "app/options_screen.h"
#include "app/dialogs.h"
#include "app/settings.h"
#include "app/sound_switch.h"
#include "game/game_data.h"
#include "platform/input_seam.h"
#include "platform/quit_request.h"
#include "gui/zux_button.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"
#include "gui/zux_log.h"
#include "gui/zux_slider.h"
#include "gui/zux_textbox.h"
#include "net/names.h"
#include <allegro.h>
#include <algorithm>

namespace {

const char* const kRowLabels[kOptionsRows] = {"Player Name", "Screen", "Resolution",
                                               "Sound",       "Volume", "Interface size"};

constexpr int kPanelW = 560;
constexpr int kInset = 10;
constexpr int kLabelW = 170;
constexpr int kVolumeStep = 16;
constexpr int kMaxVolume = 255;
constexpr int kLargestScale = 3;  // the row's last choice; 0 is Auto
constexpr int kSliderW = kMaxVolume + 21;  // a pixel a step of the value beside the knob
// The choice sound as the volume moves: one at most this often, and the last
// position always heard.
constexpr int64_t kSampleGapMs = 150;
// The name box's limit counts a closing character, as every text box's does.
constexpr int kNameBoxLimit = kMaxPlayerNameChars + 1;
const char* const kHint = "Up, Down: a row    Left, Right: its value    Enter: OK    Esc: Cancel";
const char* const kNextStart = "it takes effect at the next start";

// What the rows hold.
struct Choices {
    std::string playerName;
    bool window = false;
    ScreenSize size;
    bool soundOn = true;
    int volume = 192;
    int interfaceScale = 0;
};

std::string SizeText(const ScreenSize& size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

std::string ScaleText(int scale) { return std::to_string(scale) + "x"; }

// The sizes with this one among them (the screen as it is now is always a
// choice), smallest first.
std::vector<ScreenSize> WithSize(std::vector<ScreenSize> sizes, const ScreenSize& size) {
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

class OptionsScreen {
public:
    OptionsScreen(const Settings& settings, const OptionsHooks& hooks)
        : hooks_(hooks), layout_(LayOutOptions()) {
        const ScreenSize current{SCREEN_W, SCREEN_H};
        fullScreenSizes_ = WithSize(hooks.sizes, current);
        windowSizes_ = WithSize(hooks.windowSizes, current);
        before_.playerName = settings.playerName;
        before_.window = ZUX_Windowed();
        before_.size = current;
        before_.soundOn = settings.soundEnabled;
        before_.volume = std::clamp(settings.soundVolume, 0, kMaxVolume);
        before_.interfaceScale = std::clamp(settings.interfaceScale, 0, kLargestScale);
        chosen_ = before_;
        heardVolume_ = chosen_.volume;

        const int th = ZUX_TextHeight();
        const int bottom = layout_.y + layout_.height - kInset;
        cancel_.Create("Cancel", "cancel", 0, 0, KEY_ESC);
        cancel_.MakeTextButton(-1, -1);
        cancel_.x = layout_.x + layout_.width - kInset - cancel_.width;
        cancel_.y = bottom - cancel_.height;
        ok_.Create("OK", "yes", 0, 0, KEY_ENTER);
        ok_.MakeTextButton(-1, -1);
        ok_.x = cancel_.x - kInset - ok_.width;
        ok_.y = cancel_.y;

        name_.Setup(chosen_.playerName.c_str(), "", layout_.valueX, ValueY(RowPlayerName, th + 2), -1,
                    kNameBoxLimit);
        rowsFocus_ = ZUX_AllocFocusId();
        volume_.Setup(nullptr, layout_.valueX, ValueY(RowVolume, th), kSliderW, th, 0, kMaxVolume, false, 20,
                      &chosen_.volume, 0);
        // Keys typed in the menu are not this screen's.
        ZUX_ClearKeys();
    }
    ~OptionsScreen() {
        name_.ReleaseFocus();
        ZUX_FreeFocusId(rowsFocus_);
    }
    OptionsScreen(const OptionsScreen&) = delete;
    OptionsScreen& operator=(const OptionsScreen&) = delete;

    // One frame; true once OK or Cancel was chosen (`confirmed` says which).
    bool Frame(bool& confirmed) {
        ZUX_BeginFrame();
        DrawMenuBackground(true);
        ZUX_DrawWindow(layout_.x, layout_.y, layout_.x + layout_.width, layout_.y + layout_.height, 255, "Options");
        const bool okClicked = ok_.Update();
        const bool cancelClicked = cancel_.Update();
        ReadKeys();
        RunRows();
        const int th = ZUX_TextHeight();
        ZUX_DrawText(ZUX_StandardFont(), layout_.x + kInset, ok_.y - th - kInset, ColourBlack, kHint);
        ZUX_DrawLog();
        ZUX_WaitFrame();
        ZUX_EndFrame();
        PlayVolumeWhenMoved();
        confirmed = okClicked;
        return okClicked || cancelClicked || ZUX_QuitRequested();
    }

    const Choices& Before() const { return before_; }
    Choices Chosen() const {
        Choices chosen = chosen_;
        chosen.playerName = name_.GetText();
        return chosen;
    }

private:
    int ValueY(int row, int valueHeight) const {
        return layout_.RowY(row) + (layout_.rowHeight - valueHeight) / 2;
    }

    void Step(int row, int direction) {
        switch (row) {
            case RowScreen:
                chosen_.window = !chosen_.window;
                chosen_.size = Offered(chosen_.size);
                break;
            case RowResolution: {
                const std::vector<ScreenSize>& sizes = Sizes();
                const auto at = std::find(sizes.begin(), sizes.end(), chosen_.size) - sizes.begin();
                chosen_.size = sizes[static_cast<size_t>(
                    std::clamp(static_cast<int>(at) + direction, 0, static_cast<int>(sizes.size()) - 1))];
                break;
            }
            case RowSound: chosen_.soundOn = !chosen_.soundOn; break;
            case RowVolume:
                chosen_.volume = std::clamp(chosen_.volume + direction * kVolumeStep, 0, kMaxVolume);
                break;
            case RowInterfaceSize:
                chosen_.interfaceScale = std::clamp(chosen_.interfaceScale + direction, 0, kLargestScale);
                break;
            default: break;
        }
    }

    // The sizes the screen chosen offers.
    const std::vector<ScreenSize>& Sizes() const { return chosen_.window ? windowSizes_ : fullScreenSizes_; }
    // The size, or where it is not offered, the largest offered below it (else the smallest).
    ScreenSize Offered(const ScreenSize& size) const {
        const std::vector<ScreenSize>& sizes = Sizes();
        ScreenSize best = sizes.front();
        for (const ScreenSize& offered : sizes)
            if (offered.width <= size.width && offered.height <= size.height) best = offered;
        return std::find(sizes.begin(), sizes.end(), size) != sizes.end() ? size : best;
    }

    // The rows' keys, up to the first key that is not theirs: that one is
    // handed back (the name's box takes it, one a frame) and the rest wait.
    void ReadKeys() {
        while (ZUX_KeyWaiting()) {
            const int k = ZUX_ReadKey();
            const int scan = k >> 8;
            if (scan == KEY_UP) {
                current_ = std::max(0, current_ - 1);
            } else if (scan == KEY_DOWN) {
                current_ = std::min(kOptionsRows - 1, current_ + 1);
            } else if (scan == KEY_TAB) {
                current_ = (current_ + 1) % kOptionsRows;
            } else if ((scan == KEY_LEFT || scan == KEY_RIGHT) && current_ != RowPlayerName) {
                Step(current_, scan == KEY_LEFT ? -1 : 1);
            } else {
                ZUX_HandBackKey(k);
                return;
            }
        }
    }

    std::string ValueText(int row) const {
        const ScreenSize& size = chosen_.size;
        switch (row) {
            case RowScreen: return chosen_.window ? "Window" : "Full screen";
            case RowResolution: return SizeText(size) + (size == hooks_.desktop ? " (desktop)" : "");
            case RowSound: return chosen_.soundOn ? "On" : "Off";
            case RowInterfaceSize: {
                // What the size gives on the chosen screen.
                const int scale = chosen_.interfaceScale;
                const int f = ZUX_InterfaceScaleFor(scale, size.width, size.height);
                if (scale == 0) return "Auto (" + ScaleText(f) + ")";
                if (f < scale) return ScaleText(scale) + " (" + ScaleText(f) + " fits " + SizeText(size) + ")";
                return ScaleText(scale);
            }
            default: return "";
        }
    }

    // A value chosen from a list: "<" and ">" at its ends; a click on the
    // left end steps back, anywhere else on it onwards.
    void RunChoice(int row) {
        const int th = ZUX_TextHeight();
        const int h = th + 8, y = ValueY(row, h), x = layout_.valueX, w = layout_.valueWidth;
        ZUX_DrawFieldBox(x, y, w, h);
        FONT* font = ZUX_StandardFont();
        const std::string text = ValueText(row);
        ZUX_DrawText(font, x + 6, y + 4, ColourBlack, "<");
        ZUX_DrawText(font, x + w - 6 - ZUX_TextWidth(font, ">"), y + 4, ColourBlack, ">");
        ZUX_DrawText(font, x + (w - ZUX_TextWidth(font, text.c_str())) / 2, y + 4, ColourBlack, text.c_str());
        if (ZUX_TrackPress({this, 1 + row}, ZUX_MouseIn(x, y, x + w, y + h)) != ZuxPress::Clicked) return;
        current_ = row;
        Step(row, ZUX_MouseX() < x + h ? -1 : 1);
    }

    void RunRows() {
        const int th = ZUX_TextHeight();
        const int y = layout_.RowY(current_);
        ZUX_DrawRect(layout_.x + 4, y, layout_.x + layout_.width - 4, y + layout_.rowHeight - 2, ColourMenuBar,
                     true, 96);
        for (int row = 0; row < kOptionsRows; ++row)
            ZUX_DrawText(ZUX_StandardFont(), layout_.x + kInset, layout_.RowY(row) + (layout_.rowHeight - th) / 2,
                         row == current_ ? ColourWhite : ColourBlack, kRowLabels[row]);

        // The name's box has the keyboard while its row is current.
        ZUX_SetFocus(current_ == RowPlayerName ? name_.focusId : rowsFocus_);
        name_.Update();
        if (ZUX_CurrentFocus() == name_.focusId) current_ = RowPlayerName;  // clicked into

        for (int row : {RowScreen, RowResolution, RowSound, RowInterfaceSize}) RunChoice(row);

        const int volume = chosen_.volume;
        volume_.Update();
        if (chosen_.volume != volume) current_ = RowVolume;
        ZUX_Print(layout_.valueX + kSliderW + kInset, ValueY(RowVolume, th), ColourBlack, "%d", chosen_.volume);

        // A click elsewhere on a row (after its widgets, which take their own
        // presses) makes it the current one.
        int hovered = -1;
        for (int row = 0; row < kOptionsRows; ++row)
            if (ZUX_MouseIn(layout_.x + 1, layout_.RowY(row), layout_.x + layout_.width - 1,
                            layout_.RowY(row) + layout_.rowHeight - 1))
                hovered = row;
        const int clicked = ZUX_TrackRowPress({this, 0}, hovered, pressedRow_);
        if (clicked >= 0) current_ = clicked;
    }

    void PlayVolumeWhenMoved() {
        if (chosen_.volume != heardVolume_) samplePending_ = true;
        heardVolume_ = chosen_.volume;
        const int64_t now = ZUX_NowMs();
        if (!samplePending_ || !chosen_.soundOn || !hooks_.playVolume || now - lastSampleMs_ < kSampleGapMs) return;
        hooks_.playVolume(chosen_.volume);
        lastSampleMs_ = now;
        samplePending_ = false;
    }

    const OptionsHooks& hooks_;
    std::vector<ScreenSize> fullScreenSizes_, windowSizes_;
    OptionsLayout layout_;
    Choices before_, chosen_;
    int current_ = RowPlayerName;
    int pressedRow_ = -1;
    ButtonClass ok_, cancel_;
    TextBoxClass name_;
    uint8_t rowsFocus_ = 0;
    SliderClass volume_;
    int heardVolume_ = -1;
    bool samplePending_ = false;
    int64_t lastSampleMs_ = -kSampleGapMs;
};

// Applies what OK confirmed (the rows before and as chosen);
// what could not take effect now, a line each.
std::string Apply(Settings& settings, const OptionsHooks& hooks, const Choices& before, const Choices& chosen) {
    const ScreenSize& size = chosen.size;
    // The settings' window and size change only when chosen: a window this
    // run only (--window) stays this run's.
    const bool modeChanged = chosen.window != before.window || chosen.size != before.size;
    settings.playerName = chosen.playerName;
    if (chosen.window != before.window) settings.window = chosen.window;
    if (chosen.size != before.size) {
        settings.width = size.width;
        settings.height = size.height;
    }
    settings.soundEnabled = chosen.soundOn;
    settings.soundVolume = chosen.volume;
    settings.interfaceScale = chosen.interfaceScale;

    std::string notes, why;
    const auto note = [&notes](const std::string& line) { notes += (notes.empty() ? "" : "\n") + line; };
    if (!SaveSettings(settings, &why)) note("Unable to save the settings: " + why);
    gGame.sound.volume = chosen.volume;
    why.clear();
    if (hooks.switchSound && !hooks.switchSound(chosen.soundOn, why))
        note("Sound cannot start now (" + why + "): " + kNextStart);
    if (modeChanged) {
        const std::string what = chosen.window ? "a window of " + SizeText(size) : "a full screen of " + SizeText(size);
        why.clear();
        if (!hooks.reopenScreen)
            note("The screen changes to " + what + " at the next start");
        else if (!hooks.reopenScreen({size.width, size.height, settings.bpp, chosen.window}, why))
            note("Unable to open " + what + " now" + (why.empty() ? "" : " (" + why + ")") + ": " + kNextStart);
    }
    ZUX_SetInterfaceScale(ZUX_InterfaceScaleFor(chosen.interfaceScale, SCREEN_W, SCREEN_H));
    return notes;
}

}  // namespace

OptionsHooks DefaultOptionsHooks() {
    OptionsHooks hooks;
    hooks.switchSound = SwitchSound;
    hooks.playVolume = PlayVolumeSample;
    hooks.sizes = OfferedScreenSizes({SCREEN_W, SCREEN_H});
    if (get_desktop_resolution(&hooks.desktop.width, &hooks.desktop.height) != 0) hooks.desktop = ScreenSize();
    hooks.windowSizes = WindowSizes(hooks.sizes, hooks.desktop);
    return hooks;
}

OptionsLayout LayOutOptions() {
    OptionsLayout layout;
    const int th = ZUX_TextHeight();
    layout.width = kPanelW;
    layout.rowHeight = std::max(th + 14, 30);
    // Title bar, the rows, the hint line, the buttons.
    layout.height = th + 4 + kInset + kOptionsRows * layout.rowHeight + kInset + th + kInset +
                    std::max(th + 2, 34) + kInset;
    layout.x = (ZUX_ScreenWidth() - layout.width) / 2;
    layout.y = (ZUX_ScreenHeight() - layout.height) / 2;
    layout.firstRowY = layout.y + th + 4 + kInset;
    layout.valueX = layout.x + kLabelW;
    layout.valueWidth = layout.width - kLabelW - kInset;
    return layout;
}

bool RunOptionsScreen(Settings& settings, const OptionsHooks& hooks) {
    Choices before, chosen;
    {
        OptionsScreen screen(settings, hooks);
        bool confirmed = false;
        while (!screen.Frame(confirmed)) {
        }
        if (!confirmed) return false;
        before = screen.Before();
        chosen = screen.Chosen();
    }
    // The screen's widgets are gone before a new screen mode would take their textures.
    const std::string notes = Apply(settings, hooks, before, chosen);
    if (notes.empty()) return true;
    ZUX_LogLines(notes);  // where it stays a while after the box
    ZUX_MessageBox("%s", notes.c_str());
    return true;
}
