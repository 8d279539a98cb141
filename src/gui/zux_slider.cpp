// SliderClass: the scroll bars' track and knob; the knob's centre follows the pointer.
#include "gui/zux_slider.h"
#include "platform/input_seam.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"
#include <algorithm>

namespace {
constexpr int kMinKnob = 20;
}

void SliderClass::Setup(const char* name_, int x_, int y_, int w_, int h_, int min_, int max_,
                        bool vertical_, int knobSize_, int* value_, int pageSize_) {
    name = name_ ? name_ : "";
    x = x_;
    y = y_;
    w = w_;
    h = h_;
    min = min_;
    max = max_;
    vertical = vertical_;
    value = value_;
    pageSize = pageSize_;
    knobSize = knobSize_;
    if (knobSize >= (vertical ? h : w)) knobSize = 32;
}

void SliderClass::Update() {
    ZUX_DrawBevelBox(x, y, x + w, y + h, ColourTrackEdge, ColourTitleLight, ColourTitleDark, 255);
    if (max < 1 || !value) return;

    const int k = std::max(knobSize, kMinKnob);
    const int length = vertical ? h : w;
    const int p = ((length - k) * *value) / max;
    if (vertical)
        ZUX_DrawBevelBox(x, y + p, x + w, y + p + k, ColourTitleBar, ColourScrollKnob,
                         ColourScrollKnobDark, 255);
    else
        ZUX_DrawBevelBox(x + p, y, x + p + k, y + h, ColourTitleBar, ColourScrollKnob,
                         ColourScrollKnobDark, 255);

    // The knob follows a press of its own (never one another widget holds)
    // while the pointer is on the track.
    const bool over = ZUX_MouseIn(x, y, x + w, y + h);
    const ZuxPress press = ZUX_TrackPress({this, 0}, over);
    if (!over || (press != ZuxPress::Began && press != ZuxPress::Held)) return;
    const int pointer = vertical ? ZUX_MouseY() : ZUX_MouseX();
    const int start = vertical ? y : x;
    // A knob as long as the track leaves no travel: count it as one pixel
    // instead of dividing by zero.
    const int travel = std::max(1, length - k);
    const int percent = ((pointer - start - k / 2) * 100) / travel;
    const int v = static_cast<int>(max * percent / 100.0);
    *value = std::min(std::max(v, min), max);
}
