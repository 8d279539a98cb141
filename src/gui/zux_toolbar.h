// ToolbarClass: a draggable titled window with a row of buttons, which goes
// on in more rows where the screen is too narrow for it.
#pragma once
#include "gui/zux_button.h"
#include <string>
#include <vector>

class ToolbarClass {
public:
    std::vector<ButtonClass> buttons;
    std::string title = "Toolbar";
    std::string message;  // drawn right of the buttons; a '\n' starts another line
    int x = 0, y = 0;
    int width = 0;
    int height = 0;
    bool notDraggable = false;
    bool hasMessage = false;
    bool dragging = false;
    int dragX = 0, dragY = 0;
    int opacity = 255;
    int rowCount = 1;       // rows of buttons, by the last layout
    int firstRowCount = 0;  // buttons in the first row, by the last layout

    void Init(int x, int y, bool notDraggable);
    void SetTitle(const char* format, ...) ZUX_PRINTF(2, 3);
    void SetMessage(const char* format, ...) ZUX_PRINTF(2, 3);
    void AddButton(const char* caption, const char* iconName, int hotkey);
    void AddSeparator();
    void Layout();
    void Centre();
    void Clear();
    int Update();
};
