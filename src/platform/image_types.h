// Allegro's load_bitmap reads PNG and JPEG files through the program's own
// checked decoders. The program itself reads every picture with
// LoadImageFile or LoadImageBitmap; Allegro's built-in TGA, BMP, PCX and LBM
// readers (which load_bitmap keeps for those extensions) trust their data
// and write past small pictures, so nothing should hand them a file from outside.
#pragma once

// Registers the PNG and JPEG extensions with load_bitmap; call once after Allegro starts.
void RegisterImageTypes();
