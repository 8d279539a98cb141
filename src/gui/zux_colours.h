// The toolkit's colour roles, packed Allegro colours, and the scheme maker.
#pragma once

// Colour roles, filled by ZUX_MakeColourScheme (called by ZUX_Init) with makecol.
extern int ColourMask, ColourBlack, ColourWhite, ColourYellow, ColourRed,
    ColourButtonHover, ColourFace, ColourLight, ColourDark, ColourTitleBar,
    ColourTitleLight, ColourTitleDark, ColourMessageText, ColourFieldFill,
    ColourFieldLight, ColourFieldDark, ColourViewerBack, ColourMenuBar,
    ColourListBack, ColourListEdge, ColourTrackEdge, ColourScrollKnob,
    ColourScrollKnobDark;

// Fills every colour role with makecol in the current colour depth.
void ZUX_MakeColourScheme();
