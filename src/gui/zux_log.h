// The modal message box and the on-screen message log.
#pragma once
#include "gui/zux_draw.h"
#include <functional>
#include <string>
#include <vector>

struct LogLine {
    std::string text;
    int colour = 0;
    int age = 0;
    int lastSecond = 0;
    int lifetime = 0;  // seconds shown; 0: the log's own
};

// Where the lines the log shows go besides the screen (the program keeps
// them in a file): each line as it is added, and a flush once a frame, when
// the log is drawn. The toolkit knows nothing of where they end up.
struct LogSink {
    std::function<void(const std::string& text)> line;
    std::function<void()> flush;
};

struct MessageLog {
    std::vector<LogLine> lines;
    int maxLines = 10;
    int left = 3;
    int top = 0;
    int colour = 0;
    int lifetime = 12;
    LogSink sink;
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
// Gives the newest log line its own time on the screen (no effect on an empty log).
void ZUX_SetLogLifetime(int seconds);
// The sink every later line goes to (an empty one: none).
void ZUX_SetLogSink(LogSink sink);
void ZUX_DrawLog();
// Re-places the log for a replaced standard font (top edge in pixels).
void ZUX_SetLogTop(int top);

class ToolbarClass;
// Sets up the message box's toolbar around an already formatted text (used
// literally), wrapped to stay on the screen; an error box has the warning icon.
void ZUX_BuildMessageBox(ToolbarClass& box, const char* text, bool isError = false);
