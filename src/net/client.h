// The client's per-frame pump: applies the server's messages to the mirrored roster.
#pragma once

bool NET_ClientUpdate();  // false: the game is over for this client
