// ZUX_ViewText: a modal screen showing a text or a text file in a list box
// until the user clicks "Done" or presses Enter.
#include "gui/zux_core.h"
#include "gui/quit_request.h"
#include "gui/zux_listbox.h"
#include "gui/zux_log.h"
#include "gui/zux_toolbar.h"
#include <allegro.h>
#include <cstdarg>
#include <cstdio>

void ZUX_ViewText(const char* source, bool isFile, const char* titleFormat, ...) {
    char title[512];
    va_list args;
    va_start(args, titleFormat);
    vsnprintf(title, sizeof title, titleFormat ? titleFormat : "", args);
    va_end(args);

    const int th = ZUX_TextHeight();
    ListBoxClass list;
    list.Setup(5, th + 48, SCREEN_W - 10, (SCREEN_H - th - 48) / (th + 1));
    if (isFile) {
        if (!list.LoadFromTextFile(source)) {
            ZUX_ReadError(source ? source : "");
            list.Clear();
            return;
        }
    } else {
        list.AddText(source);
    }

    ToolbarClass toolbar;
    toolbar.Init(0, 0, true);
    toolbar.AddButton("Done", "yes", KEY_ENTER);
    toolbar.SetTitle("%s", title);

    bool done = false;
    while (!done && !ZUX_QuitRequested()) {
        ZUX_BeginFrame();
        ZUX_ClearScreen(ColourViewerBack);
        list.Update();
        done = toolbar.Update() == 0;
        ZUX_WaitFrame();
        ZUX_EndFrame();
    }
    list.Clear();
    toolbar.Clear();
}
