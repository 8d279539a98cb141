// The chat box: the toolkit's text box for one line of printable characters,
// and the Enter and Esc it hands back, which send and close.
#include "app/chat_box.h"
#include "gui/zux_context.h"
#include "gui/zux_input.h"
#include "net/chat.h"
#include <allegro.h>

namespace {

const char* const kChatLabel = "Say (Enter sends, Esc closes):";

}  // namespace

void ChatBox::Open() {
    if (open_) return;
    ZUX_ClearKeys();
    box_.Setup("", kChatLabel, 0, 0, 0, kMaxChatChars + 1);  // a box's limit counts a closing character
    ZUX_SetFocus(box_.focusId);
    open_ = true;
}

void ChatBox::Close() {
    if (!open_) return;
    box_.ReleaseFocus();
    open_ = false;
}

bool ChatBox::Update(int x, int y, int width, std::string& line) {
    if (!open_) return false;
    box_.x = x;
    box_.y = y;
    box_.width = width;
    // The keyboard is the box's: a handler that leaves taken keys alone stays out of it.
    for (int code = 1; code < KEY_MAX; ++code) ZUX_TakeKey(code);
    box_.Update();
    // The box takes one key a frame, in the order typed, and hands back the
    // keys that are not text: Enter and Esc act on their turn, the rest are dropped.
    bool sent = false;
    while (open_ && !ZUX_Context().handedBackKeys.empty()) {
        const int scan = ZUX_ReadKey() >> 8;
        if (scan == KEY_ENTER) {
            line = box_.GetText();
            sent = true;
            Close();
        } else if (scan == KEY_ESC) {
            Close();
        }
    }
    return sent;
}
