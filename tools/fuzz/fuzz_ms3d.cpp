// Fuzzes the MS3D reader with whole files. Allegro runs without a system
// driver, so any texture a file names simply fails to load.
#include "models/ms3d_model.h"
#include <allegro.h>
#include <cerrno>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
    (void)started;
    msModel model;
    // A folder that does not exist: texture lookups cannot reach real files.
    model.LoadFromMemory(data, size, "/nonexistent-gimbly-fuzz/model.ms3d");
    return 0;
}
