// The server's per-frame pump: joins, relays, pings, console messages, departures.
#pragma once
#include "net/packets.h"

void NET_ServerUpdate();
// A client shows a received "Console Message" (any other type is ignored).
void NET_HandleConsoleMessage(PacketType type, const PacketFields& fields);
