// ListBoxClass: rows of text in a sunken frame, word-wrapped on loading, with
// scroll bars whenever the rows are taller or wider than the frame.
#include "gui/zux_listbox.h"
#include "platform/file_path.h"
#include "platform/input_seam.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"
#include <algorithm>

namespace {

int RowPitch() { return ZUX_TextHeight() + 1; }

// Rows one notch of the mouse wheel scrolls.
constexpr int kRowsPerNotch = 3;

// The file as text mode would read it: CR LF pairs arrive as LF.
std::string WithLineFeeds(const std::string& raw) {
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text.push_back(raw[i]);
    return text;
}

}  // namespace

void ListBoxClass::Setup(int x_, int y_, int width_, int rows_) {
    x = x_;
    y = y_;
    width = width_;
    rows = rows_;
    top = hOffset = 0;
    vScroll.reset();
    hScroll.reset();
    hScrollAllowed = true;
    lastMouseZ = ZUX_Input().mouseZ();
    LayoutScrollBars();
}

void ListBoxClass::LayoutScrollBars() {
    vScroll.reset();
    hScroll.reset();
    hOffset = 0;
    top = 0;
    const int th = ZUX_TextHeight();
    const int n = static_cast<int>(items.size());
    if (n > rows) {
        const int knob = static_cast<int>(static_cast<double>(th) * rows * rows / n);
        vScroll = std::make_unique<SliderClass>();
        vScroll->Setup(nullptr, x + width - th, y, th, RowPitch() * rows, 0, n - rows, true, knob,
                       &top, rows);
    }
    const int m = widestRow + 3;
    if (hScrollAllowed && m > width && width > 0) {
        hScroll = std::make_unique<SliderClass>();
        hScroll->Setup(nullptr, x, y + RowPitch() * rows + 1, width, th, 0, m - width, false,
                       width / (m / width), &hOffset, 0);
    }
}

void ListBoxClass::AddItem(const char* text) {
    std::string row = text ? text : "";
    if (!row.empty() && row.back() == '\n') row.back() = ' ';
    widestRow = std::max(widestRow, ZUX_TextWidth(ZUX_StandardFont(), row.c_str()));
    items.push_back(std::move(row));
    LayoutScrollBars();
}

void ListBoxClass::AddText(const char* text) {
    if (!text) text = "";
    FONT* font = ZUX_StandardFont();
    const int room = width - ZUX_TextHeight() - 1;
    auto emit = [this](const std::string& line) { AddItem(line.empty() ? " " : line.c_str()); };

    std::string line;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            emit(line);
            line.clear();
            continue;
        }
        line.push_back(*p);
        while (!line.empty() && ZUX_TextWidth(font, line.c_str()) >= room) {
            const size_t space = line.rfind(' ');
            size_t cut;
            if (space != std::string::npos)
                cut = space + 1;  // the space ends the line
            else if (line.size() > 1)
                cut = line.size() - 1;  // a word wider than the room: the newest character starts the next line
            else
                cut = 1;  // one character wider than the room on its own
            emit(line.substr(0, cut));
            line.erase(0, cut);
        }
    }
    emit(line);
}

bool ListBoxClass::LoadFromTextFile(const char* fileName) {
    std::string raw;
    if (!fileName || !ReadWholeFile(fileName, raw)) {
        ZUX_LogError("ZUX_LoadFileToListBox: The file \"%s\" could not be opened as \"r\".",
                     fileName ? fileName : "");
        return false;
    }
    AddText(WithLineFeeds(raw).c_str());
    return true;
}

void ListBoxClass::Clear() {
    items.clear();
    vScroll.reset();
    hScroll.reset();
    top = hOffset = 0;
    widestRow = 0;
}

int ListBoxClass::HitRow() const {
    const int pitch = RowPitch();
    const int right = x + width - 1 - (vScroll ? ZUX_TextHeight() : 0);
    int hovered = -1;
    for (int i = 0; i < rows && top + i < static_cast<int>(items.size()); ++i)
        if (ZUX_MouseIn(x + 1, y + pitch * i, right, y + pitch * (i + 1))) hovered = i;
    return hovered;
}

void ListBoxClass::ScrollBy(int count) {
    const int last = std::max(static_cast<int>(items.size()) - rows, 0);
    top = std::min(std::max(top + count, 0), last);
}

bool ListBoxClass::ScrollByKey(int scancode) {
    const int all = static_cast<int>(items.size());
    switch (scancode) {
        case KEY_UP: ScrollBy(-1); return true;
        case KEY_DOWN: ScrollBy(1); return true;
        case KEY_PGUP: ScrollBy(-std::max(rows, 1)); return true;
        case KEY_PGDN: ScrollBy(std::max(rows, 1)); return true;
        case KEY_HOME: ScrollBy(-all); return true;
        case KEY_END: ScrollBy(all); return true;
        default: return false;
    }
}

int ListBoxClass::Update() {
    const int pitch = RowPitch();
    InputSeam& in = ZUX_Input();
    // The wheel turns up (away from the user) towards the first row.
    const int z = in.mouseZ();
    if (z != lastMouseZ && ZUX_MouseIn(x, y, x + width, y + pitch * rows + 1))
        ScrollBy((lastMouseZ - z) * kRowsPerNotch);
    lastMouseZ = z;
    top = std::max(top, 0);
    ZUX_DrawBevelBox(x, y, x + width, y + pitch * rows + 1, ColourListEdge, ColourWhite,
                     ColourListBack, 255);
    ZUX_SetClip(x, y, width, pitch * rows + 1);
    for (int i = 0; i < rows && top + i < static_cast<int>(items.size()); ++i)
        ZUX_DrawText(ZUX_StandardFont(), x - hOffset + 1, y + pitch * i, ColourBlack,
                     items[static_cast<size_t>(top + i)].c_str());
    ZUX_ClearClip();

    // A press on the rows is the list's own: no scroll bar or other widget
    // takes it while it is held.
    const int hovered = HitRow();
    const int clicked = ZUX_TrackRowPress({this, 0}, hovered >= 0 ? top + hovered : -1, pressedRow);

    if (vScroll) vScroll->Update();
    if (hScroll) hScroll->Update();
    return clicked;
}
