// The host and join dialogs: a panel of labelled text boxes started from the
// settings, written back to them (as typed) only when the user confirms and
// every port field names a port. The join dialog also lists, in a list that
// scrolls, every game that answers a search of the local network; choosing
// one fills in its address.
#include "app/dialogs.h"
#include "platform/quit_request.h"
#include "app/settings.h"
#include "platform/input_seam.h"
#include "gui/zux_button.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"
#include "gui/zux_listbox.h"
#include "gui/zux_log.h"
#include "gui/zux_textbox.h"
#include "net/discovery.h"
#include "net/names.h"
#include "net/session.h"
#include <allegro.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPanelW = 600;
constexpr int kPanelH = 400;
constexpr int kInset = 10;
// The name box's limit counts a closing character, as every text box's does.
constexpr int kNameBoxLimit = kMaxPlayerNameChars + 1;

enum class Field { Text, Address, Port };  // a port must name one before the dialog may close

struct FieldRow {
    const char* label;
    std::string* setting;
    int maxChars;
    Field kind = Field::Text;
};

struct DialogRow {
    const char* title;
    const char* confirmCaption;
    const char* confirmIcon;
    std::vector<FieldRow> fields;
    bool findGames = false;
};

// False (after telling the user) while a port field names no port.
bool FieldsAcceptable(const DialogRow& dialog, const std::vector<TextBoxClass>& boxes) {
    for (size_t k = 0; k < boxes.size(); ++k) {
        unsigned short port = 0;
        if (dialog.fields[k].kind != Field::Port || NET_ParsePort(boxes[k].GetText(), port)) continue;
        ZUX_MessageBox("%s must be a whole number from 1 to 65535", dialog.fields[k].label);
        return false;
    }
    return true;
}

std::string GameCaption(const FoundGame& g) {
    char text[160];
    snprintf(text, sizeof text, "%s - %d/%d - %s - %s:%u", g.hostName.c_str(), g.players, g.maxPlayers,
             g.version.c_str(), g.address.c_str(), static_cast<unsigned>(g.port));
    return text;
}

// The "Find Games" button, the search it starts, and the list of every game
// found, which the mouse wheel and the scrolling keys move through.
class GameList {
public:
    // The status line at top, the list below it down to just above the buttons at buttonsY.
    GameList(int x, int top, int width, int buttonsY) : x_(x), top_(top) {
        find_.Create("Find Games", "multiplayer", x, buttonsY, KEY_F3);
        find_.MakeTextButton(-1, -1);
        find_.y = buttonsY;
        const int th = ZUX_TextHeight();
        const int listY = top + th + kInset;
        // Room for the horizontal scroll bar a long row brings, and a gap above the buttons.
        const int rows = (buttonsY - kInset - th - 1 - listY) / (th + 1);
        list_.Setup(x, listY, width, rows > 1 ? rows : 1);
    }
    // Scrolls by the scrolling keys typed, up to the first other key, which is
    // handed back for the text boxes. Runs before them (they have no use for
    // scrolling keys and take one key a frame), so that nothing typed is lost.
    void TakeKeys() {
        while (!list_.items.empty() && ZUX_KeyWaiting()) {
            const int k = ZUX_ReadKey();
            if (!list_.ScrollByKey(k >> 8)) {
                ZUX_HandBackKey(k);
                return;
            }
        }
    }
    // One frame: draws the status line and the list and returns the game chosen, or nullptr.
    const FoundGame* Update() {
        const int64_t now = ZUX_Input().monotonicMs();
        if (find_.Update()) Search(now);
        finder_.Poll(now);
        const std::vector<FoundGame>& games = finder_.Games();
        if (games.size() > list_.items.size()) AddRows(games);
        ZUX_Print(x_, top_, ColourWhite, "%s", StatusText(games.size()).c_str());
        if (!searched_) return nullptr;
        const int chosen = list_.Update();
        return chosen >= 0 && static_cast<size_t>(chosen) < games.size() ? &games[static_cast<size_t>(chosen)] : nullptr;
    }

private:
    void Search(int64_t now) {
        unsigned short port = kDefaultDiscoveryPort;
        if (!NET_ParsePort(gSettings.discoveryPort, port)) port = kDefaultDiscoveryPort;
        searched_ = true;
        failed_ = !finder_.Start(port, now, gSettings.discoveryAddress.c_str());
        list_.Clear();
    }
    // Games that answer late join the end of the list; the rows in view stay where they are.
    void AddRows(const std::vector<FoundGame>& games) {
        const int top = list_.top, hOffset = list_.hOffset;
        for (size_t k = list_.items.size(); k < games.size(); ++k) list_.AddItem(GameCaption(games[k]).c_str());
        list_.ScrollBy(top);
        list_.hOffset = hOffset;
    }
    std::string StatusText(size_t found) const {
        if (!searched_) return "Press Find Games to look for games on the local network";
        if (failed_) return "Unable to search the local network";
        const std::string count = "Games found: " + std::to_string(found);
        if (finder_.Searching()) return "Looking for games on the local network... " + count;
        return found == 0 ? "No games found" : count + " - choose one to fill in its address";
    }

    int x_, top_;
    ButtonClass find_;
    GameFinder finder_;
    ListBoxClass list_;
    bool searched_ = false;
    bool failed_ = false;
};

void FillIn(const DialogRow& dialog, std::vector<TextBoxClass>& boxes, const FoundGame& game) {
    for (size_t k = 0; k < boxes.size(); ++k) {
        if (dialog.fields[k].kind == Field::Address) boxes[k].text = game.address;
        if (dialog.fields[k].kind == Field::Port) boxes[k].text = std::to_string(game.port);
    }
}

bool RunDialog(const DialogRow& dialog) {
    const int x0 = (ZUX_ScreenWidth() - kPanelW) / 2;
    const int y0 = (ZUX_ScreenHeight() - kPanelH) / 2;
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
    std::unique_ptr<GameList> games;
    if (dialog.findGames)
        games.reset(new GameList(x0 + kInset, y0 + 3 * th * static_cast<int>(boxes.size() + 1),
                                 kPanelW - 2 * kInset, cancel.y));

    bool confirmed = false;
    for (;;) {
        ZUX_BeginFrame();
        DrawMenuBackground(true);
        ZUX_DrawWindow(x0, y0, x0 + kPanelW, y0 + kPanelH, 255, "%s", dialog.title);
        const bool confirmClicked = confirm.Update();
        const bool cancelClicked = cancel.Update();
        if (games) games->TakeKeys();
        for (TextBoxClass& box : boxes) box.Update();
        if (games)
            if (const FoundGame* chosen = games->Update()) FillIn(dialog, boxes, *chosen);
        ZUX_DrawLog();
        ZUX_WaitFrame();
        ZUX_EndFrame();
        if (confirmClicked && !FieldsAcceptable(dialog, boxes)) continue;
        if (confirmClicked) {
            for (size_t k = 0; k < boxes.size(); ++k) *dialog.fields[k].setting = boxes[k].GetText();
            confirmed = true;
            break;
        }
        if (cancelClicked || ZUX_QuitRequested()) break;
    }
    for (TextBoxClass& box : boxes) box.ReleaseFocus();
    return confirmed;
}

}  // namespace

bool ShowHostDialog() {
    return RunDialog({"Host New Game Server", "Start Game", "server",
                      {{"Local Player Name", &gSettings.playerName, kNameBoxLimit},
                       {"Local Server Port", &gSettings.localServerPort, 10, Field::Port}}});
}

bool ShowJoinDialog() {
    return RunDialog({"Connect to Existing Server", "Connect", "connect",
                      {{"Player Name", &gSettings.playerName, kNameBoxLimit},
                       {"Server IP or Name", &gSettings.remoteServerAddress, 24, Field::Address},
                       {"Server Port", &gSettings.remoteServerPort, 10, Field::Port}},
                      true});
}
