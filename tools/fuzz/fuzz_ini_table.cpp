// Fuzzes the catalogue table with whole files: every value it finds for the
// keys a catalogue reads is one line, with no space at either end.
#include "game/ini_table.h"
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IniTable table;
    table.Parse(std::string(reinterpret_cast<const char*>(data), size));
    const char* const sections[] = {nullptr, "info", "hats0", "eyes1", "[a]", "a", ""};
    const char* const keys[] = {"count", "model", "LeftModel", "thumb", "name", "x", ""};
    for (const char* section : sections) {
        for (const char* key : keys) {
            const std::string* value = table.Find(section, key);
            if (!value) continue;
            if (value->empty() || value->find('\n') != std::string::npos) abort();
            if (value->front() == ' ' || value->back() == ' ' || value->back() == '\r') abort();
            table.Int(section, key, 0);
            table.Float(section, key, 0.0f);
        }
    }
    return 0;
}
