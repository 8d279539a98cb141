// The toolkit's own mouse pointer.
#pragma once

// Draws the arrow at the mouse, on top of everything (ZUX_Leave2D calls it).
void ZUX_DrawPointer();
