// Fuzzes the MS3D reader with whole files. Allegro runs without a system
// driver, so any texture a file names simply fails to load. A model that
// loads holds only finite geometry and keys; one that is refused says why.
#include "models/ms3d_model.h"
#include <allegro.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

bool Finite(const float* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

bool Finite(const std::vector<msKeyframe>& keys) {
    for (const msKeyframe& k : keys)
        if (!std::isfinite(k.time) || !Finite(k.value, 3)) return false;
    return true;
}

bool OnlyFinite(const msModel& model) {
    for (const msVertex& v : model.vertices)
        if (!Finite(v.position, 3)) return false;
    for (const msTriangle& t : model.triangles)
        if (!Finite(&t.vertexNormals[0][0], 9) || !Finite(t.s, 3) || !Finite(t.t, 3)) return false;
    for (const msJoint& j : model.joints)
        if (!Finite(j.rotation, 3) || !Finite(j.position, 3) || !Finite(j.rotationKeys) ||
            !Finite(j.positionKeys))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
    (void)started;
    msModel model;
    // A folder that does not exist: texture lookups cannot reach real files.
    const bool loaded = model.LoadFromMemory(data, size, "/nonexistent-gimbly-fuzz/model.ms3d");
    if (loaded ? !OnlyFinite(model) : model.error.empty()) abort();
    return 0;
}
