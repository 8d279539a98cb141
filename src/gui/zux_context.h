// The toolkit's one process-wide state: everything the ZUX_ functions share
// between calls lives here, so there is a single owner and tests can inspect it.
#pragma once
#include "gui/zux_frame_timer.h"
#include "gui/zux_glyphs.h"
#include "gui/zux_icons.h"
#include "gui/zux_input.h"
#include "gui/zux_log.h"
#include "gui/zux_quads.h"
#include "gui/zux_screenshot.h"
#include <string>
#include <vector>

struct TooltipRecord {
    std::string text;
    int x = 0, y = 0;
};

struct ZuxContext {
    bool initialised = false;
    bool errorLogged = false;
    bool in2D = false;
    bool clipActive = false;
    bool windowed = false;  // the screen ZUX_Init opened is a window
    // Screen pixels per interface pixel, each way (gui/zux_scale.h); kept
    // through a ZUX_Init of another screen.
    int interfaceScale = 1;
    FONT* standardFont = nullptr;
    FONT* smallFont = nullptr;
    std::vector<GlyphAtlas> glyphAtlases;
    FrameTimer frameTimer;
    WakeLead wakeLead;
    FrameWaitWork waitWork;
    int frameRate = 45;
    std::vector<IconEntry> icons;
    GLuint iconAtlas = 0;  // the icons at their own size, side by side (see ZUX_MakeIconAtlas)
    std::vector<TooltipRecord> tooltips;
    bool focusUsed[256] = {};
    uint8_t focus = 0;
    // Typed keys a widget read this frame and did not use, for the frame's other widgets.
    std::vector<int> handedBackKeys;
    bool keysLookedAt = false;  // some widget looked for typed keys this frame
    ZuxKeyState keys;
    ZuxPressState press;  // mouse button 1 (see gui/zux_input.h)
    MessageLog log;
    ScreenshotState screenshot;
    QuadBatch quads;  // 2D quads not yet drawn (see gui/zux_quads.h)
};

ZuxContext& ZUX_Context();
