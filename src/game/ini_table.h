// A catalogue file read once into a table, so that every key of every entry
// is found at once however long the catalogue is (looking each one up in the
// text again made a catalogue of thousands of entries load in quadratic time).
// Reads the settings-file format the catalogues have always been read in:
// `[section]` lines, `name = value` lines, lines that start with `#` left
// out, names of sections and keys in any case; a section or key name is one
// word, and of a key given twice in a section the first counts.
#pragma once
#include <string>
#include <unordered_map>

class IniTable {
public:
    // The file's table; false (and an empty table) when it cannot be read.
    bool Load(const std::string& path);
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
