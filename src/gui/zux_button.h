// ButtonClass: icon buttons, text buttons and separators, clicked by mouse or hotkey.
#pragma once
#include "gui/zux_draw.h"
#include <string>

class ButtonClass {
public:
    int x = 0, y = 0;
    std::string caption;
    TextureClass icon;
    int hotkey = -1;
    int altHotkey = -1;  // a second key that clicks it too (not shown in the tooltip)
    std::string keyName;
    int kind = 0;  // 0 icon button, 1 separator, 2 text button
    bool waitRelease = true;
    bool fired = true;
    bool armed = false;
    int opacity = 255;
    int width = 32, height = 32;
    int iconX = 0, iconY = 0;
    int captionX = 0, captionY = 0;
    bool clicked = false;
    bool held = false;  // button 1 went down on it and is not let go yet

    bool Create(const char* caption, const char* iconName, int x, int y, int hotkey);
    void MakeTextButton(int width, int height);
    // Draws the button and answers whether it was clicked this frame.
    bool Update();
    // Update in three passes, so a row of buttons draws as a few batches:
    // every face, then every icon, then each Finish (caption, edge, tooltip, click).
    void DrawFace() const;
    void DrawIcon() const;
    bool Finish();
    bool Hovered() const;
};

bool ZUX_CreateButtonEx(ButtonClass& button, const char* caption, const TextureClass& icon,
                        int x, int y, int hotkey, bool separator);
