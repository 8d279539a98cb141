// gimbly3d-modelinfo FILE...: checks MS3D files the way the program loads them,
// without a display, and prints one "key: value" block per file.
#include "platform/file_path.h"
#include "models/model_resource.h"
#include "models/texture_cache.h"
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

const char* const kUsage =
    "usage: gimbly3d-modelinfo FILE...\n"
    "Checks MS3D models as Gimbly 3D loads them and prints, for each file, its\n"
    "vertices, triangles, groups, materials, joints, animation rate, total frames,\n"
    "display lists, size and centre offset, and every material's texture: loaded,\n"
    "missing (with the file it was looked for as), unreadable image, outside the\n"
    "model's folder (a name the program does not follow), or no texture.\n"
    "A model that does not load gives the reason. Exits with 0 when every model\n"
    "loads, 1 when one does not. No display is needed.\n";

void PrintVector(const char* key, const Vector3& v) {
    // + 0.0f prints a negative zero as 0.
    printf("%s: %g %g %g\n", key, v.x + 0.0f, v.y + 0.0f, v.z + 0.0f);
}

// What the program makes of a material's texture; a missing one names the
// file it was looked for as.
std::string TextureState(const std::string& modelPath, const std::string& name) {
    if (name.empty()) return "no texture";
    std::string refused;
    if (!TextureNameStaysInFolder(name, refused)) return "outside the model's folder";
    const std::string path = Ms3dTexturePath(modelPath, name);
    if (path.empty())
        return "missing (its path is longer than " + std::to_string(kMs3dMaxTexturePath) + " characters)";
    FILE* f = OpenFile(path, "rb");
    if (!f) return "missing (looked for " + ResolvePath(path) + ")";
    fclose(f);
    BITMAP* bmp = Ms3dLoadTextureBitmap(modelPath, name);
    if (!bmp) return "unreadable image";
    destroy_bitmap(bmp);
    return "loaded";
}

bool Describe(const char* path) {
    printf("file: %s\n", path);
    // Loaded as the export tool loads it: checked, centred, without a display.
    ModelResource resource;
    if (!resource.LoadModel(path, false)) {
        // The program's message names no reason where there is no file to read.
        const char* missing = FileExists(path) ? ""
                              : std::filesystem::exists(ResolvePath(path)) ? ": not a file"
                                                                            : ": no such file";
        printf("error: %s%s\n", resource.error.c_str(), missing);
        resource.Free();
        return false;
    }
    const msModel& m = *resource.model;
    printf("vertices: %zu\n", m.vertices.size());
    printf("triangles: %zu\n", m.triangles.size());
    printf("groups: %zu\n", m.groups.size());
    printf("materials: %zu\n", m.materials.size());
    printf("joints: %zu\n", m.joints.size());
    printf("animation rate: %g\n", m.animationRate);
    printf("total frames: %d\n", m.totalFrames);
    printf("display lists: %d\n", resource.ListsNeeded());
    PrintVector("size", resource.size);
    PrintVector("centre offset", resource.centreOffset);
    for (const msMaterial& mat : m.materials) {
        const std::string texture = Ms3dFieldText(mat.texture);
        printf("material: %s, %s, %s\n", Ms3dFieldText(mat.name).c_str(), texture.c_str(),
               TextureState(path, texture).c_str());
    }
    if (m.optionalCutShort) printf("note: optional section cut short\n");
    resource.Free();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 2) {
        fputs(kUsage, stderr);
        return 2;
    }
    // Images decode into memory bitmaps: Allegro runs without any system driver.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "gimbly3d-modelinfo: cannot start Allegro\n");
        return 2;
    }
    set_color_depth(32);
    bool all = true;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) printf("\n");
        all = Describe(argv[i]) && all;
    }
    fflush(stdout);
    return all ? 0 : 1;
}
END_OF_MAIN()
