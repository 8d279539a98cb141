// The Options screen, run from the main menu: the player's name, the screen
// (a window or full screen, its size, the interface size) and the sound (on
// or off, its volume), a row each. Up and Down move between the rows, Left
// and Right change the row's value (the name's row takes typing), Enter or OK
// applies everything and writes the settings file, Esc or Cancel changes
// nothing.
#pragma once
#include "app/video_mode.h"
#include <functional>
#include <string>
#include <vector>

struct Settings;

// What the screen does beyond itself; the program's own by default.
struct OptionsHooks {
    // Opens the screen anew in the mode and loads again what the GL context
    // held; false, with the reason in `why`, when the mode cannot open now
    // (the screen before is back then). Empty: screen changes wait for the
    // next start.
    std::function<bool(const VideoMode& mode, std::string& why)> reopenScreen;
    // Sound on (starting the driver) or off; false, with the reason, when it cannot start now.
    std::function<bool(bool on, std::string& why)> switchSound;
    // The choice sound at a volume, as the Volume row moves.
    std::function<void(int volume)> playVolume;
    // The sizes the Resolution row offers for full screen and for a window,
    // and the desktop's among them.
    std::vector<ScreenSize> sizes, windowSizes;
    ScreenSize desktop;
};
OptionsHooks DefaultOptionsHooks();

enum OptionsRow { RowPlayerName, RowScreen, RowResolution, RowSound, RowVolume, RowInterfaceSize, kOptionsRows };

// Where the screen's parts stand, in interface pixels.
struct OptionsLayout {
    int x = 0, y = 0, width = 0, height = 0;  // the panel
    int firstRowY = 0, rowHeight = 0;
    int valueX = 0, valueWidth = 0;  // each row's value
    int RowY(int row) const { return firstRowY + row * rowHeight; }
};
OptionsLayout LayOutOptions();

// Runs the screen until OK or Cancel (or a request to quit); true when OK
// applied the choices. Whatever could not take effect now is told in a
// message box: it takes effect at the next start.
bool RunOptionsScreen(Settings& settings, const OptionsHooks& hooks);
