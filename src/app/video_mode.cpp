// Checking the video settings before the screen opens: the driver crashes
// on sizes and depths it cannot make instead of refusing them.
#include "app/video_mode.h"

namespace {

constexpr int kMinSide = 320;
constexpr int kDesktopTimes = 4;
constexpr int kDepths[] = {15, 16, 24, 32};

bool DepthOffered(int bpp) {
    for (int depth : kDepths)
        if (depth == bpp) return true;
    return false;
}

void Refuse(std::string& refused, const char* key, int value) {
    if (!refused.empty()) refused += ", ";
    refused += std::string(key) + " = " + std::to_string(value);
}

}  // namespace

VideoMode CheckVideoMode(const VideoMode& wanted, int desktopWidth, int desktopHeight, std::string& refused) {
    refused.clear();
    if (desktopWidth < kMinSide || desktopHeight < kMinSide) {
        desktopWidth = 800;
        desktopHeight = 600;
    }
    VideoMode mode = wanted;
    const bool widthFits = wanted.width >= kMinSide && wanted.width <= desktopWidth * kDesktopTimes;
    const bool heightFits = wanted.height >= kMinSide && wanted.height <= desktopHeight * kDesktopTimes;
    // One bad side makes the pair meaningless: both go back to the desktop's.
    if (!widthFits || !heightFits) {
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

VideoMode FallbackVideoMode(const VideoMode& failed) {
    VideoMode mode;
    mode.width = 800;
    mode.height = 600;
    mode.bpp = failed.bpp;
    mode.window = true;
    return mode;
}
