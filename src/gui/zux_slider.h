// SliderClass: a track with a knob editing an integer owned by the caller.
#pragma once
#include <string>

class SliderClass {
public:
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    int min = 0, max = 0;
    int* value = nullptr;
    bool vertical = false;
    int knobSize = 32;
    int pageSize = 0;

    void Setup(const char* name, int x, int y, int w, int h, int min, int max, bool vertical,
               int knobSize, int* value, int pageSize);
    void Update();
};
