// ZUX_ViewText: a modal screen showing a text or a text file in a list box
// until the user clicks "Done" or presses Enter or Esc. The wheel and the
// arrow, page, Home and End keys scroll it.
#include "gui/zux_viewer.h"
#include "gui/zux_core.h"
#include "platform/quit_request.h"
#include "gui/zux_input.h"
#include "gui/zux_log.h"
#include <allegro.h>
#include <cstdarg>
#include <cstdio>

bool TextViewer::Open(const char* source, bool isFile, const char* title) {
    const int th = ZUX_TextHeight();
    list.Setup(5, th + 48, SCREEN_W - 10, (SCREEN_H - th - 48) / (th + 1));
    if (isFile) {
        if (!list.LoadFromTextFile(source)) {
            ZUX_ReadError(source ? source : "");
            list.Clear();
            return false;
        }
    } else {
        list.AddText(source);
    }
    toolbar.Init(0, 0, true);
    toolbar.AddButton("Done", "yes", KEY_ENTER);
    toolbar.buttons.back().altHotkey = KEY_ESC;
    toolbar.SetTitle("%s", title ? title : "");
    return true;
}

bool TextViewer::Frame() {
    ZUX_BeginFrame();
    ZUX_ClearScreen(ColourViewerBack);
    if (ZUX_KeyWaiting()) {
        const int k = ZUX_ReadKey();
        if (!list.ScrollByKey(k >> 8)) ZUX_HandBackKey(k);
    }
    list.Update();
    const bool done = toolbar.Update() == 0;
    ZUX_WaitFrame();
    ZUX_EndFrame();
    return done;
}

void TextViewer::Close() {
    list.Clear();
    toolbar.Clear();
}

void ZUX_ViewText(const char* source, bool isFile, const char* titleFormat, ...) {
    char title[512] = "";
    if (titleFormat) {
        va_list args;
        va_start(args, titleFormat);
        vsnprintf(title, sizeof title, titleFormat, args);
        va_end(args);
    }

    TextViewer viewer;
    if (!viewer.Open(source, isFile, title)) return;
    while (!viewer.Frame() && !ZUX_QuitRequested()) {
    }
    viewer.Close();
}
