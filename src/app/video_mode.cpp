// Checking the video settings before the screen opens: the driver crashes
// on sizes and depths it cannot make instead of refusing them. The sizes the
// driver lists, for choosing another.
#include "app/video_mode.h"
#include <allegro.h>
#include <alleggl.h>
#include <algorithm>

namespace {

constexpr int kMinSide = 320;
// On a 1920 x 1080 desktop this allows up to 7680 x 4320.
constexpr int kDesktopTimes = 4;
constexpr int kDepths[] = {15, 16, 24, 32};

bool DepthOffered(int bpp) {
    for (int depth : kDepths)
        if (depth == bpp) return true;
    return false;
}

// Builds up one line over several calls, such as "width = 100, bpp = 8".
void Refuse(std::string& refused, const char* key, int value) {
    if (!refused.empty()) refused += ", ";
    refused += std::string(key) + " = " + std::to_string(value);
}

}  // namespace

VideoMode CheckVideoMode(const VideoMode& wanted, int desktopWidth, int desktopHeight, std::string& refused) {
    refused.clear();
    // With an unknown desktop of 0 x 0 the upper limits would be 0 and every size refused; 800 x
    // 600 stands in, so sizes up to 3200 x 2400 pass.
    if (desktopWidth < kMinSide || desktopHeight < kMinSide) {
        desktopWidth = 800;
        desktopHeight = 600;
    }
    VideoMode mode = wanted;
    const bool widthFits = wanted.width >= kMinSide && wanted.width <= desktopWidth * kDesktopTimes;
    const bool heightFits = wanted.height >= kMinSide && wanted.height <= desktopHeight * kDesktopTimes;
    // One bad side makes the pair meaningless: both go back to the desktop's.
    if (!widthFits || !heightFits) {
        // Only the side at fault is named, though both change: 100 x 600 on a 1920 x 1080 desktop
        // reports "width = 100" and yields 1920 x 1080.
        if (!widthFits) Refuse(refused, "width", wanted.width);
        if (!heightFits) Refuse(refused, "height", wanted.height);
        mode.width = desktopWidth;
        mode.height = desktopHeight;
    }
    if (!DepthOffered(wanted.bpp)) {
        Refuse(refused, "bpp", wanted.bpp);
        mode.bpp = 32;
    }
    return mode;
}

// The depth is carried over as given, not checked again here.
VideoMode FallbackVideoMode(const VideoMode& failed) {
    VideoMode mode;
    mode.width = 800;
    mode.height = 600;
    mode.bpp = failed.bpp;
    mode.window = true;
    return mode;
}

std::vector<ScreenSize> MergeScreenSizes(const std::vector<ScreenSize>& listed, ScreenSize desktop,
                                         ScreenSize current) {
    std::vector<ScreenSize> sizes;
    std::string refused;
    for (const ScreenSize& size : listed) {
        // Depth 32 is always offered, so only the size can put text in `refused`, which each call
        // clears first.
        CheckVideoMode({size.width, size.height, 32, false}, desktop.width, desktop.height, refused);
        if (refused.empty()) sizes.push_back(size);
    }
    // These two skip the limits, so the current size stays on the list even when a listed one like
    // it would be dropped; an unknown 0 x 0 is left out.
    for (const ScreenSize& own : {desktop, current})
        if (own.width > 0 && own.height > 0) sizes.push_back(own);
    // std::unique drops only equal neighbours, so the sort must come first.
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

std::vector<ScreenSize> WindowSizes(const std::vector<ScreenSize>& fullScreen, ScreenSize desktop) {
    const ScreenSize common[] = {{640, 480},   {800, 600},  {1024, 768},  {1280, 720},  {1280, 1024},
                                 {1366, 768},  {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
    std::vector<ScreenSize> sizes = fullScreen;
    // Both sides must fit: a 1366 x 768 desktop gains 1280 x 720 but not 1280 x 1024. The full
    // screen sizes are kept unfiltered.
    for (const ScreenSize& size : common)
        if (size.width <= desktop.width && size.height <= desktop.height) sizes.push_back(size);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

std::vector<ScreenSize> OfferedScreenSizes(ScreenSize current) {
    ScreenSize desktop;
    // A failed query counts as 0 x 0, which MergeScreenSizes leaves out.
    if (get_desktop_resolution(&desktop.width, &desktop.height) != 0) desktop = ScreenSize();
    std::vector<ScreenSize> listed;
    // Without a list from the driver, the desktop's and the current size remain. The list is
    // Allegro's allocation, freed once its sizes are copied.
    if (GFX_MODE_LIST* modes = get_gfx_mode_list(GFX_OPENGL_FULLSCREEN)) {
        for (int i = 0; i < modes->num_modes; ++i) listed.push_back({modes->mode[i].width, modes->mode[i].height});
        destroy_gfx_mode_list(modes);
    }
    return MergeScreenSizes(listed, desktop, current);
}
