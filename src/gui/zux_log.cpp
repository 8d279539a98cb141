// The on-screen message log: lines that age by the wall-clock second and fade out.
#include "gui/zux_log.h"
#include "gui/zux_context.h"
#include "gui/zux_date_time.h"
#include "gui/zux_fonts.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

// Keeps messages in the context's MessageLog and paints them as a column until they expire.
// ZUX_Log appends a line and hands it to the sink; ZUX_DrawLog flushes the sink, then draws and
// ages each line and removes the expired ones. The colour and lifetime setters change the newest
// line, so they are called after the ZUX_Log they belong to.
MessageLog& ZUX_GetLog() { return ZUX_Context().log; }

void ZUX_SetLogTop(int top) { ZUX_GetLog().top = top; }

// Text beyond 1023 characters is cut off, and until the context is initialised the call adds
// nothing and sends nothing to the sink.
void ZUX_Log(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (!ZUX_Context().initialised || !format || !*format) return;

    MessageLog& log = ZUX_GetLog();
    DateTime now;
    ZUX_GetDateTime(now);
    log.lines.push_back(LogLine{text, log.colour, 0, now.second, 0});
    if (static_cast<int>(log.lines.size()) >= log.maxLines) log.lines.erase(log.lines.begin());
    if (log.sink.line) log.sink.line(text);
}

void ZUX_LogLines(const std::string& text) {
    for (size_t start = 0; start < text.size();) {
        // With no further '\n', find gives npos and min turns it into the text's size, so the last
        // piece is still logged and the loop ends.
        const size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) ZUX_Log("%s", text.substr(start, end - start).c_str());
        start = end + 1;
    }
}

void ZUX_SetLogColour(int colour) {
    MessageLog& log = ZUX_GetLog();
    if (!log.lines.empty()) log.lines.back().colour = colour;
}

void ZUX_SetLogLifetime(int seconds) {
    MessageLog& log = ZUX_GetLog();
    if (!log.lines.empty()) log.lines.back().lifetime = seconds;
}

void ZUX_SetLogSink(LogSink sink) { ZUX_GetLog().sink = std::move(sink); }

void ZUX_DrawLog() {
    MessageLog& log = ZUX_GetLog();
    // Once a frame: what the sink holds goes out now, not line by line.
    if (log.sink.flush) log.sink.flush();
    const int th = ZUX_TextHeight();
    for (size_t i = 0; i < log.lines.size();) {
        LogLine& line = log.lines[i];
        DateTime now;
        ZUX_GetDateTime(now);
        // Age counts the changes of second seen here, at most one a draw. With a lifetime of 12 a
        // line is removed at the 13th change, after being drawn one last time.
        if (now.second != line.lastSecond) {
            ++line.age;
            line.lastSecond = now.second;
        }
        ZUX_DrawText(ZUX_StandardFont(), log.left, log.top + th * static_cast<int>(i),
                     line.colour, line.text.c_str());
        if (line.age > (line.lifetime > 0 ? line.lifetime : log.lifetime))
            log.lines.erase(log.lines.begin() + static_cast<long>(i));
        else
            ++i;
    }
    if (log.lines.empty()) return;
    // The bracket at the lines' left, wherever the log stands.
    const int bottom = log.top + static_cast<int>(log.lines.size()) * th;
    const int bracket = log.left - 2;
    ZUX_DrawLine(bracket, log.top, bracket, bottom, log.colour, 255);
    ZUX_DrawLine(bracket, log.top, log.left, log.top, log.colour, 255);
    ZUX_DrawLine(bracket, bottom, log.left, bottom, log.colour, 255);
}
