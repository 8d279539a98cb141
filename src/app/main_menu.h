// The main menu and the multiplayer menu, which start games, show the
// Options screen and the readme.
#pragma once
#include <string>

struct GameData;
struct VideoMode;

// What a game start calls outside the menus. The program runs the real
// editor, dialogs and network; tests put their own in.
struct FrontEndHooks {
    void (*runEditor)(GameData& game);
    bool (*hostDialog)();
    bool (*joinDialog)();
    bool (*startServer)();
    bool (*connectToServer)();
    void (*shutdownNetwork)();
    // Opens the screen anew in another mode for the Options screen (see
    // OptionsHooks::reopenScreen); none: such changes wait for the next start.
    bool (*reopenScreen)(const VideoMode& mode, std::string& why) = nullptr;
};
const FrontEndHooks& DefaultFrontEndHooks();

void RunMainMenu();
void RunMainMenu(const FrontEndHooks& hooks);

// The menu actions, one game start each.
void StartSinglePlayerGame(const FrontEndHooks& hooks);
void HostGame(const FrontEndHooks& hooks);
void JoinGame(const FrontEndHooks& hooks);
void ShowReadme();
// The Options screen on the settings, reopening the screen with the hooks' function.
void ShowOptions(const FrontEndHooks& hooks);

// The texts both menus carry.
extern const char* const kMenuFooterText;
extern const char* const kMenuCornerText;
