// ENet addresses as people read them, for the log and the list of games found.
#pragma once
#include <enet/enet.h>
#include <string>

// "a.b.c.d:port".
std::string NET_AddressText(const ENetAddress& address);
// The host part alone, "a.b.c.d".
std::string NET_HostText(const ENetAddress& address);
