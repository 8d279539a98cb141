// Toolkit core: display start-up and shutdown, the fixed GL state, 2D/3D
// switching, clipping and the frame boundaries. Its headers bring the rest
// of the toolkit's foundation along: colours, fonts, text and drawing, icons,
// frame pacing, the date and time, the error log.
#pragma once
#include "gui/zux_colours.h"
#include "gui/zux_date_time.h"
#include "gui/zux_draw.h"
#include "gui/zux_error_log.h"
#include "gui/zux_fonts.h"
#include "gui/zux_frame_timer.h"
#include "gui/zux_icons.h"
#include "gui/zux_pointer.h"
#include "gui/zux_scale.h"

// quiet: a screen mode that does not open is not reported (the caller tries another).
bool ZUX_Init(int width, int height, int colourDepth, bool windowed, int framesPerSecond, bool quiet = false);
void ZUX_Shutdown();
// Opens another screen mode in place of the one open now, as ZUX_Init does
// (fonts, icons and their atlases made anew in the new GL context; the frame
// rate, the interface scale, the message log and the error log's state kept),
// without telling the user about the error log in between. False when the
// mode does not open: nothing is open then, and the caller opens another.
bool ZUX_Reopen(int width, int height, int colourDepth, bool windowed);
bool ZUX_IsInitialised();
// The screen ZUX_Init opened is a window (not full screen).
bool ZUX_Windowed();
void ZUX_BeginFrame();
void ZUX_ClearScreen(int colour);
void ZUX_Enter2D();
void ZUX_Leave2D();
// Ends every frame: the screenshot check, ZUX_Leave2D, the flip. It sits
// above the screenshot (zux_frame_end.cpp), which sits above this core.
void ZUX_EndFrame();
// A rectangle of interface pixels; the scissor box covers its screen pixels.
void ZUX_SetClip(int x, int y, int w, int h);
void ZUX_ClearClip();
