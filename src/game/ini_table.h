// A catalogue file read once into a table, so that every key of every entry
// is found at once however long the catalogue is (looking each one up in the
// text again made a catalogue of thousands of entries load in quadratic time).
// Reads the settings-file format the catalogues have always been read in:
// `[section]` lines, `name = value` lines, lines that start with `#` left
// out, names of sections and keys in any case; a section or key name is one
// word, and of a key given twice in a section the first counts. Unlike
// Allegro's reader it steps over a UTF-8 byte order mark at the start, which
// would otherwise make the first section line a key of no section.
#pragma once
#include "platform/file_path.h"
#include <string>
#include <unordered_map>

// The longest catalogue file read: far beyond any picker's worth of entries
// (an entry takes well under a kilobyte), far below what would strain memory.
constexpr size_t kMaxCatalogueBytes = 16 * 1024 * 1024;

class IniTable {
public:
    // The file's table; for any result but Read an empty table, with the
    // reason in `error`.
    FileReadResult Load(const std::string& path, std::string& error);
    void Parse(const std::string& text);

    // The value of the key, or null when the key is missing or empty.
    const std::string* Find(const char* section, const char* key) const;
    std::string Text(const char* section, const char* key, const char* fallback) const;
    // Numbers as C reads them: decimal, 0x hex or 0 octal integers; a value
    // that is not a number reads as 0, a missing or empty one as fallback.
    int Int(const char* section, const char* key, int fallback) const;
    float Float(const char* section, const char* key, float fallback) const;

private:
    using Keys = std::unordered_map<std::string, std::string>;  // lower-case key -> value
    std::unordered_map<std::string, Keys> sections;              // lower-case name -> keys
    Keys root;                                                   // above the first section (section "" or null)
};
