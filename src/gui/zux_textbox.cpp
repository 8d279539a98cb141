// TextBoxClass: one-line text entry; the box whose focus id is current shows a
// caret (or its selected text highlighted), takes one key per frame and hands
// the keys that belong to the dialog back to the frame. Only characters the
// fonts can draw go into the text; other keys are ignored.
#include "gui/zux_textbox.h"
#include "platform/input_seam.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"
#include <allegro.h>
#include <algorithm>

namespace {

// Keys that belong to the dialog or other widgets, not to the text.
bool PassedOn(int scan) {
    return (scan >= KEY_F1 && scan <= KEY_F12) || scan == KEY_ESC || scan == KEY_ENTER ||
           scan == KEY_PGUP || scan == KEY_PGDN || scan == KEY_UP || scan == KEY_DOWN;
}

// The toolkit's fonts have glyphs for the 95 printable ASCII characters.
bool FontCanDraw(int c) { return c >= 32 && c <= 126; }

// Text set from outside (the settings file) may still hold control bytes:
// they show as '?', so a zero byte cannot cut the drawn text short.
std::string Printable(const std::string& text, int from) {
    std::string shown = text.substr(static_cast<size_t>(from));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    return shown;
}

// A line before the character at the caret, inside the box.
void DrawCaret(const TextBoxClass& box, const std::string& shown) {
    const size_t inView = static_cast<size_t>(std::max(box.caret - box.firstVisible, 0));
    const int offset = ZUX_TextWidth(ZUX_StandardFont(), shown.substr(0, inView).c_str());
    const int cx = std::min(box.x + 1 + offset, box.x + box.width - 1);
    ZUX_DrawLine(cx, box.y + 1, cx, box.y + box.height - 2, ColourBlack, 255);
}

// The shown text on the selection's colour, inside the box.
void DrawSelection(const TextBoxClass& box, const std::string& shown) {
    const int w = std::min(ZUX_TextWidth(ZUX_StandardFont(), shown.c_str()), box.width - 2);
    if (w > 0) ZUX_DrawRect(box.x + 1, box.y + 1, box.x + w, box.y + box.height - 2, ColourTitleBar, true, 255);
}

bool Moves(int scan) {
    return scan == KEY_LEFT || scan == KEY_RIGHT || scan == KEY_UP || scan == KEY_DOWN || scan == KEY_HOME ||
           scan == KEY_END;
}

}  // namespace

void TextBoxClass::Setup(const char* initialText, const char* label_, int x_, int y_,
                         int width_, int maxChars_) {
    text = initialText ? initialText : "";
    label = label_ ? label_ : "";
    x = x_;
    y = y_;
    focusId = ZUX_AllocFocusId();
    previousText.clear();
    maxChars = static_cast<uint16_t>(maxChars_);
    width = width_ == -1 ? ZUX_CharsWidth(ZUX_StandardFont(), maxChars) : width_;
    if (x + width > ZUX_ScreenWidth() - 20) width = ZUX_ScreenWidth() - x - 20;
    height = ZUX_TextHeight() + 2;
    caret = static_cast<int>(text.size());
    firstVisible = 0;
    selected = false;
    refusedAtLimit = false;
}

void TextBoxClass::Update() {
    const int th = ZUX_TextHeight();
    const int length = static_cast<int>(text.size());
    if (text == previousText) caret = length;
    // The text is a public field: keep the indices inside it whatever it was set to.
    caret = std::min(std::max(caret, 0), length);
    firstVisible = std::min(std::max(firstVisible, 0), length);

    ZUX_DrawFieldBox(x, y, width, height);
    if (!label.empty()) ZUX_DrawText(ZUX_StandardFont(), x, y - th - 2, ColourBlack, label.c_str());

    if (caret < firstVisible) {
        --firstVisible;
    } else {
        std::string upToCaret = text.substr(static_cast<size_t>(firstVisible),
                                            static_cast<size_t>(caret - firstVisible));
        if (ZUX_TextWidth(ZUX_StandardFont(), upToCaret.c_str()) > width) ++firstVisible;
    }
    const std::string shown = Printable(text, firstVisible);
    if (selected) DrawSelection(*this, shown);
    ZUX_DrawText(ZUX_StandardFont(), x + 1, y + 1, selected ? ColourWhite : ColourBlack, shown.c_str());

    InputSeam& in = ZUX_Input();
    if ((in.mouseB() & 1) && ZUX_MouseIn(x, y, x + width, y + height)) {
        ZUX_SetFocus(focusId);
        selected = false;
    }
    if (ZUX_CurrentFocus() == focusId) {
        if (!selected) DrawCaret(*this, shown);
        TakeKey();
    }
    previousText = text;
}

void TextBoxClass::TakeKey() {
    if (!ZUX_KeyWaiting()) return;
    const int k = ZUX_ReadKey();
    const int scan = k >> 8;
    if (selected && TakeKeyOnSelection(scan, k & 0xff)) {
        if (PassedOn(scan)) ZUX_HandBackKey(k);
    } else if (PassedOn(scan)) {
        ZUX_HandBackKey(k);
    } else if (scan == KEY_BACKSPACE) {
        if (caret > 0) {
            text.erase(static_cast<size_t>(caret - 1), 1);
            --caret;
        }
    } else if (scan == KEY_TAB) {
        ZUX_NextFocus();
    } else if (scan == KEY_LEFT) {
        if (caret > 0) --caret;
    } else if (scan == KEY_RIGHT) {
        if (caret < static_cast<int>(text.size())) ++caret;
    } else if (FontCanDraw(k & 0xff)) {
        if (static_cast<int>(text.size()) < maxChars - 1) {
            text.insert(text.begin() + caret, static_cast<char>(k & 0xff));
            ++caret;
        } else {
            refusedAtLimit = true;
        }
    }
}

// What a key does to selected text; false for the keys that leave the
// selection as it is (Tab, and those that belong to the dialog).
bool TextBoxClass::TakeKeyOnSelection(int scan, int character) {
    if (Moves(scan)) {
        selected = false;
        return true;
    }
    if (PassedOn(scan) || scan == KEY_TAB) return false;
    if (scan == KEY_BACKSPACE || scan == KEY_DEL) {
        text.clear();
    } else if (FontCanDraw(character) && maxChars > 1) {
        text.assign(1, static_cast<char>(character));
    } else {
        return true;  // nothing to do with the text: the selection stays
    }
    caret = static_cast<int>(text.size());
    firstVisible = 0;
    selected = false;
    return true;
}

void TextBoxClass::ReleaseFocus() { ZUX_FreeFocusId(focusId); }
