// A player has gone: the line in the log, the roster entry removed and, on
// the server, its peer let go and every client told.
#pragma once

void NET_PlayerLeft(int index);
