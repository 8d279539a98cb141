// ZUX_ViewText: a modal screen showing a text or a text file in a list box
// until the user clicks "Done" (a button with its caption beside its tick)
// or presses Enter or Esc. The wheel and the arrow, page, Home and End keys
// scroll it.
#include "gui/zux_viewer.h"
#include "gui/zux_core.h"
#include "platform/quit_request.h"
#include "gui/zux_input.h"
#include "gui/zux_log.h"
#include <allegro.h>
#include <algorithm>
#include <cstdarg>
#include <cstdio>

bool TextViewer::Open(const char* source, bool isFile, const char* title_) {
    const int th = ZUX_TextHeight();
    list.Setup(5, th + 48, ZUX_ScreenWidth() - 10, (ZUX_ScreenHeight() - th - 48) / (th + 1));
    if (isFile) {
        if (!list.LoadFromTextFile(source)) {
            ZUX_ReadError(source ? source : "");
            list.Clear();
            return false;
        }
    } else {
        list.AddText(source);
    }
    title = title_ ? title_ : "";
    // Where a toolbar's first button sits: the title bar above it.
    done = ButtonClass();
    done.Create("Done", "yes", 2, th + 8, KEY_ENTER);
    done.altHotkey = KEY_ESC;
    done.MakeTextButton(-1, -1);
    return true;
}

bool TextViewer::Draw() {
    ZUX_BeginFrame();
    ZUX_ClearScreen(ColourViewerBack);
    if (ZUX_KeyWaiting()) {
        const int k = ZUX_ReadKey();
        if (!list.ScrollByKey(k >> 8)) ZUX_HandBackKey(k);
    }
    list.Update();
    const int th = ZUX_TextHeight();
    const int width = std::max(done.x + done.width + 2, ZUX_TextWidth(ZUX_StandardFont(), title.c_str()) + 6);
    ZUX_DrawWindow(0, 0, width - 1, th + 47, 255, "%s", title.c_str());
    return done.Update();
}

bool TextViewer::Frame() {
    const bool finished = Draw();
    ZUX_WaitFrame();
    ZUX_EndFrame();
    return finished;
}

void TextViewer::Close() { list.Clear(); }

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
