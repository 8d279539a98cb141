// The modal message box and the on-screen message log.
#pragma once
#include "gui/zux_draw.h"
#include <string>
#include <vector>

struct LogLine {
    std::string text;
    int colour = 0;
    int age = 0;
    int lastSecond = 0;
};

struct MessageLog {
    std::vector<LogLine> lines;
    int maxLines = 10;
    int left = 3;
    int top = 0;
    int colour = 0;
    int lifetime = 12;
};

MessageLog& ZUX_GetLog();
void ZUX_MessageBox(const char* format, ...) ZUX_PRINTF(1, 2);
// The message box for something that went wrong: its OK button shows the warning sign.
void ZUX_ErrorBox(const char* format, ...) ZUX_PRINTF(1, 2);
// "Error reading NAME", in an error box.
void ZUX_ReadError(const char* name);
void ZUX_Log(const char* format, ...) ZUX_PRINTF(1, 2);
// Each line of the text (lines end at '\n') as a line of the log, literally;
// empty lines add nothing.
void ZUX_LogLines(const std::string& text);
void ZUX_SetLogColour(int colour);
void ZUX_DrawLog();
// Re-places the log for a replaced standard font (top edge in pixels).
void ZUX_SetLogTop(int top);

class ToolbarClass;
// Sets up the message box's toolbar around an already formatted text (used
// literally), wrapped to stay on the screen; an error box has the warning icon.
void ZUX_BuildMessageBox(ToolbarClass& box, const char* text, bool isError = false);
