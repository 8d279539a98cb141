// Reading and writing the settings file (Allegro configuration format).
#include "app/settings.h"
#include "gui/file_path.h"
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
}

void SaveSettings(const Settings& s) {
    set_config_file(ResolvePath(s.fileName).c_str());
    set_config_int("video", "width", s.width);
    set_config_int("video", "height", s.height);
    set_config_int("video", "bpp", s.bpp);
    set_config_int("video", "window", s.window ? 1 : 0);
    set_config_int("sound", "enabled", s.soundEnabled ? 1 : 0);
    set_config_int("sound", "SoundVolume", s.soundVolume);
    set_config_string("network", "PlayerName", s.playerName.c_str());
    set_config_string("network", "LocalServerPort", s.localServerPort.c_str());
    set_config_string("network", "RemoteServerAddress", s.remoteServerAddress.c_str());
    set_config_string("network", "RemoteServerPort", s.remoteServerPort.c_str());
    set_config_string("network", "DiscoveryPort", s.discoveryPort.c_str());
    flush_config_file();
}
