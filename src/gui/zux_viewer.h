// TextViewer: the screen of ZUX_ViewText, a text in a list box under a "Done"
// toolbar, run one frame at a time.
#pragma once
#include "gui/zux_listbox.h"
#include "gui/zux_toolbar.h"

class TextViewer {
public:
    ListBoxClass list;
    ToolbarClass toolbar;

    // Fills the list with the text or the file; false (reported in a message
    // box) when the file cannot be read.
    bool Open(const char* source, bool isFile, const char* title);
    // One frame: the scrolling keys, the list and the toolbar. True once "Done"
    // is clicked or Enter or Esc is pressed and let go.
    bool Frame();
    void Close();
};
