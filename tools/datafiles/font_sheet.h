// Font sources: one block per printable ASCII character, drawn with '#' (ink)
// and '.' (paper), turned into the grid sheet Allegro's font grabber reads.
#pragma once
#include <allegro.h>

#include <string>
#include <vector>

constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 126;

struct Glyph {
  int width = 0;
  std::vector<std::string> rows;  // height rows of width chars
};

struct FontSource {
  int height = 0;
  std::vector<Glyph> glyphs;  // index 0 is character 32
};

// Parses "height N" followed by "@c" blocks ("@space" for the blank); every
// character 32..126 must appear once with exactly N rows of equal width.
bool ParseFontSource(const std::string& path, FontSource& font, std::string& error);

// The bold cut of a font: every ink pixel also inks its right neighbour, and
// each glyph grows one column so the gap to the next character stays.
void Embolden(FontSource& font);

// An 8-bit sheet: colour 255 between the cells, 0 for paper, 1 for ink, so the
// grabber makes a monochrome font. The caller destroys the bitmap.
BITMAP* BuildFontSheet(const FontSource& font, RGB* palette);
