// The modal message box: a centred toolbar with the message and an "OK" button
// that Enter or Esc also presses; a tick on it, or the warning sign for errors.
#include "gui/zux_core.h"
#include "platform/quit_request.h"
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
    const int room = ZUX_ScreenWidth() - 2 * kScreenMargin - beside;
    const int maxLines = th > 0 ? (ZUX_ScreenHeight() - 2 * kScreenMargin - 48) / th : 1;
    std::string fitted;
    for (const std::string& line : ZUX_WrapText(ZUX_StandardFont(), text, room, maxLines)) {
        if (!fitted.empty()) fitted += '\n';
        fitted += line;
    }
    return fitted;
}

// Formats like printf, with no limit on the length.
std::string Formatted(const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    const int length = vsnprintf(nullptr, 0, format, args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    return text;
}

void RunMessageBox(const std::string& text, bool isError) {
    ToolbarClass box;
    ZUX_BuildMessageBox(box, text.c_str(), isError);
    bool done = false;
    while (!done && !ZUX_QuitRequested()) {
        ZUX_BeginFrame();
        done = box.Update() == 0;
        ZUX_WaitFrame();
        ZUX_EndFrame();
    }
    box.Clear();
}

}  // namespace

void ZUX_BuildMessageBox(ToolbarClass& box, const char* text, bool isError) {
    box.Init(0, 0, false);
    box.SetTitle("! Message");
    box.AddButton("OK", isError ? "warning" : "yes", KEY_ENTER);
    box.buttons.back().altHotkey = KEY_ESC;
    box.message = FittedText(box, text ? text : "");
    box.hasMessage = true;
    box.Centre();
}

void ZUX_MessageBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = Formatted(format, args);
    va_end(args);
    RunMessageBox(text, false);
}

void ZUX_ErrorBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = Formatted(format, args);
    va_end(args);
    RunMessageBox(text, true);
}

void ZUX_ReadError(const char* name) { ZUX_ErrorBox("Error reading %s", name ? name : ""); }
