// The modal message box: a centred toolbar with the message and an "OK" button
// that Enter or Esc also presses.
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "gui/zux_toolbar.h"
#include "gui/zux_wrap.h"
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// The box keeps this far from every screen edge.
constexpr int kScreenMargin = 8;

// The text in lines that keep the box and its button on the screen.
std::string FittedText(const ToolbarClass& box, const char* text) {
    const int th = ZUX_TextHeight();
    // Left of the text: the frame and the button; right of it: two pixels.
    const int beside = 4 + 36 * static_cast<int>(box.buttons.size()) + 2;
    const int room = SCREEN_W - 2 * kScreenMargin - beside;
    const int maxLines = th > 0 ? (SCREEN_H - 2 * kScreenMargin - 48) / th : 1;
    std::string fitted;
    for (const std::string& line : ZUX_WrapText(ZUX_StandardFont(), text, room, maxLines)) {
        if (!fitted.empty()) fitted += '\n';
        fitted += line;
    }
    return fitted;
}

}  // namespace

void ZUX_BuildMessageBox(ToolbarClass& box, const char* text) {
    box.Init(0, 0, false);
    box.SetTitle("! Message");
    box.AddButton("OK", "yes", KEY_ENTER);
    box.buttons.back().altHotkey = KEY_ESC;
    box.message = FittedText(box, text ? text : "");
    box.hasMessage = true;
    box.Centre();
}

void ZUX_MessageBox(const char* format, ...) {
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int length = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);

    ToolbarClass box;
    ZUX_BuildMessageBox(box, text.c_str());
    bool done = false;
    while (!done) {
        ZUX_BeginFrame();
        done = box.Update() == 0;
        ZUX_WaitFrame();
        ZUX_EndFrame();
    }
    box.Clear();
}

void ZUX_ReadError(const char* name) { ZUX_MessageBox("Error reading %s", name ? name : ""); }
