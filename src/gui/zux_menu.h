// MenuClass: the full-screen front-end menu with its pulsing footer.
#pragma once
#include "gui/zux_core.h"
#include <string>
#include <vector>

struct MenuItem {
    std::string caption;
    TextureClass icon;
    std::string description;
};

class MenuClass {
public:
    std::string title, footerText, cornerText;
    int lastMouseX = 0, lastMouseY = 0;
    int slideX = 0;
    int selected = 0;
    int width = 320;
    int textX = 0;
    FrameTimer animationTimer;
    std::vector<MenuItem> items;
    int pressedItem = -1;  // the item button 1 went down on, until let go

    void Init(const char* title, const char* footerText, const char* cornerText);
    void AddItem(const char* caption, const char* iconName, const char* description);
    int Update();  // chosen index, -2 for Escape, -1 otherwise

private:
    int ItemTop(int index) const;
    bool PointerOn(int index) const;
    void HoverItems();
    int ReadClick();
    void DrawTitleBar() const;
    void DrawItems() const;
    void DrawFooter();
    int ReadKeys();
    void WrapSelection();
};

// The footer pulse shared by all menus.
struct MenuPulse {
    int brightness = 128;
    bool brightnessRising = true;
    int size = 8;
    bool sizeRising = true;
    void Step();
};
MenuPulse& ZUX_MenuPulse();
