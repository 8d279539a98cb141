// Line reader shared by the font and icon sources: skips ';' comments and
// blank lines, remembers line numbers for error messages.
#pragma once
#include <string>
#include <vector>

struct SourceLine {
  int number;
  std::string text;
};

// Reads the meaningful lines of a source file; false and an error text when
// the file cannot be read.
bool ReadSourceLines(const std::string& path, std::vector<SourceLine>& lines, std::string& error);

// "file:line: message", the form compilers use, so editors can jump to it.
std::string SourceError(const std::string& path, int line, const std::string& message);
