// The toolkit's two fonts: read from its datafile at start-up, used by all
// text, destroyed at shutdown.
#pragma once
#include <allegro.h>

// Converts the datafile's "_font_standard" into the standard font (scale
// -1.0) and the small font (0.8 of its size). False when the datafile has
// no such font.
bool ZUX_LoadFonts(const char* datafile);
void ZUX_DestroyFonts();

// The standard font (scale -1.0) and the small font (scale -0.8).
FONT* ZUX_StandardFont();
FONT* ZUX_SmallFont();
// Replaces (and destroys) the standard font; ZUX_Shutdown destroys whatever
// font is installed. With the bitmap font it was converted from, text in it is
// drawn from a glyph atlas (null: drawn by AllegroGL).
void ZUX_SetStandardFont(FONT* font, FONT* source = nullptr);
