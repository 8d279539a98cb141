// The colour scheme: every role and its red, green and blue, made at start-up.
#include "gui/zux_colours.h"
#include <allegro.h>

// Gives the toolkit's colours their values: a table pairs the address of each global int with its
// red, green and blue, and one pass over it packs them with makecol. The ints are 0 until that
// pass runs. makecol packs for the colour depth in force, so set_color_depth must come first, and
// a change of depth needs another pass.
int ColourMask, ColourBlack, ColourWhite, ColourYellow, ColourRed, ColourButtonHover,
    ColourFace, ColourLight, ColourDark, ColourTitleBar, ColourTitleLight, ColourTitleDark,
    ColourMessageText, ColourFieldFill, ColourFieldLight, ColourFieldDark, ColourViewerBack,
    ColourMenuBar, ColourListBack, ColourListEdge, ColourTrackEdge, ColourScrollKnob,
    ColourScrollKnobDark;

namespace {

struct ColourRole {
    // Address of the global to fill, so the pass can write through it although the table is const.
    int* role;
    int r, g, b;
};

// A role declared above but missing here would stay 0.
const ColourRole kScheme[] = {
    {&ColourMask, 255, 0, 255},          {&ColourBlack, 0, 0, 0},
    {&ColourWhite, 255, 255, 255},       {&ColourYellow, 255, 255, 0},
    {&ColourRed, 230, 0, 0},             {&ColourButtonHover, 55, 55, 255},
    {&ColourFace, 147, 147, 147},        {&ColourLight, 211, 211, 211},
    {&ColourDark, 107, 107, 107},        {&ColourTitleBar, 3, 3, 255},
    {&ColourTitleLight, 179, 179, 179},  {&ColourTitleDark, 79, 79, 79},
    {&ColourMessageText, 35, 35, 35},    {&ColourFieldFill, 255, 255, 255},
    {&ColourFieldLight, 0, 0, 0},        {&ColourFieldDark, 212, 208, 200},
    {&ColourViewerBack, 129, 162, 255},  {&ColourMenuBar, 0, 0, 240},
    {&ColourListBack, 219, 219, 219},    {&ColourListEdge, 111, 111, 111},
    {&ColourTrackEdge, 131, 131, 131},   {&ColourScrollKnob, 83, 83, 255},
    {&ColourScrollKnobDark, 3, 3, 131},
};

}  // namespace

void ZUX_MakeColourScheme() {
    for (const ColourRole& c : kScheme) *c.role = makecol(c.r, c.g, c.b);
    // In 8-bit mode the mask is palette index 0.
    if (get_color_depth() == 8) ColourMask = 0;
}
