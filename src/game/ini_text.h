// What every reader of the program's ini-style texts (catalogues, saved
// figures, the settings) does alike: trimming a line and stepping over the
// byte order mark some editors put at the start of a UTF-8 file.
#pragma once
#include <cstddef>
#include <string>

// The text without spaces, tabs and carriage returns at either end.
std::string Trim(const std::string& text);

// Where the text proper begins: 3 past a UTF-8 byte order mark (EF BB BF), else 0.
size_t SkipByteOrderMark(const std::string& text);
