// The interface scale: how many screen pixels, each way, one pixel of the
// toolkit's 2D interface covers. Everything the toolkit draws and every hit
// test is in interface pixels; the screen itself (the 3D view, the frame
// read-back, the input seam's mouse) stays in screen pixels.
#pragma once

// The interface's size in interface pixels: the screen's divided by the
// scale (rounded down). 2D layout uses these in place of SCREEN_W / SCREEN_H.
int ZUX_ScreenWidth();
int ZUX_ScreenHeight();
// Screen pixels per interface pixel (1 until set).
int ZUX_InterfaceScale();
// Uses the factor (1 or more) from the next 2D frame on and places the
// message log for it. It stays through a ZUX_Init of another screen.
void ZUX_SetInterfaceScale(int factor);

// The largest whole factor f for which the screen is at least 1280 f x 720 f
// (at least 1): 1 at 1920 x 1080, 2 at 2560 x 1440, 3 at 3840 x 2160.
int ZUX_AutoInterfaceScale(int screenW, int screenH);
// The factor for the setting (0 or less: automatic) on a screen of that size.
// A chosen factor is kept only while the interface stays at least 640 x 480
// (where every screen of the program fits); beyond that the largest that does.
int ZUX_InterfaceScaleFor(int setting, int screenW, int screenH);

// The toolkit's pointer position in interface pixels (the seam's divided by the scale).
int ZUX_MouseX();
int ZUX_MouseY();
