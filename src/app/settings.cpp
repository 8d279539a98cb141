// Reading and writing the settings file (Allegro configuration format).
#include "app/settings.h"
#include "app/ini_update.h"
#include "platform/file_path.h"
#include "platform/user_files.h"
#include <allegro.h>

Settings gSettings;

namespace {
std::string ReadString(const char* section, const char* name, const std::string& fallback) {
    const char* v = get_config_string(section, name, fallback.c_str());
    return v ? std::string(v) : fallback;
}
}  // namespace

void LoadSettings(Settings& s) {
    int desktopW = 800, desktopH = 600;
    if (get_desktop_resolution(&desktopW, &desktopH) != 0) {
        desktopW = 800;
        desktopH = 600;
    }
    set_config_file(ResolvePath(s.fileName).c_str());
    s.width = get_config_int("video", "width", desktopW);
    s.height = get_config_int("video", "height", desktopH);
    s.bpp = get_config_int("video", "bpp", 32);
    s.window = get_config_int("video", "window", 0) != 0;
    s.soundEnabled = get_config_int("sound", "enabled", 1) != 0;
    s.soundVolume = get_config_int("sound", "SoundVolume", 192);
    s.playerName = ReadString("network", "PlayerName", "Player");
    s.localServerPort = ReadString("network", "LocalServerPort", "8030");
    s.remoteServerAddress = ReadString("network", "RemoteServerAddress", "192.168.1.10");
    s.remoteServerPort = ReadString("network", "RemoteServerPort", "8030");
    s.discoveryPort = ReadString("network", "DiscoveryPort", "8031");
    s.discoveryAddress = ReadString("network", "DiscoveryAddress", "255.255.255.255");
}

bool SaveSettings(const Settings& s, std::string* error) {
    std::string old;
    ReadWholeFile(s.fileName, old);  // a missing file starts empty
    const std::vector<IniValue> values = {
        {"video", "width", std::to_string(s.width)},
        {"video", "height", std::to_string(s.height)},
        {"video", "bpp", std::to_string(s.bpp)},
        {"video", "window", s.window ? "1" : "0"},
        {"sound", "enabled", s.soundEnabled ? "1" : "0"},
        {"sound", "SoundVolume", std::to_string(s.soundVolume)},
        {"network", "PlayerName", s.playerName},
        {"network", "LocalServerPort", s.localServerPort},
        {"network", "RemoteServerAddress", s.remoteServerAddress},
        {"network", "RemoteServerPort", s.remoteServerPort},
        {"network", "DiscoveryPort", s.discoveryPort},
        {"network", "DiscoveryAddress", s.discoveryAddress},
    };
    std::string why;
    if (WriteFileAtomically(s.fileName, UpdateIniText(old, values), why)) return true;
    if (error) *error = why;
    return false;
}
