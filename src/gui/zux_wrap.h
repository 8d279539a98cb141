// Word wrapping for texts that must fit a box: the message box's lines.
#pragma once
#include <allegro.h>
#include <string>
#include <vector>

// The text in lines no wider than width pixels: broken after a space where
// the line has one, inside a word too wide on its own, and at every '\n';
// spaces at the end of a line go.
// Beyond maxLines the last kept line ends in "..." (cut back until it fits).
std::vector<std::string> ZUX_WrapText(FONT* font, const std::string& text, int width,
                                      int maxLines);
