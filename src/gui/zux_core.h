// Toolkit core: display start-up, fixed GL state, fonts, colours, icon
// registry, frame pacing, 2D/3D switching, pointer, clipping, error log.
#pragma once
#include "gui/zux_draw.h"
#include <cstdint>
#include <string>
#include <vector>

// Colour roles, filled by ZUX_Init with makecol.
extern int ColourMask, ColourBlack, ColourWhite, ColourYellow, ColourRed,
    ColourButtonHover, ColourFace, ColourLight, ColourDark, ColourTitleBar,
    ColourTitleLight, ColourTitleDark, ColourMessageText, ColourFieldFill,
    ColourFieldLight, ColourFieldDark, ColourViewerBack, ColourMenuBar,
    ColourListBack, ColourListEdge, ColourTrackEdge, ColourScrollKnob,
    ColourScrollKnobDark;

struct FrameTimer {
    int64_t lastClock = 0;   // ZUX_NowMs() at the previous tick test
    // In double: in float, a millisecond's ticks round away after six and a
    // half hours at 45 per second (2^20 ticks) and the frames stop.
    double time = 0.0;       // accumulated ticks
    double ticks = 0.0;      // ticks already granted
    void Reset();
    bool Tick(int frameRate);  // the tick test
    // The earliest clock reading at which the next tick test grants a frame
    // (lastClock when one is due already); what the frame wait sleeps towards.
    int64_t NextTickMs(int frameRate) const;
};

// How long before a tick the frame wait wakes and polls through the rest. At
// the tick itself while wake-ups come on time (they come well within a
// millisecond on a calm machine); when a second one in a hundred comes too late
// for its frame, as much earlier as that one was late, so that a busy machine
// costs some polling rather than late frames; a hundred wake-ups on time take a
// millisecond off again.
struct WakeLead {
    static constexpr int64_t kMinMs = 0;
    static constexpr int64_t kMaxMs = 5;
    static constexpr int kWindow = 100;  // wake-ups
    int64_t ms = kMinMs;
    int wakes = 0;   // in the current window
    int misses = 0;  // wake-ups in the window that came after their tick
    void Woke(int64_t lateMs);  // a wake-up came lateMs after the time asked for
};

struct DateTime {
    uint8_t day = 0, month = 0;
    int16_t year = 0;
    uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

struct IconEntry {
    TextureClass texture;
    std::string name;
};

// quiet: a screen mode that does not open is not reported (the caller tries another).
bool ZUX_Init(int width, int height, int colourDepth, bool windowed, int framesPerSecond, bool quiet = false);
void ZUX_Shutdown();
bool ZUX_IsInitialised();
void ZUX_LogError(const char* format, ...) ZUX_PRINTF(1, 2);
void ZUX_SetFrameRate(int framesPerSecond);
int ZUX_FrameRate();
void ZUX_WaitFrame();
void ZUX_BeginFrame();
void ZUX_ClearScreen(int colour);
void ZUX_Enter2D();
void ZUX_Leave2D();
void ZUX_EndFrame();
void ZUX_SetClip(int x, int y, int w, int h);
void ZUX_ClearClip();
void ZUX_DrawPointer();
void ZUX_GetDateTime(DateTime& out);
bool ZUX_TimeElapsed(DateTime& stamp, int interval);

// The standard font (scale -1.0) and the small font (scale -0.8).
FONT* ZUX_StandardFont();
FONT* ZUX_SmallFont();
// Replaces (and destroys) the standard font; ZUX_Shutdown destroys whatever
// font is installed. With the bitmap font it was converted from, text in it is
// drawn from a glyph atlas (null: drawn by AllegroGL).
void ZUX_SetStandardFont(FONT* font, FONT* source = nullptr);

void ZUX_AddIcon(BITMAP* bmp, const char* name);
int ZUX_FindIcon(const char* name);
TextureClass ZUX_GetIcon(const char* name);
TextureClass ZUX_GetIconByIndex(int index);
TextureClass ZUX_GetDefaultIcon();
int ZUX_IconCount();
void ZUX_ClearIcons();
// Packs icons first, first + 1, ... (pictures[k] is icon first + k's bitmap,
// null for none) side by side into one texture, which the icons then draw
// from at their own size: a toolbar's icons go in one batch.
void ZUX_MakeIconAtlas(size_t first, const std::vector<BITMAP*>& pictures);

// The error log file name, "ZUX Error Log.txt".
extern const char* const ZUX_ERROR_LOG;
