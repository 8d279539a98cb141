// Greedy word wrap measured with the font's own widths; it stops measuring
// once the lines it may keep are full, so a huge text costs no more than a box of it.
#include "gui/zux_wrap.h"
#include "gui/zux_text.h"

namespace {

const char* const kEllipsis = "...";

int Width(FONT* font, const std::string& s) { return ZUX_TextWidth(font, s.c_str()); }

// The line with "..." at its end, characters taken off until it fits.
std::string WithEllipsis(FONT* font, std::string line, int width) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    while (!line.empty() && Width(font, line + kEllipsis) > width) {
        line.pop_back();
        while (!line.empty() && line.back() == ' ') line.pop_back();
    }
    return line + kEllipsis;
}

}  // namespace

std::vector<std::string> ZUX_WrapText(FONT* font, const std::string& text, int width,
                                      int maxLines) {
    std::vector<std::string> lines;
    if (maxLines < 1) return lines;
    std::string line;
    bool more = false;  // text was left over when the lines were full
    auto emit = [&](std::string done) {
        while (!done.empty() && done.back() == ' ') done.pop_back();
        if (static_cast<int>(lines.size()) < maxLines) {
            lines.push_back(std::move(done));
        } else {
            more = true;
        }
    };
    for (size_t i = 0; i < text.size() && !more; ++i) {
        const char c = text[i];
        if (c == '\n') {
            emit(line);
            line.clear();
            continue;
        }
        line.push_back(c);
        while (line.size() > 1 && Width(font, line) > width && !more) {
            // After the last space, unless only spaces come before it; else
            // the newest character starts the next line.
            const size_t space = line.find_last_of(' ');
            size_t cut = line.size() - 1;
            if (space != std::string::npos && line.find_first_not_of(' ') < space) cut = space + 1;
            emit(line.substr(0, cut));
            line.erase(0, cut);
        }
    }
    if (!more && (!line.empty() || lines.empty())) emit(line);
    if (more) lines.back() = WithEllipsis(font, lines.back(), width);
    return lines;
}
