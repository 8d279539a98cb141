// Icon source parser and bitmap builder.
#include "icon_image.h"

#include "text_source.h"

#include <cstdio>
#include <vector>

namespace {

// Turns a grid of characters into a 24-bit bitmap through a table from character to colour.
// ReadLegend fills that table from a shared file; BuildIcon adds the icon's own colour lines,
// checks the whole grid and only then draws. Both go through ParseColourLine and tell a bad colour
// line by error being non-empty, so callers must pass in an empty error.
constexpr char kMaskChar = '.';

// True when the line is a legend entry; error is set when it is a bad one.
bool ParseColourLine(const std::string& path, const SourceLine& line, IconLegend& legend,
                     std::string& error) {
  // False means only that this is no colour line and leaves error alone; a malformed one returns
  // true with error set.
  if (line.text.compare(0, 7, "colour ") != 0) return false;
  char c = 0;
  int r = -1, g = -1, b = -1;
  char extra = 0;
  // The fifth field catches trailing text: "colour K 0 0 0 9" yields 5 matches and is refused. The
  // mask character cannot be given a colour.
  if (std::sscanf(line.text.c_str(), "colour %c %d %d %d %c", &c, &r, &g, &b, &extra) != 4 ||
      c == kMaskChar || r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) {
    error = SourceError(path, line.number, "expected \"colour C R G B\" with 0..255 values");
    return true;
  }
  // A plain char may be negative, so the cast keeps the index within 0..255.
  unsigned char key = static_cast<unsigned char>(c);
  legend.rgb[key][0] = r;
  legend.rgb[key][1] = g;
  legend.rgb[key][2] = b;
  legend.defined[key] = true;
  return true;
}

}  // namespace

bool ReadLegend(const std::string& path, IconLegend& legend, std::string& error) {
  std::vector<SourceLine> lines;
  if (!ReadSourceLines(path, lines, error)) return false;
  for (const SourceLine& l : lines) {
    if (!ParseColourLine(path, l, legend, error)) {
      error = SourceError(path, l.number, "a legend file holds only colour lines");
      return false;
    }
    if (!error.empty()) return false;
  }
  return true;
}

// The legend is taken by value, so the icon's own colours do not change the caller's table.
BITMAP* BuildIcon(const std::string& path, IconLegend legend, int width, int height,
                  std::string& error) {
  std::vector<SourceLine> lines;
  if (!ReadSourceLines(path, lines, error)) return nullptr;
  std::vector<SourceLine> rows;
  // Rows are collected first and checked later, so colour lines may stand anywhere in the file,
  // even below the rows that use them.
  for (const SourceLine& l : lines) {
    if (ParseColourLine(path, l, legend, error)) {
      if (!error.empty()) return nullptr;
      continue;
    }
    rows.push_back(l);
  }
  if (static_cast<int>(rows.size()) != height) {
    error = path + ": " + std::to_string(rows.size()) + " rows, expected " + std::to_string(height);
    return nullptr;
  }
  // Size and characters are all checked before the bitmap exists, so no error path has to destroy
  // one.
  for (const SourceLine& r : rows) {
    if (static_cast<int>(r.text.size()) != width) {
      error = SourceError(path, r.number, std::to_string(r.text.size()) + " columns, expected " +
                                              std::to_string(width));
      return nullptr;
    }
    for (char c : r.text) {
      if (c != kMaskChar && !legend.defined[static_cast<unsigned char>(c)]) {
        error = SourceError(path, r.number, std::string("colour '") + c + "' has no legend entry");
        return nullptr;
      }
    }
  }
  BITMAP* icon = create_bitmap_ex(24, width, height);
  if (!icon) {
    error = path + ": out of memory";
    return nullptr;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char c = static_cast<unsigned char>(rows[y].text[x]);
      // Full red and blue without green is the colour Allegro treats as transparent in truecolour
      // bitmaps.
      int colour = c == kMaskChar ? makecol_depth(24, 255, 0, 255)
                                  : makecol_depth(24, legend.rgb[c][0], legend.rgb[c][1],
                                                  legend.rgb[c][2]);
      putpixel(icon, x, y, colour);
    }
  }
  return icon;
}
