// Input state shared by the widgets: the hit test, typed keys, keyboard focus
// identifiers and the key names shown in tooltips.
#pragma once
#include <cstdint>

bool ZUX_MouseIn(int x1, int y1, int x2, int y2);

// Typed keys (scan code << 8 | character). A widget takes one with ZUX_ReadKey
// and hands back one it has no use for, so that another widget of the same
// frame may take it; whatever the frame leaves unused is dropped when it ends
// and never reaches a later screen.
bool ZUX_KeyWaiting();
int ZUX_ReadKey();
void ZUX_HandBackKey(int k);
// Drops every typed key, handed back or still queued.
void ZUX_ClearKeys();
// Called when a frame ends (by ZUX_EndFrame).
void ZUX_DropUnusedKeys();

void ZUX_ResetFocus();
// The lowest free identifier; while the focus is on no box (none yet, or the
// boxes of a closed dialog), the new box takes it, so a dialog opens with the
// focus on its first box.
uint8_t ZUX_AllocFocusId();
void ZUX_FreeFocusId(uint8_t id);
void ZUX_NextFocus();
uint8_t ZUX_CurrentFocus();
void ZUX_SetFocus(uint8_t id);
const char* ZUX_KeyName(int code);
