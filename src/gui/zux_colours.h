// The colour scheme maker (the roles themselves are declared in zux_core.h).
#pragma once

// Fills every colour role with makecol in the current colour depth.
void ZUX_MakeColourScheme();
