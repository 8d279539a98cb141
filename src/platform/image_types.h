// The image types the program loads besides Allegro's own (BMP, LBM, PCX, TGA).
#pragma once

// Registers the PNG and JPEG loaders with load_bitmap; call once after Allegro starts.
void RegisterImageTypes();
