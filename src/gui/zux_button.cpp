// ButtonClass: set-up, text-button layout, and the per-frame update with its
// mouse click (on release, through the shared press) and hotkey state machine.
#include "gui/zux_button.h"
#include "platform/input_seam.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"

// Sets up, draws and clicks the toolkit's buttons. Create picks the icon and fills the fields
// here, MakeTextButton may then turn the result into a text button, and each frame runs DrawFace,
// DrawIcon and Finish in that order, alone through Update or in batches over a row. Finish settles
// the click, from the mouse first and otherwise from the hotkey, whose progress waitRelease, armed
// and fired carry between frames. They start so that a key already down when the button is made
// must be let go first.
bool ZUX_CreateButtonEx(ButtonClass& button, const char* caption, const TextureClass& icon,
                        int x, int y, int hotkey, bool separator) {
    button.x = x;
    button.y = y;
    button.height = 32;
    button.width = separator ? 6 : 32;
    button.iconX = 0;
    button.iconY = 0;
    button.opacity = 255;
    button.clicked = false;
    button.hotkey = hotkey;
    button.altHotkey = -1;
    button.icon = icon;
    button.waitRelease = true;
    button.fired = true;
    button.armed = false;

    // The default icon is what a button without an icon name gets, so a separator carrying it is
    // refused. By then the position and size are set, but kind, caption and keyName are not.
    if (separator && icon.texture == ZUX_GetDefaultIcon().texture) {
        ZUX_LogError("ZUX_CreateButtonEx: Seperator buttons must have an icon");
        return false;
    }
    if (separator) {
        button.kind = 1;
        button.caption.clear();
        button.keyName.clear();
    } else {
        button.kind = 0;
        button.keyName = hotkey != -1 ? ZUX_KeyName(hotkey) : "";
        button.caption = caption ? caption : "";
    }
    return true;
}

bool ButtonClass::Create(const char* caption_, const char* iconName, int x_, int y_,
                         int hotkey_) {
    const TextureClass tex = iconName ? ZUX_GetIcon(iconName) : ZUX_GetDefaultIcon();
    const bool separator = iconName && std::string(iconName) == "seperator";
    return ZUX_CreateButtonEx(*this, caption_, tex, x_, y_, hotkey_, separator);
}

// Measures the caption, so it must be set before this call; -1 asks for a fitted side. A caption
// 60 wide gives a width of 100, with the icon at 3 and the text at 37.
void ButtonClass::MakeTextButton(int width_, int height_) {
    const int tw = ZUX_TextWidth(ZUX_StandardFont(), caption.c_str());
    const int th = ZUX_TextHeight();
    width = width_ == -1 ? tw + 40 : width_;
    height = height_ == -1 ? (th + 2 > 34 ? th + 2 : 34) : height_;
    // The icon and the caption are centred together with a 2-pixel gap.
    iconX = (width - tw - 34) / 2;
    captionX = iconX + 34;
    iconY = (height - 32) / 2;
    captionY = (height - th) / 2;
    kind = 2;
}

// A separator never counts as hovered, so it neither shifts nor lights up.
bool ButtonClass::Hovered() const { return kind != 1 && ZUX_MouseIn(x, y, x + width, y + height); }

// A hovered button is drawn pressed in by one pixel.
void ButtonClass::DrawFace() const {
    const int shift = Hovered() ? 1 : 0;
    ZUX_DrawRect(x + shift, y + shift, x + shift + width, y + shift + height,
                 shift ? ColourButtonHover : ColourFace, true, opacity);
}

void ButtonClass::DrawIcon() const {
    const int shift = Hovered() ? 1 : 0;
    ZUX_DrawIcon(icon, x + shift + iconX, y + shift + iconY, 0.0f, true, opacity);
}

bool ButtonClass::Update() {
    DrawFace();
    DrawIcon();
    return Finish();
}

// Draws over the face and icon, so both must come first, and must run once a frame because the
// hotkey moves on by at most one state per call.
bool ButtonClass::Finish() {
    const bool hover = Hovered();
    const int dx = x + (hover ? 1 : 0);
    const int dy = y + (hover ? 1 : 0);
    if (kind == 2)
        ZUX_DrawText(ZUX_StandardFont(), dx + captionX, dy + captionY, ColourBlack,
                     caption.c_str());
    if (hover) {
        ZUX_DrawBevelBox(dx - 1, dy - 1, dx + width, dy + height, ColourDark, ColourLight,
                         ColourMask, 128);
        if (kind == 0) {
            if (hotkey == -1)
                ZUX_Tooltip(dx + 20, dy + 52, "%s", caption.c_str());
            else
                ZUX_Tooltip(dx + 20, dy + 52, "%s - [%s]", caption.c_str(), keyName.c_str());
        }
    } else if (kind == 2) {
        ZUX_DrawBevelBox(dx - 1, dy - 1, dx + width, dy + height, ColourLight, ColourDark,
                         ColourMask, static_cast<int>(opacity * 0.8));
    }

    // Both flags describe this frame only and are worked out anew below.
    clicked = false;
    held = false;
    if (kind == 1) return false;

    // A frame that the mouse has a part in is no hotkey frame.
    switch (ZUX_TrackPress({this, 0}, hover)) {
        // Returning here also leaves the hotkey state where it was, so it resumes once the mouse
        // has no part in the frame.
        case ZuxPress::Began:
        case ZuxPress::Held: held = true; return false;
        case ZuxPress::Clicked: clicked = true; return true;
        case ZuxPress::Nothing: break;
    }

    if (hotkey == -1 && altHotkey == -1) return false;
    InputSeam& in = ZUX_Input();
    // Both keys feed one state, so going from one to the other without a gap is a single press.
    const bool down =
        (hotkey != -1 && in.keyDown(hotkey)) || (altHotkey != -1 && in.keyDown(altHotkey));
    // From rest, a frame with the key down sets armed, a later one with it up clears fired, and
    // the frame after that clicks. Down in frame 10 and up in frame 13 thus clicks in frame 14.
    if (waitRelease) {
        if (!down) waitRelease = false;
    } else if (!armed) {
        if (down) armed = true;
    } else if (fired) {
        if (!down) fired = false;
    } else {
        waitRelease = false;
        // Back to rest: armed must be set by a new press before another click, so holding the key
        // does not repeat it.
        fired = true;
        armed = false;
        ZUX_ClearKeys();
        clicked = true;
    }
    return clicked;
}
