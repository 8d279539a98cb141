// Input state shared by the widgets: the hit test, keyboard focus
// identifiers and the key names shown in tooltips.
#pragma once
#include <cstdint>

bool ZUX_MouseIn(int x1, int y1, int x2, int y2);
void ZUX_ResetFocus();
uint8_t ZUX_AllocFocusId();
void ZUX_FreeFocusId(uint8_t id);
void ZUX_NextFocus();
uint8_t ZUX_CurrentFocus();
void ZUX_SetFocus(uint8_t id);
const char* ZUX_KeyName(int code);
