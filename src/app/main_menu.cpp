// The front end: the main menu and the multiplayer menu over the menu
// background; each game start prepares the roster and the mode, then runs the editor.
#include "app/main_menu.h"
#include "platform/quit_request.h"
#include "app/dialogs.h"
#include "app/editor.h"
#include "app/settings.h"
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "gui/zux_listbox.h"
#include "gui/zux_log.h"
#include "gui/zux_menu.h"
#include "net/roster.h"
#include "net/session.h"

// Runs two menus in one frame loop and turns a chosen entry into a game start. Each start reduces
// the roster to one local player under the game's mode, then calls the editor from inside the
// loop, so the menu resumes when the editor returns. Dialogs, network and editor are reached
// through the hooks, so a caller can replace them. A network start that is cancelled or fails
// drops back to the menu without running the editor.
const char* const kMenuFooterText = "Gimbly 3D v1.1";
const char* const kMenuCornerText = "www.gimbly3d.example";

namespace {

const char* const kReadmeFile = "Gimbly3D.txt";

// The values are positions in the entry tables below, so both must keep the same order: "Help" is
// third in its table and ItemHelp is 2.
enum MainItem { ItemNewGame, ItemMultiplayer, ItemHelp, ItemExit };
enum MultiplayerItem { ItemHost, ItemJoin, ItemBack };

struct MenuEntry {
    const char* caption;
    const char* icon;
    const char* description;
};

const MenuEntry kMainEntries[] = {
    {"New Game", "ngame", "Play single player"},
    {"Multiplayer", "multiplayer", "Host or join a multiplayer game"},
    {"Help", "question", "Help"},
    {"Exit", "exit", "Exit"},
};

const MenuEntry kMultiplayerEntries[] = {
    {"Host a New Game Server", "server", "Start a new game server"},
    {"Join Existing Game", "connect", "Connect to an existing game server"},
    {"Back", "back", "Go back to main menu"},
};

template <size_t N>
void BuildMenu(MenuClass& menu, const char* title, const MenuEntry (&entries)[N]) {
    menu.Init(title, kMenuFooterText, kMenuCornerText);
    for (const MenuEntry& e : entries) menu.AddItem(e.caption, e.icon, e.description);
}

// One entry in the roster, the local player, the given name.
PlayerInfo& PrepareLocalPlayer(GameMode mode, const char* name) {
    gGame.mode = mode;
    // The single entry has to exist before index 0 is made local and named.
    SetPlayerCount(1, false);
    SetLocalPlayer(0);
    SetFirstPlayerName(name);
    return gGame.roster[0];
}

// Takes the counter's value and then advances it: with 5 waiting, the player gets 5 and the next
// one 6.
void GiveNextId(PlayerInfo& player) { player.id = gGame.nextPlayerId++; }

}  // namespace

const FrontEndHooks& DefaultFrontEndHooks() {
    // Six values for seven members: reopenScreen keeps its null default.
    static const FrontEndHooks hooks{RunEditor,       ShowHostDialog,      ShowJoinDialog,
                                     StartServer,     ConnectToServer,     NET_ShutdownNetwork};
    return hooks;
}

void StartSinglePlayerGame(const FrontEndHooks& hooks) {
    GiveNextId(PrepareLocalPlayer(ModeSingle, "Player"));
    hooks.runEditor(gGame);
}

void HostGame(const FrontEndHooks& hooks) {
    if (!hooks.hostDialog()) return;
    // The roster and mode stay untouched until the server has started.
    if (!hooks.startServer()) return;
    GiveNextId(PrepareLocalPlayer(ModeServer, gSettings.playerName.c_str()));
    hooks.runEditor(gGame);
    hooks.shutdownNetwork();
}

void JoinGame(const FrontEndHooks& hooks) {
    if (!hooks.joinDialog()) return;
    // The server hands out the ID.
    PrepareLocalPlayer(ModeClient, gSettings.playerName.c_str());
    // The roster is already prepared here, so a failed connection leaves the client mode set.
    if (!hooks.connectToServer()) return;
    hooks.runEditor(gGame);
    hooks.shutdownNetwork();
}

void ShowReadme() { ZUX_ViewText(kReadmeFile, true, "Readme File"); }

void RunMainMenu() { RunMainMenu(DefaultFrontEndHooks()); }

void RunMainMenu(const FrontEndHooks& hooks) {
    MenuClass mainMenu, multiplayerMenu;
    BuildMenu(mainMenu, "Main Menu", kMainEntries);
    BuildMenu(multiplayerMenu, "Multiplayer", kMultiplayerEntries);

    bool showingMain = true;
    bool quit = false;
    // Tested once a frame, so a quit requested during a game still lets the current frame finish.
    while (!quit && !ZUX_QuitRequested()) {
        ZUX_BeginFrame();
        DrawMenuBackground(false);
        const int choice = showingMain ? mainMenu.Update() : multiplayerMenu.Update();
        // The same number means different things in each menu (0 is New Game or Host), so the
        // choice is read against the menu that gave it.
        if (showingMain) {
            switch (choice) {
            case ItemNewGame: StartSinglePlayerGame(hooks); break;
            case ItemMultiplayer: showingMain = false; break;
            case ItemHelp: ShowReadme(); break;
            case ItemExit: quit = true; break;
            default: break;
            }
        } else {
            switch (choice) {
            case ItemHost: HostGame(hooks); break;
            case ItemJoin: JoinGame(hooks); break;
            case ItemBack: showingMain = true; break;
            default: break;
            }
        }
        ZUX_DrawLog();
        ZUX_WaitFrame();
        ZUX_EndFrame();
    }
}
