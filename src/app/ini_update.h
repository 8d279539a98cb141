// Rewrites the values of chosen keys in a configuration text, keeping every
// other line (unknown sections and keys, comments) exactly as it stood.
#pragma once
#include <string>
#include <vector>

struct IniValue {
    std::string section;
    std::string key;
    std::string value;
};

// The text with each value set: the first "key = ..." line of its section is
// replaced, a missing key is added at the end of its section, a missing
// section at the end of the text. A UTF-8 byte order mark at the start is
// dropped.
std::string UpdateIniText(const std::string& text, const std::vector<IniValue>& values);
