// The screen mode to open: the settings' values when they can work, the
// defaults where they cannot, and the window to fall back on; the screen
// sizes there are to choose from.
#pragma once
#include <string>
#include <vector>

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

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize& o) const { return width == o.width && height == o.height; }
    bool operator!=(const ScreenSize& o) const { return !(*this == o); }
    bool operator<(const ScreenSize& o) const {
        return width != o.width ? width < o.width : height < o.height;
    }
};

// The sizes to choose from: each listed size CheckVideoMode keeps, the
// desktop's and the current one, smallest first, each once.
std::vector<ScreenSize> MergeScreenSizes(const std::vector<ScreenSize>& listed, ScreenSize desktop,
                                         ScreenSize current);
// The same for the sizes the GL driver lists for full screen.
std::vector<ScreenSize> OfferedScreenSizes(ScreenSize current);
// A window takes those and the common sizes that fit on the desktop (a
// driver may list none but the desktop's).
std::vector<ScreenSize> WindowSizes(const std::vector<ScreenSize>& fullScreen, ScreenSize desktop);
