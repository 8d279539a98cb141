// Icon sources: a grid of colour letters with a legend ("colour K 0 0 0"),
// '.' for transparent pixels; a folder-wide legend may be read first.
#pragma once
#include <allegro.h>

#include <string>

struct IconLegend {
  int rgb[256][3];
  bool defined[256] = {};
};

// Adds the "colour C R G B" lines of a file to the legend; rows are not allowed.
bool ReadLegend(const std::string& path, IconLegend& legend, std::string& error);

// Reads an icon (its own colour lines override the legend) and draws it into
// a new 24-bit bitmap, magic pink where the grid has '.'. The rows must form a
// rectangle of the expected size. The caller destroys the bitmap.
BITMAP* BuildIcon(const std::string& path, IconLegend legend, int width, int height,
                  std::string& error);
