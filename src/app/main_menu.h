// The main menu and the multiplayer menu, which start games and show the readme.
#pragma once

struct GameData;

// What a game start calls outside the menus. The program runs the real
// editor, dialogs and network; tests put their own in.
struct FrontEndHooks {
    void (*runEditor)(GameData& game);
    bool (*hostDialog)();
    bool (*joinDialog)();
    bool (*startServer)();
    bool (*connectToServer)();
    void (*shutdownNetwork)();
};
const FrontEndHooks& DefaultFrontEndHooks();

void RunMainMenu();
void RunMainMenu(const FrontEndHooks& hooks);

// The menu actions, one game start each.
void StartSinglePlayerGame(const FrontEndHooks& hooks);
void HostGame(const FrontEndHooks& hooks);
void JoinGame(const FrontEndHooks& hooks);
void ShowReadme();

// The texts both menus carry.
extern const char* const kMenuFooterText;
extern const char* const kMenuCornerText;
