// The user's settings, read from the settings file at start and written back at exit.
#pragma once
#include <string>

struct Settings {
    std::string fileName = "Gimbly3D.ini";
    int width = 800;
    int height = 600;
    int bpp = 32;
    bool window = false;
    // Screen pixels per pixel of the interface, each way; 0: chosen for the
    // screen (gui/zux_scale.h).
    int interfaceScale = 0;
    bool soundEnabled = true;
    int soundVolume = 192;
    std::string playerName = "Player";
    std::string localServerPort = "8030";
    std::string remoteServerAddress = "192.168.1.10";
    std::string remoteServerPort = "8030";
    std::string discoveryPort = "8031";  // UDP: the host answers game searches there
    // Where a search for games is sent: every host of the local network.
    std::string discoveryAddress = "255.255.255.255";
};

extern Settings gSettings;

// Reads the file (a missing, unreadable or overlong one as all defaults); a
// UTF-8 byte order mark at its start is skipped.
void LoadSettings(Settings& settings);
// Writes the settings over the file atomically, keeping every line it does
// not own; false (with the reason in `error`) leaves the old file as it was,
// also when that file is too long to be a settings file.
bool SaveSettings(const Settings& settings, std::string* error = nullptr);
