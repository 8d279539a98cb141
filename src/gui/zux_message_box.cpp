// The modal message box: a centred toolbar with the message and an "OK" button
// that Enter or Esc also presses.
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "gui/zux_toolbar.h"
#include <cstdarg>
#include <cstdio>

void ZUX_BuildMessageBox(ToolbarClass& box, const char* text) {
    box.Init(0, 0, false);
    box.SetTitle("! Message");
    box.SetMessage("%s", text);
    box.AddButton("OK", "yes", KEY_ENTER);
    box.buttons.back().altHotkey = KEY_ESC;
    box.Centre();
}

void ZUX_MessageBox(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);

    ToolbarClass box;
    ZUX_BuildMessageBox(box, text);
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
