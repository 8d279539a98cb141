// The toolkit's one process-wide state: everything the ZUX_ functions share
// between calls lives here, so there is a single owner and tests can inspect it.
#pragma once
#include "gui/zux_core.h"
#include "gui/zux_glyphs.h"
#include "gui/zux_log.h"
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
    FONT* standardFont = nullptr;
    FONT* smallFont = nullptr;
    std::vector<GlyphAtlas> glyphAtlases;
    FrameTimer frameTimer;
    WakeLead wakeLead;
    int frameRate = 45;
    std::vector<IconEntry> icons;
    std::vector<TooltipRecord> tooltips;
    bool focusUsed[256] = {};
    uint8_t focus = 0;
    MessageLog log;
};

ZuxContext& ZUX_Context();
