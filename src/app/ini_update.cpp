// Line-preserving update of configuration text.
#include "app/ini_update.h"
#include "game/ini_text.h"

namespace {

struct Line {
    std::string text;
    std::string section;  // the section the line is in ("" before the first)
};

std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    std::string section;
    // A byte order mark would hide the first section line, and the write
    // would add the section again; it is not written back.
    size_t start = SkipByteOrderMark(text);
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        Line line{text.substr(start, end - start), std::string()};
        const std::string trimmed = Trim(line.text);
        if (!trimmed.empty() && trimmed[0] == '[') {
            const size_t close = trimmed.find(']');
            section = close == std::string::npos ? trimmed.substr(1) : trimmed.substr(1, close - 1);
        }
        line.section = section;
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsKeyLine(const Line& line, const IniValue& value) {
    if (line.section != value.section) return false;
    const std::string trimmed = Trim(line.text);
    if (trimmed.empty() || trimmed[0] == '[' || trimmed[0] == '#') return false;
    const size_t equals = trimmed.find('=');
    return equals != std::string::npos && Trim(trimmed.substr(0, equals)) == value.key;
}

// One line each: a line break in a value would start another key.
std::string KeyLine(const IniValue& value) {
    std::string line = value.key + " = ";
    for (char c : value.value) line += (c == '\n' || c == '\r') ? ' ' : c;
    return line;
}

}  // namespace

std::string UpdateIniText(const std::string& text, const std::vector<IniValue>& values) {
    std::vector<Line> lines = SplitLines(text);
    for (const IniValue& value : values) {
        bool done = false;
        int lastOfSection = -1;
        for (size_t i = 0; i < lines.size() && !done; ++i) {
            if (IsKeyLine(lines[i], value)) {
                lines[i].text = KeyLine(value);
                done = true;
            }
            if (lines[i].section == value.section && !Trim(lines[i].text).empty())
                lastOfSection = static_cast<int>(i);
        }
        if (done) continue;
        if (lastOfSection >= 0) {
            lines.insert(lines.begin() + lastOfSection + 1, Line{KeyLine(value), value.section});
            continue;
        }
        if (!lines.empty() && !Trim(lines.back().text).empty()) lines.push_back(Line{"", ""});
        lines.push_back(Line{"[" + value.section + "]", value.section});
        lines.push_back(Line{KeyLine(value), value.section});
    }
    std::string out;
    for (const Line& line : lines) out += line.text + "\n";
    return out;
}
