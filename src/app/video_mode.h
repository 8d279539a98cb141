// The screen mode to open: the settings' values when they can work, the
// defaults where they cannot, and the window to fall back on.
#pragma once
#include <string>

struct VideoMode {
    int width = 800;
    int height = 600;
    int bpp = 32;
    bool window = false;
};

// Sizes from 320 up to four times the desktop's; the colour depths the GL
// driver offers. `refused` names each refused value ("" when all fit).
VideoMode CheckVideoMode(const VideoMode& wanted, int desktopWidth, int desktopHeight, std::string& refused);
// What to try when the checked mode does not open: a window of 800 x 600.
VideoMode FallbackVideoMode(const VideoMode& failed);
