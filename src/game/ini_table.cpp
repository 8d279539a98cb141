// The catalogue files' table: parsed line by line once, looked up by hash.
#include "game/ini_table.h"
#include "game/ini_text.h"
#include "platform/file_path.h"
#include <cctype>
#include <cstdlib>

namespace {

// Turns a catalogue's text into hash maps and answers lookups from them. Load hands the file's
// text to Parse, which fills root until the first section line and that section's keys afterwards;
// Text, Int and Float go through Find and use their fallback when it gives null. Names pass
// through Lower both when stored and when looked up, which makes case irrelevant. A pointer from
// Find lasts only until the next Parse.
bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string Lower(const char* text) {
    std::string out(text ? text : "");
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

FileReadResult IniTable::Load(const std::string& path, std::string& error) {
    std::string text;
    const FileReadResult result = ReadWholeFileAtMost(path, kMaxCatalogueBytes, text, error);
    // Runs whatever the result was, so a failed load does not keep the previous file's entries.
    Parse(text);
    return result;
}

void IniTable::Parse(const std::string& text) {
    sections.clear();
    root.clear();
    Keys* current = &root;
    size_t at = SkipByteOrderMark(text);
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        size_t b = at;
        size_t e = end;
        // Moved on before any `continue` below, so a skipped line cannot stall the loop.
        at = end + 1;
        while (b < e && Space(text[b])) ++b;
        while (e > b && Space(text[e - 1])) --e;
        if (b == e || text[b] == '#') continue;  // a '#' further on is part of the value
        // A line's first word is its name; "[word]" starts a section.
        size_t nameEnd = b;
        while (nameEnd < e && !Space(text[nameEnd]) && text[nameEnd] != '=') ++nameEnd;
        if (nameEnd - b >= 2 && text[b] == '[' && text[nameEnd - 1] == ']') {
            // "[Eyes]" is stored as "eyes". A section that appears twice continues the same keys,
            // and `current` stays valid as sections are added because unordered_map does not move
            // its elements.
            current = &sections[Lower(text.substr(b + 1, nameEnd - b - 2).c_str())];
            continue;
        }
        if (nameEnd == b) continue;  // "= value" names nothing
        // Skips blanks and equals signs alike, so "size = 2", "size=2" and "size 2" all give "2".
        size_t v = nameEnd;
        while (v < e && (Space(text[v]) || text[v] == '=')) ++v;
        // The first line of a key counts, as it always has.
        current->emplace(Lower(text.substr(b, nameEnd - b).c_str()), text.substr(v, e - v));
    }
}

const std::string* IniTable::Find(const char* section, const char* key) const {
    const Keys* keys = &root;
    if (section && *section) {
        // "[name]" and "name" are the same section.
        std::string name = Lower(section);
        if (name.front() == '[') name.erase(0, 1);
        // Tested again for emptiness because a section given as "[" has nothing left by now.
        if (!name.empty() && name.back() == ']') name.pop_back();
        const auto found = sections.find(name);
        if (found == sections.end()) return nullptr;
        keys = &found->second;
    }
    const auto value = keys->find(Lower(key));
    return value == keys->end() || value->second.empty() ? nullptr : &value->second;
}

std::string IniTable::Text(const char* section, const char* key, const char* fallback) const {
    const std::string* value = Find(section, key);
    return value ? *value : std::string(fallback ? fallback : "");
}

int IniTable::Int(const char* section, const char* key, int fallback) const {
    const std::string* value = Find(section, key);
    return value ? static_cast<int>(std::strtol(value->c_str(), nullptr, 0)) : fallback;
}

float IniTable::Float(const char* section, const char* key, float fallback) const {
    const std::string* value = Find(section, key);
    return value ? static_cast<float>(std::strtod(value->c_str(), nullptr)) : fallback;
}
