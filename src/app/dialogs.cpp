// The host and join dialogs: a panel of labelled text boxes started from the
// settings, written back to them (as typed) only when the user confirms and
// every port field names a port.
#include "app/dialogs.h"
#include "app/settings.h"
#include "gui/zux_button.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "gui/zux_textbox.h"
#include "net/session.h"
#include <allegro.h>
#include <string>
#include <vector>

namespace {

constexpr int kPanelW = 600;
constexpr int kPanelH = 400;
constexpr int kInset = 10;

struct FieldRow {
    const char* label;
    std::string* setting;
    int maxChars;
    bool port = false;  // must name a port before the dialog may close
};

struct DialogRow {
    const char* title;
    const char* confirmCaption;
    const char* confirmIcon;
    std::vector<FieldRow> fields;
};

// False (after telling the user) while a port field names no port.
bool FieldsAcceptable(const DialogRow& dialog, const std::vector<TextBoxClass>& boxes) {
    for (size_t k = 0; k < boxes.size(); ++k) {
        unsigned short port = 0;
        if (!dialog.fields[k].port || NET_ParsePort(boxes[k].GetText(), port)) continue;
        ZUX_MessageBox("%s must be a whole number from 1 to 65535", dialog.fields[k].label);
        return false;
    }
    return true;
}

bool RunDialog(const DialogRow& dialog) {
    const int x0 = (SCREEN_W - kPanelW) / 2;
    const int y0 = (SCREEN_H - kPanelH) / 2;
    const int th = ZUX_TextHeight();

    ButtonClass cancel, confirm;
    cancel.Create("Cancel", "cancel", 0, 0, KEY_ESC);
    cancel.MakeTextButton(-1, -1);
    cancel.x = x0 + kPanelW - kInset - cancel.width;
    cancel.y = y0 + kPanelH - kInset - cancel.height;
    confirm.Create(dialog.confirmCaption, dialog.confirmIcon, 0, 0, KEY_ENTER);
    confirm.MakeTextButton(-1, -1);
    confirm.x = cancel.x - confirm.width - kInset;
    confirm.y = cancel.y;

    std::vector<TextBoxClass> boxes(dialog.fields.size());
    for (size_t k = 0; k < boxes.size(); ++k) {
        const FieldRow& field = dialog.fields[k];
        boxes[k].Setup(field.setting->c_str(), field.label, x0 + kInset,
                       y0 + 3 * th * static_cast<int>(k + 1), -1, field.maxChars);
    }

    bool confirmed = false;
    for (;;) {
        ZUX_BeginFrame();
        DrawMenuBackground(true);
        ZUX_DrawWindow(x0, y0, x0 + kPanelW, y0 + kPanelH, 255, "%s", dialog.title);
        const bool confirmClicked = confirm.Update();
        const bool cancelClicked = cancel.Update();
        for (TextBoxClass& box : boxes) box.Update();
        ZUX_DrawLog();
        ZUX_WaitFrame();
        ZUX_EndFrame();
        if (confirmClicked && !FieldsAcceptable(dialog, boxes)) continue;
        if (confirmClicked) {
            for (size_t k = 0; k < boxes.size(); ++k) *dialog.fields[k].setting = boxes[k].GetText();
            confirmed = true;
            break;
        }
        if (cancelClicked) break;
    }
    for (TextBoxClass& box : boxes) box.ReleaseFocus();
    return confirmed;
}

}  // namespace

bool ShowHostDialog() {
    return RunDialog({"Host New Game Server", "Start Game", "server",
                      {{"Local Player Name", &gSettings.playerName, 16},
                       {"Local Server Port", &gSettings.localServerPort, 10, true}}});
}

bool ShowJoinDialog() {
    return RunDialog({"Connect to Existing Server", "Connect", "connect",
                      {{"Player Name", &gSettings.playerName, 16},
                       {"Server IP or Name", &gSettings.remoteServerAddress, 24},
                       {"Server Port", &gSettings.remoteServerPort, 10, true}}});
}
