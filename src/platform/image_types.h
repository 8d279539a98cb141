// Allegro's load_bitmap, for whatever code still calls it, reads every kind
// of picture the program reads through the program's own checked decoders.
#pragma once

// Registers the checked loader for every extension (Allegro's own savers
// stay where it has them); call once after Allegro starts.
void RegisterImageTypes();
