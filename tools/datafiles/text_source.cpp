// Line reader shared by the font and icon sources.
#include "text_source.h"

#include <fstream>

// Appends each meaningful line to lines with trailing blanks and carriage returns removed, so
// parsers see no empty text, and formats the position of an error.
bool ReadSourceLines(const std::string& path, std::vector<SourceLine>& lines, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    // Counted before the skip below, so numbers match the file as an editor shows it.
    ++number;
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
      text.pop_back();
    if (text.empty() || text[0] == ';') continue;
    lines.push_back({number, text});
  }
  return true;
}

std::string SourceError(const std::string& path, int line, const std::string& message) {
  return path + ":" + std::to_string(line) + ": " + message;
}
