// ListBoxClass, a word-wrapping list of rows with scroll bars, the mouse wheel
// and scrolling keys, and the text viewer.
#pragma once
#include "gui/zux_draw.h"
#include "gui/zux_slider.h"
#include <memory>
#include <string>
#include <vector>

class ListBoxClass {
public:
    std::vector<std::string> items;
    int x = 0, y = 0;
    int width = 0;
    int rows = 0;
    int hOffset = 0;
    int top = 0;
    std::unique_ptr<SliderClass> vScroll, hScroll;
    bool hScrollAllowed = true;
    // text_length of the widest row so far: rows are measured once, when added.
    int widestRow = 0;
    int lastMouseZ = 0;  // the wheel's position at the previous update
    int pressedRow = -1;  // the row button 1 went down on, until let go

    void Setup(int x, int y, int width, int rows);
    void AddItem(const char* text);
    void AddText(const char* text);
    bool LoadFromTextFile(const char* fileName);
    void Clear();
    // Draws the list and scrolls it by the wheel and its bars; returns the row
    // clicked (let go over the row it went down on), or -1.
    int Update();
    void LayoutScrollBars();
    // Index of the visible row under the pointer, or -1 (stops at the scroll bar).
    int HitRow() const;
    // Moves the first visible row by count (negative: up), kept inside the list.
    void ScrollBy(int count);
    // Up and Down a row, PgUp and PgDn a page, Home and End to either end;
    // false for any other key.
    bool ScrollByKey(int scancode);
};

void ZUX_ViewText(const char* source, bool isFile, const char* titleFormat, ...) ZUX_PRINTF(3, 4);
