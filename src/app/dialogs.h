// The host and join dialogs, the connecting screen and the menu background.
#pragma once
#include <cstdint>

void DrawMenuBackground(bool dim);
bool ShowHostDialog();
bool ShowJoinDialog();
void DrawConnectingScreen(int phase, uint8_t frame);
// Hosts on the settings' local port and answers game searches on the discovery port.
bool StartServer();
// The connect sequence to the settings' server behind the connecting screen;
// Escape (held, then let go) cancels it.
bool ConnectToServer();
