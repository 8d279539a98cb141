// Font source parser and grid-sheet builder.
#include "font_sheet.h"

#include "text_source.h"

#include <cstdio>

namespace {

// Reads hand-drawn glyphs from text and lays them out as a bordered sheet of 16 cells per row.
// ParseFontSource fills a FontSource and proves it complete, Embolden may then widen every glyph,
// and BuildFontSheet paints the result. The last two do no checks of their own: they rely on 95
// glyphs (126 - 32 + 1), each with height rows of exactly width characters.
constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;
constexpr int kCellsPerRow = 16;
constexpr int kBorder = 255;
constexpr int kPaper = 0;
constexpr int kInk = 1;

// "@A" names 'A'; the blank cannot be written after '@' because trailing
// spaces are trimmed, hence "@space".
int GlyphCode(const std::string& header) {
  if (header == "@space") return ' ';
  // These bounds keep every accepted code within 33..126, so subtracting kFirstGlyph always gives
  // a valid glyph index.
  if (header.size() == 2 && header[1] > ' ' && header[1] <= '~') return header[1];
  return -1;
}

// Can only run once a glyph has all its rows, so the parser calls it at the next header and again
// after the last line; line is that of the glyph's own header.
bool CheckGlyph(const std::string& path, int line, const Glyph& glyph, int height,
                std::string& error) {
  if (static_cast<int>(glyph.rows.size()) != height) {
    error = SourceError(path, line, "glyph has " + std::to_string(glyph.rows.size()) +
                                        " rows, the font is " + std::to_string(height) + " high");
    return false;
  }
  if (glyph.width <= 0) {
    error = SourceError(path, line, "glyph has no width");
    return false;
  }
  return true;
}

}  // namespace

bool ParseFontSource(const std::string& path, FontSource& font, std::string& error) {
  std::vector<SourceLine> lines;
  if (!ReadSourceLines(path, lines, error)) return false;
  if (lines.empty()) {
    error = path + ": empty font source";
    return false;
  }
  if (std::sscanf(lines[0].text.c_str(), "height %d", &font.height) != 1 || font.height < 1 ||
      font.height > 64) {
    error = SourceError(path, lines[0].number, "expected \"height N\" (1..64)");
    return false;
  }
  font.glyphs.assign(kGlyphCount, Glyph{});
  // 0 means not yet seen, which works because line numbers start at 1. The same array finds
  // duplicates, finds gaps and places errors.
  std::vector<int> headerLine(kGlyphCount, 0);
  int current = -1;
  for (size_t i = 1; i < lines.size(); ++i) {
    const SourceLine& l = lines[i];
    // The first character exists because ReadSourceLines drops empty lines.
    if (l.text[0] == '@') {
      if (current >= 0 &&
          !CheckGlyph(path, headerLine[current], font.glyphs[current], font.height, error))
        return false;
      int code = GlyphCode(l.text);
      if (code < 0) {
        error = SourceError(path, l.number, "bad glyph header \"" + l.text + "\"");
        return false;
      }
      current = code - kFirstGlyph;
      if (headerLine[current] != 0) {
        error = SourceError(path, l.number, "glyph drawn twice");
        return false;
      }
      headerLine[current] = l.number;
      continue;
    }
    if (current < 0) {
      error = SourceError(path, l.number, "row before the first \"@\" header");
      return false;
    }
    Glyph& g = font.glyphs[current];
    if (l.text.find_first_not_of("#.") != std::string::npos) {
      error = SourceError(path, l.number, "glyph rows use only '#' and '.'");
      return false;
    }
    // The first row sets the glyph's width, and each later row is held to it.
    if (g.rows.empty()) g.width = static_cast<int>(l.text.size());
    if (static_cast<int>(l.text.size()) != g.width) {
      error = SourceError(path, l.number, "row width differs from the glyph's first row");
      return false;
    }
    g.rows.push_back(l.text);
  }
  // No header follows the last glyph, so it is checked here.
  if (current >= 0 &&
      !CheckGlyph(path, headerLine[current], font.glyphs[current], font.height, error))
    return false;
  for (int i = 0; i < kGlyphCount; ++i) {
    if (headerLine[i] == 0) {
      error = path + ": character " + std::to_string(i + kFirstGlyph) + " is not drawn";
      return false;
    }
  }
  return true;
}

void Embolden(FontSource& font) {
  for (Glyph& g : font.glyphs) {
    for (std::string& row : g.rows) {
      // Ink is read from row and written to the copy, so a new pixel does not spread further:
      // "#..#" becomes "##.##".
      std::string bold = row + '.';
      for (size_t x = 0; x < row.size(); ++x)
        if (row[x] == '#') bold[x + 1] = '#';
      row = bold;
    }
    // Keeps width equal to the new row length, which BuildFontSheet uses as its index limit.
    ++g.width;
  }
}

BITMAP* BuildFontSheet(const FontSource& font, RGB* palette) {
  // Rounds up: (95 + 15) / 16 = 6 rows, the last with 15 cells.
  const int rowCount = (kGlyphCount + kCellsPerRow - 1) / kCellsPerRow;
  int sheetWidth = 0;
  for (int r = 0; r < rowCount; ++r) {
    // One column for the left border, then each cell adds its width and the border to its right.
    // Sixteen glyphs 8 wide need 1 + 16 * 9 = 145; shorter rows leave border colour at the end.
    int w = 1;
    for (int c = 0; c < kCellsPerRow && r * kCellsPerRow + c < kGlyphCount; ++c)
      w += font.glyphs[r * kCellsPerRow + c].width + 1;
    if (w > sheetWidth) sheetWidth = w;
  }
  BITMAP* sheet = create_bitmap_ex(8, sheetWidth, rowCount * (font.height + 1) + 1);
  if (!sheet) return nullptr;
  clear_to_color(sheet, kBorder);
  for (int i = 0; i < kGlyphCount; ++i) {
    const Glyph& g = font.glyphs[i];
    int row = i / kCellsPerRow;
    int x0 = 1;
    // Widths differ, so x0 is summed over the earlier cells of the row. At height 12, character 49
    // has index 17 and lands in row 1, second cell, with y0 = 1 + 13 = 14.
    for (int j = row * kCellsPerRow; j < i; ++j) x0 += font.glyphs[j].width + 1;
    int y0 = 1 + row * (font.height + 1);
    for (int y = 0; y < font.height; ++y)
      for (int x = 0; x < g.width; ++x)
        putpixel(sheet, x0 + x, y0 + y, g.rows[y][x] == '#' ? kInk : kPaper);
  }
  // The caller's palette must have PAL_SIZE entries; Allegro's colour components run from 0 to 63,
  // so 63 is full brightness.
  for (int i = 0; i < PAL_SIZE; ++i) palette[i] = RGB{0, 0, 0, 0};
  palette[kInk] = RGB{63, 63, 63, 0};
  palette[kBorder] = RGB{63, 63, 0, 0};
  return sheet;
}
