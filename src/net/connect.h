// The client's connect sequence: connect to the server, wait for this
// player's number, report the player's name. The screens shown meanwhile
// belong to the caller.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct ConnectTarget {
    std::string address;
    std::string port;  // as typed; see NET_PortFromText
    std::string playerName;
};

struct ConnectScreens {
    // One frame of the screen of a phase: 1 connecting, 2 waiting for the number.
    std::function<void(int phase, uint8_t frame)> drawFrame;
    // True once the user has asked to cancel.
    std::function<bool()> cancelled;
};

// True when connected with a player number and the name reported; false when
// it failed (with a message box) or was cancelled. The session is shut down then.
bool NET_ConnectToServer(const ConnectTarget& target, const ConnectScreens& screens);
