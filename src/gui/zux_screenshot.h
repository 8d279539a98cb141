// Screenshots: F12 in every screen saves the frame as it is shown, without
// the mouse pointer, as a PNG in the user's "screenshots" folder. Every
// screen ends its frame with ZUX_EndFrame, which looks at the key (through
// the input seam) before it draws the pointer, and tells of a failed shot
// in an error box after the flip.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct ScreenshotState {
    bool keyWasDown = false;          // F12 at the last frame end: a shot per press
    bool asked = false;               // a button asked for one at this frame's end
    std::function<void()> shiftShot;  // Shift+F12, when a screen sets it
    std::string failure;              // why this frame's shot failed, told once the frame is shown
};

// The screenshot's file name stem for a wall-clock instant: "gimbly3d-20261221-143005".
std::string ZUX_ScreenshotStem(int64_t epochMs);

// The frame being drawn is saved when it ends (a button cannot take it at
// once: the frame is not finished while its widgets run).
void ZUX_RequestScreenshot();
// What Shift+F12 does instead of a screenshot while a screen wants it to
// (the editor's picture of the figure alone); an empty function undoes it.
void ZUX_SetShiftScreenshot(std::function<void()> action);
// ZUX_EndFrame's check, before the pointer is drawn: takes the shot asked
// for or pressed for, with the frame's tooltips on it.
void ZUX_ScreenshotFrameEnd();
// Saves the frame in the back buffer now and logs the file's name. False
// when nothing was saved; why is then told as ZUX_ShotFailed tells it.
bool ZUX_SaveScreenshot(std::string* savedPath = nullptr);
// Logs why a shot was not saved and shows it in an error box once the frame
// it was taken from is on the screen (a box in the middle of a frame's end
// would draw its own frames over it).
void ZUX_ShotFailed(const std::string& why);
// ZUX_EndFrame's last step: the error box of a shot that failed in the frame.
void ZUX_ShowShotFailure();
