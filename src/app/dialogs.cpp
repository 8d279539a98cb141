// The host and join dialogs: a panel of labelled text boxes started from the
// settings, written back to them (as typed) only when the user confirms and
// every port field names a port. The join dialog also lists the games that
// answer a search of the local network; choosing one fills in its address.
#include "app/dialogs.h"
#include "platform/quit_request.h"
#include "app/settings.h"
#include "platform/input_seam.h"
#include "gui/zux_button.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "gui/zux_textbox.h"
#include "net/discovery.h"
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
constexpr size_t kMaxGameRows = 4;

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

// The "Find Games" button, the search it starts, and one button per game found.
class GameList {
public:
    GameList(int x, int top, int buttonsY) : x_(x), top_(top) {
        find_.Create("Find Games", "multiplayer", x, buttonsY, KEY_F3);
        find_.MakeTextButton(-1, -1);
        find_.y = buttonsY;
    }
    // One frame: draws the list and returns the game chosen, or nullptr.
    const FoundGame* Update() {
        const int64_t now = ZUX_Input().monotonicMs();
        if (find_.Update()) Search(now);
        finder_.Poll(now);
        const std::vector<FoundGame>& games = finder_.Games();
        if (games.size() != rows_.size() && rows_.size() < kMaxGameRows) Rebuild(games);
        ZUX_Print(x_, top_, ColourWhite, "%s", StatusText(games.size()));
        for (size_t k = 0; k < rows_.size(); ++k)
            if (rows_[k].Update()) return &games[k];
        return nullptr;
    }

private:
    void Search(int64_t now) {
        unsigned short port = kDefaultDiscoveryPort;
        if (!NET_ParsePort(gSettings.discoveryPort, port)) port = kDefaultDiscoveryPort;
        searched_ = true;
        failed_ = !finder_.Start(port, now, gSettings.discoveryAddress.c_str());
        rows_.clear();
    }
    void Rebuild(const std::vector<FoundGame>& games) {
        const size_t count = games.size() < kMaxGameRows ? games.size() : kMaxGameRows;
        rows_.resize(count);
        int y = top_ + ZUX_TextHeight() + 4;
        for (size_t k = 0; k < count; ++k) {
            rows_[k].Create(GameCaption(games[k]).c_str(), "connect", x_, y, -1);
            rows_[k].MakeTextButton(kPanelW - 2 * kInset, -1);
            rows_[k].x = x_;
            rows_[k].y = y;
            y += rows_[k].height + 2;
        }
    }
    const char* StatusText(size_t found) const {
        if (!searched_) return "Press Find Games to look for games on the local network";
        if (failed_) return "Unable to search the local network";
        if (finder_.Searching()) return "Looking for games on the local network...";
        return found == 0 ? "No games found" : "Choose a game to fill in its address";
    }

    int x_, top_;
    ButtonClass find_;
    GameFinder finder_;
    std::vector<ButtonClass> rows_;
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
    std::unique_ptr<GameList> games;
    if (dialog.findGames)
        games.reset(new GameList(x0 + kInset, y0 + 3 * th * static_cast<int>(boxes.size() + 1), cancel.y));

    bool confirmed = false;
    for (;;) {
        ZUX_BeginFrame();
        DrawMenuBackground(true);
        ZUX_DrawWindow(x0, y0, x0 + kPanelW, y0 + kPanelH, 255, "%s", dialog.title);
        const bool confirmClicked = confirm.Update();
        const bool cancelClicked = cancel.Update();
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
                      {{"Local Player Name", &gSettings.playerName, 16},
                       {"Local Server Port", &gSettings.localServerPort, 10, Field::Port}}});
}

bool ShowJoinDialog() {
    return RunDialog({"Connect to Existing Server", "Connect", "connect",
                      {{"Player Name", &gSettings.playerName, 16},
                       {"Server IP or Name", &gSettings.remoteServerAddress, 24, Field::Address},
                       {"Server Port", &gSettings.remoteServerPort, 10, Field::Port}},
                      true});
}
