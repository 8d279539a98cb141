// The picker bar: set-up, entries, and the per-frame draw with scrolling
// (buttons, wheel, keys, held repeats), the type-ahead jump, the worn entry's
// frame, hover outline, tooltip and click.
#include "app/picker_bar.h"
#include "platform/input_seam.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"
#include "gui/zux_log.h"
#include <allegro.h>
#include <algorithm>
#include <cctype>

void PickerBar::Setup(int bottom, int top, int thumbHeight_) {
    y = top;
    x = 2;
    width = 126;
    height = bottom - top;

    upButton = ButtonClass();
    upButton.Create("Up", "up", 4, top + 2, -1);
    upButton.MakeTextButton(width - 4, -1);
    downButton = ButtonClass();
    downButton.Create("Down", "down", 4, 0, -1);
    downButton.MakeTextButton(width - 4, -1);
    downButton.y = y + height - downButton.height - 2;

    alpha = 192;
    upButton.opacity = alpha;
    downButton.opacity = alpha;

    slotsTop = upButton.y + upButton.height + 2;
    thumbHeight = thumbHeight_;
    visibleCount = thumbHeight > 0 ? (downButton.y - slotsTop - 2) / thumbHeight : 0;
    if (visibleCount < 0) visibleCount = 0;
    scroll = 0;
    maxScroll = 0;
    thumbWidth = 128;
    background = ColourMask;
    found = -1;
    typed_.clear();
}

void PickerBar::Add(TextureClass texture, const std::string& name) {
    if (!texture.loaded) {
        ZUX_Log("add: cannot add texture to picker bar because no source bitmap is stored");
        return;
    }
    PickerEntry entry;
    entry.thumbnail = texture;
    entry.name = name;
    entries.push_back(entry);

    const int overflow = static_cast<int>(entries.size()) - visibleCount;
    maxScroll = overflow > 0 ? overflow : 0;
}

void PickerBar::Clear() {
    entries.clear();  // the thumbnails are the catalogue's, released by its unloader
    scroll = 0;
    maxScroll = 0;
    current = -1;
    found = -1;
    pressedEntry_ = -1;
    typed_.clear();
}

void PickerBar::ScrollTo(int entry) {
    if (entry < 0 || entry >= static_cast<int>(entries.size())) return;
    if (entry < scroll) scroll = entry;
    if (entry >= scroll + visibleCount) scroll = entry - visibleCount + 1;
    ScrollBy(0);
}

void PickerBar::ScrollBy(int rows) { scroll = std::clamp(scroll + rows, 0, std::max(maxScroll, 0)); }

bool PickerBar::PointerOver() const { return ZUX_MouseIn(x, y, x + width, y + height); }

namespace {

bool StartsWith(const std::string& name, const std::string& lowerPrefix) {
    if (name.size() < lowerPrefix.size()) return false;
    for (size_t i = 0; i < lowerPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != lowerPrefix[i]) return false;
    return true;
}

bool ControlOrAltDown() {
    InputSeam& in = ZUX_Input();
    return in.keyDown(KEY_LCONTROL) || in.keyDown(KEY_RCONTROL) || in.keyDown(KEY_ALT) ||
           in.keyDown(KEY_ALTGR);
}

}  // namespace

void PickerBar::TypeLetter(char letter) {
    const int count = static_cast<int>(entries.size());
    if (count == 0) return;
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const int64_t now = ZUX_NowMs();
    if (now - typedAtMs_ > kTypeAheadMs) typed_.clear();
    typedAtMs_ = now;
    // "c c c" steps through the names starting with c; "ca" narrows "c" down
    // and may stay on the entry found so far.
    const bool stepping = typed_.find_first_not_of(c) == std::string::npos;
    if (stepping)
        typed_.assign(1, c);
    else
        typed_.push_back(c);
    const int start = found < 0 ? scroll : (stepping ? found + 1 : found);
    for (int n = 0; n < count; ++n) {
        const int i = (start + n) % count;
        if (StartsWith(entries[static_cast<size_t>(i)].name, typed_)) {
            found = i;
            scroll = i;
            ScrollBy(0);
            return;
        }
    }
}

// Page Up, Page Down, Home and End are the bar's wherever the pointer is;
// letters and digits only while it is over the bar (the editor's keys
// otherwise), and Up and Down too, which scroll while held (below).
bool PickerBar::TakeTypedKey(int k, bool over) {
    const int count = static_cast<int>(entries.size());
    switch (k >> 8) {
        case KEY_PGUP: ScrollBy(-std::max(visibleCount, 1)); return true;
        case KEY_PGDN: ScrollBy(std::max(visibleCount, 1)); return true;
        case KEY_HOME: ScrollBy(-count); return true;
        case KEY_END: ScrollBy(count); return true;
        case KEY_UP:
        case KEY_DOWN: return over;
        default: break;
    }
    const unsigned char c = static_cast<unsigned char>(k & 0xff);
    if (!over || !std::isalnum(c)) return false;
    TypeLetter(static_cast<char>(c));
    return true;
}

void PickerBar::ReadKeys(bool over) {
    // Typed keys the bar has no use for go back to the frame's other widgets.
    std::vector<int> unused;
    while (ZUX_KeyWaiting()) {
        const int k = ZUX_ReadKey();
        if (!TakeTypedKey(k, over)) unused.push_back(k);
    }
    for (int k : unused) ZUX_HandBackKey(k);

    for (int code : {KEY_PGUP, KEY_PGDN, KEY_HOME, KEY_END}) ZUX_TakeKey(code);
    const bool mine = over && !ControlOrAltDown();  // Ctrl+Z is still Undo
    if (mine) {
        for (int code = KEY_A; code <= KEY_9; ++code) ZUX_TakeKey(code);
        ZUX_TakeKey(KEY_UP);
        ZUX_TakeKey(KEY_DOWN);
    }
    InputSeam& in = ZUX_Input();
    ScrollBy(-keyRepeat_[0].Step(mine && in.keyDown(KEY_UP), true));
    ScrollBy(keyRepeat_[1].Step(mine && in.keyDown(KEY_DOWN), true));
}

// A click on a button scrolls one row when let go; a button held scrolls on
// by itself after the delay, and its release then adds nothing.
void PickerBar::RunScrollButtons() {
    ButtonClass* buttons[2] = {&upButton, &downButton};
    for (int b = 0; b < 2; ++b) {
        ButtonClass& button = *buttons[b];
        const int direction = b == 0 ? -1 : 1;
        const bool clicked = button.Update();
        ZuxRepeat& repeat = buttonRepeat_[b];
        if (clicked && !repeat.Repeated()) ScrollBy(direction);
        ScrollBy(direction * repeat.Step(button.held && button.Hovered(), false));
    }
}

void PickerBar::SetClipToSlots() const {
    ZUX_SetClip(x, slotsTop - 1, x + width, (thumbHeight + 2) * visibleCount + 1);
}

// A thumbnail of the slot's own size is drawn as it is. One of another size
// is stretched to the slot's size but anchored at ((slot - source) / 2), so a
// smaller one leaves the background showing in the top-left strips; the
// slot clips it.
void PickerBar::DrawThumbnail(const TextureClass& thumbnail, int slotTop) const {
    if (thumbnail.width == thumbWidth && thumbnail.height == thumbHeight) {
        ZUX_DrawIcon(thumbnail, x, slotTop, 0.0f, true, alpha);
        return;
    }
    const int offsetX = (thumbWidth - thumbnail.width) / 2;
    const int offsetY = (thumbHeight - thumbnail.height) / 2;
    if (offsetX > 0) ZUX_DrawRectWH(x, slotTop, offsetX, thumbHeight, background, true, alpha);
    if (offsetY > 0) ZUX_DrawRectWH(x, slotTop, thumbWidth, offsetY, background, true, alpha);
    ZUX_SetClip(x, slotTop, thumbWidth, thumbHeight);
    ZUX_DrawTexture(thumbnail, x + offsetX, slotTop + offsetY, thumbWidth, thumbHeight, 0.0f, true, alpha);
    SetClipToSlots();
}

// Only the rows shown are drawn: the thumbnails first, so that those sharing
// a texture go in one batch, then the frames, the outline and the tooltip.
int PickerBar::RunEntries() {
    const int count = static_cast<int>(entries.size());
    const int last = std::min(scroll + visibleCount, count);
    const int pitch = thumbHeight + 2;
    SetClipToSlots();
    for (int i = scroll; i < last; ++i)
        DrawThumbnail(entries[static_cast<size_t>(i)].thumbnail, slotsTop + (i - scroll) * pitch);

    int hovered = -1;
    for (int i = scroll; i < last; ++i) {
        const int slotTop = slotsTop + (i - scroll) * pitch;
        const int bottom = slotTop + thumbHeight + 1;
        if (i == current || i == found) {
            // Two pixels wide, opaque: it shows on every thumbnail background.
            const int colour = i == found ? ColourYellow : ColourWhite;
            ZUX_DrawRect(x, slotTop, x + width, bottom, colour, false, 255);
            ZUX_DrawRect(x + 1, slotTop + 1, x + width - 1, bottom - 1, colour, false, 255);
        }
        if (hovered < 0 && ZUX_MouseIn(x, slotTop, x + width, bottom)) {
            hovered = i;
            ZUX_DrawRect(x, slotTop, x + width, bottom, ColourYellow, false, alpha);
            ZUX_Tooltip(x + width + 2, slotTop, "%s", entries[static_cast<size_t>(i)].name.c_str());
        }
    }
    ZUX_ClearClip();

    // Chosen when let go over the entry it went down on.
    return ZUX_TrackRowPress({this, 0}, hovered, pressedEntry_);
}

int PickerBar::Run(bool takeKeys) {
    if (entries.empty()) return -1;
    const bool over = PointerOver();
    if (!over) {
        found = -1;
        typed_.clear();
    }
    const int notches = ZUX_WheelNotches();
    if (over) ScrollBy(notches);
    if (takeKeys) ReadKeys(over);
    ZUX_DrawBevelBox(x, y, x + width, y + height, ColourLight, ColourDark, ColourFace, alpha);
    RunScrollButtons();
    return RunEntries();
}
