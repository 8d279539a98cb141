// Reading and writing the settings file (Allegro configuration format).
#include "app/settings.h"
#include "app/ini_update.h"
#include "game/ini_text.h"
#include "platform/file_path.h"
#include "platform/user_files.h"
#include <allegro.h>

Settings gSettings;

namespace {

// A settings file is a few hundred bytes; one that is not is no settings file.
constexpr size_t kMaxSettingsBytes = 1024 * 1024;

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
    // Read here rather than by Allegro, which would read a file of any size
    // and take a byte order mark for part of the first line.
    std::string text, ignored;
    if (ReadWholeFileAtMost(s.fileName, kMaxSettingsBytes, text, ignored) != FileReadResult::Read) text.clear();
    const size_t start = SkipByteOrderMark(text);
    set_config_data(text.data() + start, static_cast<int>(text.size() - start));
    s.width = get_config_int("video", "width", desktopW);
    s.height = get_config_int("video", "height", desktopH);
    s.bpp = get_config_int("video", "bpp", 32);
    s.window = get_config_int("video", "window", 0) != 0;
    s.interfaceScale = get_config_int("video", "InterfaceScale", 0);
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
    std::string old, why;
    const FileReadResult read = ReadWholeFileAtMost(s.fileName, kMaxSettingsBytes, old, why);
    // A missing or unreadable file starts empty; one too long to be a
    // settings file is someone else's, not ours to overwrite.
    if (read == FileReadResult::TooLarge) {
        if (error) *error = why;
        return false;
    }
    const std::vector<IniValue> values = {
        {"video", "width", std::to_string(s.width)},
        {"video", "height", std::to_string(s.height)},
        {"video", "bpp", std::to_string(s.bpp)},
        {"video", "window", s.window ? "1" : "0"},
        {"video", "InterfaceScale", std::to_string(s.interfaceScale)},
        {"sound", "enabled", s.soundEnabled ? "1" : "0"},
        {"sound", "SoundVolume", std::to_string(s.soundVolume)},
        {"network", "PlayerName", s.playerName},
        {"network", "LocalServerPort", s.localServerPort},
        {"network", "RemoteServerAddress", s.remoteServerAddress},
        {"network", "RemoteServerPort", s.remoteServerPort},
        {"network", "DiscoveryPort", s.discoveryPort},
        {"network", "DiscoveryAddress", s.discoveryAddress},
    };
    if (WriteFileAtomically(s.fileName, UpdateIniText(old, values), why)) return true;
    if (error) *error = why;
    return false;
}
