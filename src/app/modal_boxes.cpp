// The error box and the yes/no box, drawn over a backdrop.
#include "app/modal_boxes.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "gui/zux_toolbar.h"

namespace {

// Runs the box until one of its buttons is clicked: that button's index, or
// -1 when the backdrop ended first.
int RunBox(ToolbarClass& box, const Backdrop& backdrop) {
    int clicked = -1;
    while (clicked < 0) {
        if (!BeginModalFrame(backdrop)) break;
        clicked = box.Update();
        EndModalFrame();
    }
    box.Clear();
    return clicked;
}

}  // namespace

bool BeginModalFrame(const Backdrop& backdrop) {
    if (!backdrop) {
        ZUX_BeginFrame();
    } else if (!backdrop()) {
        return false;
    }
    // Under the box, so that no line covers what it asks.
    ZUX_DrawLog();
    return true;
}

void EndModalFrame() {
    ZUX_WaitFrame();
    ZUX_EndFrame();
}

void ShowErrorOver(const Backdrop& backdrop, const std::string& text, bool alreadyLogged) {
    if (!alreadyLogged) ZUX_Log("%s", text.c_str());
    ToolbarClass box;
    ZUX_BuildMessageBox(box, text.c_str(), true);
    RunBox(box, backdrop);
}

bool AskYesNo(const Backdrop& backdrop, const std::string& question) {
    ToolbarClass box;
    box.Init(0, 0, false);
    box.SetTitle("? Question");
    box.SetMessage("%s", question.c_str());
    box.AddButton("Yes", "yes", KEY_ENTER);
    box.AddButton("No", "cancel", KEY_ESC);
    box.Centre();
    return RunBox(box, backdrop) == 0;
}
