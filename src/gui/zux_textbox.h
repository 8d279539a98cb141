// TextBoxClass: a single-line text field with a label, sharing the keyboard by focus id.
#pragma once
#include <cstdint>
#include <string>

class TextBoxClass {
public:
    int caret = 0;
    int firstVisible = 0;
    std::string previousText;
    std::string text;
    uint16_t maxChars = 0;
    std::string label;
    int x = 0, y = 0;
    int width = 0;
    int height = 0;
    uint8_t focusId = 0;
    // The whole text is selected: the first character typed replaces it,
    // Backspace or Delete empties the box, an arrow, Home, End or a click
    // keeps the text and ends the selection.
    bool selected = false;
    // A character was refused because the box was full (the owner may say so).
    bool refusedAtLimit = false;

    void Setup(const char* initialText, const char* label, int x, int y, int width, int maxChars);
    void Update();
    const std::string& GetText() const { return text; }
    void SelectAll() { selected = !text.empty(); }
    void ReleaseFocus();

private:
    void TakeKey();  // the focused box's one key of the frame
    bool TakeKeyOnSelection(int scan, int character);
};
