// TextViewer: the screen of ZUX_ViewText, a text in a list box under a title
// bar with a "Done" button, run one frame at a time.
#pragma once
#include "gui/zux_button.h"
#include "gui/zux_listbox.h"
#include <string>

class TextViewer {
public:
    ListBoxClass list;
    ButtonClass done;  // its caption and tick; Enter and Esc press it too
    std::string title;

    // Fills the list with the text or the file; false (reported in a message
    // box) when the file cannot be read.
    bool Open(const char* source, bool isFile, const char* title);
    // One frame: the scrolling keys, the list, the title bar and its button.
    // True once "Done" is clicked or Enter or Esc is pressed and let go.
    bool Frame();
    // The frame up to its wait and end: what Frame shows.
    bool Draw();
    void Close();
};
