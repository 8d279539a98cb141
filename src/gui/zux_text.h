// Text in the toolkit fonts: literal and formatted output, measuring, and the
// substring helper.
#pragma once
#include "gui/zux_printf.h"
#include <allegro.h>

// Draws the text literally: a '%' in it is shown, never interpreted.
void ZUX_DrawText(FONT* font, int x, int y, int colour, const char* text);
void ZUX_Printf(FONT* font, int x, int y, int colour, const char* format, ...) ZUX_PRINTF(5, 6);
void ZUX_Print(int x, int y, int colour, const char* format, ...) ZUX_PRINTF(4, 5);

int ZUX_TextWidth(FONT* font, const char* text);  // text_length
int ZUX_TextHeight();                             // text_height of the standard font
int ZUX_CharsWidth(FONT* font, int n);
// Shared static 512-character buffer; null when to - from >= 512.
const char* ZUX_SubString(const char* text, int from, int to);
