// A titled window of the toolkit (ZUX_DrawWindow: a blue title bar over a
// grey body) found in the frame's back buffer by its pixels: whether it lies
// whole on the screen, its four edges drawn there.
#pragma once
#include "gui/frame_pixels.h"
#include <allegro.h>
#include <algorithm>
#include <string>

struct PanelPixels {
    bool found = false;  // a title bar with all four edges of its window
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string why;  // what was missing
};

// The window whose title bar is the frame's topmost ColourTitleBar area, in
// screen pixels; the read buffer must hold a frame drawn at interface scale 1.
inline PanelPixels FindPanelPixels() {
    PanelPixels panel;
    const RgbaImage frame = ReadFramePixels(0, 0, SCREEN_W, SCREEN_H);
    const auto is = [&](int x, int y, int r, int g, int b) {
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return false;
        const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + x) * 4];
        return p[0] == r && p[1] == g && p[2] == b;
    };
    // The title bar is the topmost blue (a window's contents may use its
    // colour too): its first row's run of blue, down its first column.
    int minX = -1, minY = -1;
    for (int y = 0; y < frame.height && minY < 0; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (is(x, y, 3, 3, 255)) {
                minX = x;
                minY = y;
                break;
            }
    if (minY < 0) {
        panel.why = "no title bar";
        return panel;
    }
    int maxX = minX, maxY = minY;
    while (is(maxX + 1, minY, 3, 3, 255)) ++maxX;
    while (is(minX, maxY + 1, 3, 3, 255)) ++maxY;
    // The title bar's light edge at its top left, its dark one right and below.
    panel.left = minX - 1;
    panel.top = minY - 1;
    panel.right = maxX + 1;
    if (!is(panel.left, panel.top, 179, 179, 179) || !is(panel.right, minY, 79, 79, 79) ||
        !is(minX, maxY + 1, 79, 79, 79)) {
        panel.why = "the title bar's edges are not on the screen";
        return panel;
    }
    // The body's dark bottom edge, down its left side, and its dark right edge.
    for (int y = maxY + 2; y < frame.height; ++y)
        if (is(panel.left + 1, y, 107, 107, 107) && is(panel.right, y, 107, 107, 107)) {
            panel.bottom = y;
            panel.found = true;
            return panel;
        }
    panel.why = "the body's bottom edge is not on the screen";
    return panel;
}
