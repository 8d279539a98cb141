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

void WaitKeyUp(int code) {
    InputSeam& in = ZUX_Input();
    while (in.keyDown(code)) in.poll();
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
    width = 320;
    slideX = SCREEN_W;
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

int MenuClass::Update() {
    InputSeam& in = ZUX_Input();
    FONT* font = ZUX_StandardFont();
    FONT* small = ZUX_SmallFont();
    const int th = ZUX_TextHeight();
    const int ths = text_height(small);
    const int rowH = std::max(32, th);

    const int mx = in.mouseX(), my = in.mouseY();
    bool moved = mx != lastMouseX || my != lastMouseY;
    lastMouseX = mx;
    lastMouseY = my;
    bool clickedNow = false;

    ZUX_DrawRectWH(0, 8, SCREEN_W, ths, ColourMenuBar, true, 128);
    ZUX_DrawText(small, 15, 8, ColourWhite, title.c_str());
    ZUX_DrawText(small, SCREEN_W - ZUX_TextWidth(small, cornerText.c_str()) - 32, 8, ColourWhite,
                 cornerText.c_str());

    int y = ths + 10;
    for (int i = 0; i < static_cast<int>(items.size()); ++i, y += rowH + kItemGap) {
        const bool inside = ZUX_MouseIn(kBarLeft, y, width + textX, y + rowH + kItemGap);
        if (i != selected && moved && inside) {
            selected = i;
            slideX = SCREEN_W;
            moved = false;  // one hover per frame: a fast sweep takes the first item hit
        }
        if (i == selected && !clickedNow && (in.mouseB() & 1) && inside) clickedNow = true;

        const bool isSelected = i == selected;
        ZUX_DrawRectWH(kBarLeft, y + 1, width, rowH + 7, isSelected ? ColourMenuBar : ColourWhite,
                       true, 96);
        ZUX_DrawText(font, textX, y + (rowH + kItemGap - th) / 2,
                     isSelected ? ColourWhite : ColourBlack, items[static_cast<size_t>(i)].caption.c_str());
        ZUX_DrawIcon(items[static_cast<size_t>(i)].icon, 20, y + (rowH - 24) / 2, 0, true, 255);
    }

    ZUX_DrawRectWH(0, SCREEN_H - 51, SCREEN_W, 50, makecol(192, 192, 192), true, 112);

    MenuPulse& pulse = ZUX_MenuPulse();
    if (animationTimer.Tick(ZUX_FrameRate())) pulse.Step();

    if (selected >= 0 && selected < static_cast<int>(items.size())) {
        const MenuItem& item = items[static_cast<size_t>(selected)];
        ZUX_DrawText(font, 64, SCREEN_H - 50, makecol(pulse.brightness, pulse.brightness, pulse.brightness),
                     item.caption.c_str());
        ZUX_DrawTexture(item.icon, 32 - pulse.size / 2, SCREEN_H - 51 - pulse.size / 2, pulse.size,
                        pulse.size, 0, true, 255);
        if (!item.description.empty()) {
            ZUX_DrawText(font, slideX, SCREEN_H - th - 4, ColourWhite, item.description.c_str());
            if (slideX > kDescriptionStop) slideX = std::max(kDescriptionStop, slideX - kDescriptionStep);
        }
    }
    ZUX_DrawText(font, SCREEN_W - ZUX_TextWidth(font, footerText.c_str()) - 16, SCREEN_H - 50,
                 ColourBlack, footerText.c_str());

    int result = -1;
    if (clickedNow) {
        while (in.mouseB() & 1) in.poll();
        result = selected;
    }
    if (ZUX_KeyWaiting()) {
        const int k = ZUX_ReadKey();
        switch (k >> 8) {
        case KEY_ESC:
            WaitKeyUp(KEY_ESC);
            result = -2;
            break;
        case KEY_ENTER:
            WaitKeyUp(KEY_ENTER);
            result = selected;
            break;
        case KEY_UP:
            --selected;
            slideX = SCREEN_W;
            break;
        case KEY_DOWN:
            ++selected;
            slideX = SCREEN_W;
            break;
        default:
            ZUX_HandBackKey(k);  // dropped at the frame's end if nothing else takes it
            break;
        }
    }
    const int count = static_cast<int>(items.size());
    if (selected < 0) selected = count - 1;
    if (selected >= count || selected < 0) selected = 0;
    return result;
}
