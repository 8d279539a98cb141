// MenuClass: the front end's full-screen menu: title bar, item bars, and a
// footer repeating the selected item with a pulsing icon and a sliding description.
#include "gui/zux_menu.h"
#include "platform/input_seam.h"
#include "gui/zux_input.h"
#include <allegro.h>
#include <algorithm>

namespace {

constexpr int kBarLeft = 15;
constexpr int kItemGap = 8;
constexpr int kDescriptionStop = 64;
constexpr int kDescriptionStep = 60;

// Rises by step to at least high, then falls by step to at most low, and again.
void Pulse(int& value, bool& rising, int step, int low, int high) {
    if (rising) {
        value += step;
        if (value >= high) rising = false;
    } else {
        value -= step;
        if (value <= low) rising = true;
    }
}

}  // namespace

void MenuPulse::Step() {
    Pulse(brightness, brightnessRising, 6, 140, 250);
    Pulse(size, sizeRising, 3, 8, 64);
}

MenuPulse& ZUX_MenuPulse() {
    static MenuPulse pulse;
    return pulse;
}

void MenuClass::Init(const char* title_, const char* footerText_, const char* cornerText_) {
    title = title_ ? title_ : "";
    footerText = footerText_ ? footerText_ : "";
    cornerText = cornerText_ ? cornerText_ : "";
    lastMouseX = lastMouseY = 0;
    selected = 0;
    pressedItem = -1;
    width = 320;
    slideX = ZUX_ScreenWidth();
    textX = std::max(32, ZUX_TextHeight()) + 25;
    animationTimer.Reset();
    items.clear();
}

void MenuClass::AddItem(const char* caption, const char* iconName, const char* description) {
    MenuItem item;
    item.caption = caption ? caption : "";
    item.icon = ZUX_GetIcon(iconName ? iconName : "");
    item.description = description ? description : "";
    width = std::max(width, ZUX_TextWidth(ZUX_StandardFont(), item.caption.c_str()) + 96);
    items.push_back(std::move(item));
}

int MenuClass::ItemTop(int index) const {
    const int rowH = std::max(32, ZUX_TextHeight());
    return text_height(ZUX_SmallFont()) + 10 + index * (rowH + kItemGap);
}

bool MenuClass::PointerOn(int index) const {
    const int y = ItemTop(index);
    return ZUX_MouseIn(kBarLeft, y, width + textX, y + std::max(32, ZUX_TextHeight()) + kItemGap);
}

// A pointer that moved selects the first other item it is on, in list order,
// so a fast sweep takes one item a frame; a resting one leaves the keys' choice.
void MenuClass::HoverItems() {
    const int mx = ZUX_MouseX(), my = ZUX_MouseY();
    const bool moved = mx != lastMouseX || my != lastMouseY;
    lastMouseX = mx;
    lastMouseY = my;
    if (!moved) return;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (i != selected && PointerOn(i)) {
            selected = i;
            slideX = ZUX_ScreenWidth();
            return;
        }
    }
}

// The selected item takes a press on it and is chosen when it is let go on
// the same item.
int MenuClass::ReadClick() {
    const bool onSelected = selected >= 0 && selected < static_cast<int>(items.size()) && PointerOn(selected);
    return ZUX_TrackRowPress({this, 0}, onSelected ? selected : -1, pressedItem);
}

void MenuClass::DrawTitleBar() const {
    FONT* small = ZUX_SmallFont();
    const int w = ZUX_ScreenWidth();
    ZUX_DrawRectWH(0, 8, w, text_height(small), ColourMenuBar, true, 128);
    ZUX_DrawText(small, 15, 8, ColourWhite, title.c_str());
    ZUX_DrawText(small, w - ZUX_TextWidth(small, cornerText.c_str()) - 32, 8, ColourWhite, cornerText.c_str());
}

void MenuClass::DrawItems() const {
    FONT* font = ZUX_StandardFont();
    const int th = ZUX_TextHeight();
    const int rowH = std::max(32, th);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const int y = ItemTop(i);
        const bool isSelected = i == selected;
        const MenuItem& item = items[static_cast<size_t>(i)];
        ZUX_DrawRectWH(kBarLeft, y + 1, width, rowH + 7, isSelected ? ColourMenuBar : ColourWhite, true, 96);
        ZUX_DrawText(font, textX, y + (rowH + kItemGap - th) / 2, isSelected ? ColourWhite : ColourBlack,
                     item.caption.c_str());
        ZUX_DrawIcon(item.icon, 20, y + (rowH - 24) / 2, 0, true, 255);
    }
}

// The selected item once more: pulsing caption and icon, the description
// sliding in from the right, and the footer text.
void MenuClass::DrawFooter() {
    FONT* font = ZUX_StandardFont();
    const int th = ZUX_TextHeight();
    const int w = ZUX_ScreenWidth(), h = ZUX_ScreenHeight();
    ZUX_DrawRectWH(0, h - 51, w, 50, makecol(192, 192, 192), true, 112);

    MenuPulse& pulse = ZUX_MenuPulse();
    if (animationTimer.Tick(ZUX_FrameRate())) pulse.Step();

    if (selected >= 0 && selected < static_cast<int>(items.size())) {
        const MenuItem& item = items[static_cast<size_t>(selected)];
        ZUX_DrawText(font, 64, h - 50, makecol(pulse.brightness, pulse.brightness, pulse.brightness),
                     item.caption.c_str());
        ZUX_DrawTexture(item.icon, 32 - pulse.size / 2, h - 51 - pulse.size / 2, pulse.size, pulse.size, 0, true,
                        255);
        if (!item.description.empty()) {
            ZUX_DrawText(font, slideX, h - th - 4, ColourWhite, item.description.c_str());
            if (slideX > kDescriptionStop) slideX = std::max(kDescriptionStop, slideX - kDescriptionStep);
        }
    }
    ZUX_DrawText(font, w - ZUX_TextWidth(font, footerText.c_str()) - 16, h - 50, ColourBlack, footerText.c_str());
}

// One typed key a frame. Enter and Escape answer as they go down, once a
// press: while held, their repeats are dropped.
int MenuClass::ReadKeys() {
    if (!ZUX_KeyWaiting()) return -1;
    const int k = ZUX_ReadKey();
    switch (k >> 8) {
        case KEY_ESC: ZUX_KeyActedOnce(KEY_ESC); return -2;
        case KEY_ENTER: ZUX_KeyActedOnce(KEY_ENTER); return selected;
        case KEY_UP:
            --selected;
            slideX = ZUX_ScreenWidth();
            return -1;
        case KEY_DOWN:
            ++selected;
            slideX = ZUX_ScreenWidth();
            return -1;
        default:
            ZUX_HandBackKey(k);  // dropped at the frame's end if nothing else takes it
            return -1;
    }
}

void MenuClass::WrapSelection() {
    const int count = static_cast<int>(items.size());
    if (selected < 0) selected = count - 1;
    if (selected >= count || selected < 0) selected = 0;
}

int MenuClass::Update() {
    HoverItems();
    int result = ReadClick();
    DrawTitleBar();
    DrawItems();
    DrawFooter();
    const int key = ReadKeys();
    if (key != -1) result = key;
    WrapSelection();
    return result;
}
