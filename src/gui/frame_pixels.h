// The frame read back from GL: what screenshots and figure pictures save.
#pragma once
#include "platform/png_file.h"

// The rectangle of the current GL read buffer, in screen pixels (not the
// interface's: the whole screen is SCREEN_W x SCREEN_H) with y down from the top, as RGBA with the top row first. The toolkit's
// pending quads are drawn first, so the picture holds all of the frame.
RgbaImage ReadFramePixels(int x, int y, int width, int height);
