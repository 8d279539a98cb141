// The chat box of a network game: one line of the toolkit's text box at the
// bottom of the screen. Enter sends the line and Esc drops it; both close the
// box. While it is open the keyboard is the box's alone.
#pragma once
#include "gui/zux_textbox.h"
#include <string>

class ChatBox {
public:
    bool IsOpen() const { return open_; }
    // Opens an empty box with the keyboard's focus; what was typed before is dropped.
    void Open();
    void Close();
    // One frame of the open box at (x, y), width pixels wide: draws it and
    // takes the frame's key. True when Enter sent the line, which is then in
    // `line` (the box has closed); Esc closes it with nothing to send.
    bool Update(int x, int y, int width, std::string& line);
    const std::string& Text() const { return box_.GetText(); }

private:
    TextBoxClass box_;
    bool open_ = false;
};
