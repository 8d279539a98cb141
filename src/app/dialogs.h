// The host and join dialogs, the connecting screen and the menu background.
#pragma once
#include <cstdint>

void DrawMenuBackground(bool dim);
bool ShowHostDialog();
bool ShowJoinDialog();
void DrawConnectingScreen(int phase, uint8_t frame);
