// ToolbarClass: layout, dragging by the title bar, sliding back from the
// screen edges, and the per-frame update of its buttons.
#include "gui/zux_toolbar.h"
#include "platform/input_seam.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Both advances are in interface pixels; Layout and AddButton have to use the same two, or the
// width kept while adding drifts from the one laid out.
constexpr int kSeparatorAdvance = 10;
constexpr int kButtonAdvance = 36;

// Kind 1 is a separator; whatever else is in the list takes a full button's advance.
int Advance(const ButtonClass& b) { return b.kind == 1 ? kSeparatorAdvance : kButtonAdvance; }

enum class Tip { Nothing, Drag, NotDraggable, Position };

// Splits at each newline and gives back at least one line, so size() - 1 cannot wrap around: ""
// gives one empty line, "a\n" gives "a" and an empty one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}

}  // namespace

void ToolbarClass::Init(int x_, int y_, bool notDraggable_) {
    x = x_;
    y = y_;
    notDraggable = notDraggable_;
    title = "Toolbar";
    message.clear();
    hasMessage = false;
    opacity = 255;
    width = 0;
    height = ZUX_TextHeight() + 48;
    dragging = false;
}

// Formats into a local buffer before assigning, so the current title may itself be an argument;
// text past 511 characters is cut.
void ToolbarClass::SetTitle(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    title = text;
}

// An empty result still counts as a message, and Layout then widens the bar by 2; Init is what
// clears the flag.
void ToolbarClass::SetMessage(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    message = text;
    hasMessage = true;
}

// A null or empty icon name gives the default icon, and the icon name alone decides whether the
// entry is a separator.
void ToolbarClass::AddButton(const char* caption, const char* iconName, int hotkey) {
    const bool noIcon = !iconName || !*iconName;
    const bool separator = !noIcon && strcmp(iconName, "seperator") == 0;
    const TextureClass icon = noIcon ? ZUX_GetDefaultIcon() : ZUX_GetIcon(iconName);
    buttons.emplace_back();
    // A failed separator still takes its slot (the error is in the log).
    ZUX_CreateButtonEx(buttons.back(), separator ? "" : caption, icon, 1, 1, hotkey, separator);
    // A running one-row sum, enough to keep the growing bar on the screen; Layout replaces it with
    // the real width.
    width += separator ? kSeparatorAdvance : kButtonAdvance;
    const int w = ZUX_ScreenWidth(), h = ZUX_ScreenHeight();
    if (x + width >= w) x = w - width - 1;
    if (y + height >= h) y = h - height - 1;
    // Comes after the right and bottom limits, so a bar larger than the screen keeps its top left
    // corner visible.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
}

void ToolbarClass::AddSeparator() { AddButton("", "seperator", -1); }

// A bar wider than the screen goes on in rows below its first, each a
// button's advance lower; a row breaks before a group of buttons (those
// between two separators) that would not fit in it whole, and inside a
// group only when the group is wider than a row.
void ToolbarClass::Layout() {
    const int th = ZUX_TextHeight();
    const int room = ZUX_ScreenWidth() - 4;
    int along = 0, row = 0, widest = 0;
    firstRowCount = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        ButtonClass& b = buttons[i];
        // Only a group's first button looks ahead; the others and the separators ask for their own
        // advance alone.
        const bool groupStarts = b.kind != 1 && (i == 0 || buttons[i - 1].kind == 1);
        int needed = Advance(b);
        for (size_t k = i + 1; groupStarts && k < buttons.size() && buttons[k].kind != 1; ++k)
            needed += Advance(buttons[k]);
        // With room 1276 and 1226 used, a group of two needs 72 and goes to the next row. The test
        // for along > 0 keeps a group wider than a row from leaving an empty row before it.
        if (along > 0 && along + needed > room) {
            ++row;
            along = 0;
        }
        b.x = x + 2 + along;
        b.y = y + th + 8 + row * kButtonAdvance;
        along += Advance(b);
        widest = std::max(widest, along);
        if (row == 0) ++firstRowCount;
    }
    rowCount = row + 1;
    width = 4 + widest;
    height = th + 48 + row * kButtonAdvance;
    if (hasMessage) {
        const std::vector<std::string> lines = Lines(message);
        int widestLine = 0;
        for (const std::string& line : lines)
            widestLine = std::max(widestLine, ZUX_TextWidth(ZUX_StandardFont(), line.c_str()));
        width += widestLine + 2;
        // The base height already holds one message line; each further line adds a text height.
        height += th * static_cast<int>(lines.size() - 1);
    }
    const int titleWidth = ZUX_TextWidth(ZUX_StandardFont(), title.c_str()) + 6;
    if (width < titleWidth) width = titleWidth;
}

// Layout has to run first for the size. The buttons still stand at the old position until Update
// lays them out again.
void ToolbarClass::Centre() {
    Layout();
    x = (ZUX_ScreenWidth() - width) / 2;
    y = (ZUX_ScreenHeight() - height) / 2;
}

void ToolbarClass::Clear() { buttons.clear(); }

// Moves the bar first, then lays it out and draws it, and returns the index of the clicked button
// or -1.
int ToolbarClass::Update() {
    InputSeam& in = ZUX_Input();
    const int th = ZUX_TextHeight();
    Tip tip = Tip::Nothing;

    // Slides only while no mouse button is down, so it never works against a drag: 3 pixels a call
    // while the pointer rests on the screen edge the bar hangs over.
    if (in.mouseB() == 0) {
        const int w = ZUX_ScreenWidth(), h = ZUX_ScreenHeight();
        if (ZUX_MouseIn(0, y, 1, y + th + 48) && x < 0)
            x += 3;
        else if (ZUX_MouseIn(w - 2, y, w - 1, y + th + 48) && x + width > w)
            x -= 3;
        if (ZUX_MouseIn(0, 0, w - 1, 1) && y < 0)
            y += 3;
        else if (ZUX_MouseIn(0, h - 2, w - 1, h - 1) && y + height > h)
            y -= 3;
    }

    // The title bar takes a press on it, so a drag never clicks a button.
    const bool onTitle = ZUX_MouseIn(x + 1, y + 1, x + width - 1, y + th + 2);
    const ZuxPress press = ZUX_TrackPress({this, 0}, onTitle);
    const bool held = press == ZuxPress::Began || press == ZuxPress::Held;
    if (!notDraggable) {
        if (!held) dragging = false;
        // Moves by the pointer's travel since the last call: from dragX 100 to a pointer at 107, x
        // grows by 7. The first call of a press only records the pointer, so the bar does not
        // jump.
        if (dragging) {
            x += ZUX_MouseX() - dragX;
            y += ZUX_MouseY() - dragY;
            tip = Tip::Position;
        }
        if (onTitle) {
            if (held) {
                dragging = true;
                dragX = ZUX_MouseX();
                dragY = ZUX_MouseY();
            } else {
                tip = Tip::Drag;
            }
        } else {
            dragging = false;
        }
    } else if (onTitle && held) {
        tip = Tip::NotDraggable;
    }

    // Has to follow the move, so that the buttons are drawn and tested where the bar now stands.
    Layout();
    ZUX_DrawWindow(x, y, x + width - 1, y + height - 1, opacity, "%s", title.c_str());
    if (hasMessage) {
        const std::vector<std::string> lines = Lines(message);
        const int n = static_cast<int>(lines.size());
        for (int i = 0; i < n; ++i)
            ZUX_DrawText(ZUX_StandardFont(),
                         x + 2 + kButtonAdvance * firstRowCount,
                         y + height - th * (n - i) - 10, ColourMessageText,
                         lines[static_cast<size_t>(i)].c_str());
    }

    for (size_t i = buttons.size(); i-- > 0;) buttons[i].DrawFace();
    for (size_t i = buttons.size(); i-- > 0;) buttons[i].DrawIcon();
    for (size_t i = buttons.size(); i-- > 0;) buttons[i].Finish();
    // Read only after every button has finished its frame; if several were clicked, the lowest
    // index wins, and the bar's own tooltip is skipped.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].clicked) return static_cast<int>(i);

    const int tx = ZUX_MouseX() + 15;
    const int ty = y + 15;
    switch (tip) {
        case Tip::Drag: ZUX_Tooltip(tx, ty, "Drag"); break;
        case Tip::NotDraggable: ZUX_Tooltip(tx, ty, "This toolbar can not be dragged!"); break;
        case Tip::Position: ZUX_Tooltip(tx, ty, "%d, %d", x, y); break;
        case Tip::Nothing: break;
    }
    return -1;
}
