// gimbly3d-modelinfo FILE...: loads each MS3D file as the program does (in a
// small GL window) and prints one "key: value" block per file.
#include "gui/file_path.h"
#include "render/model_resource.h"
#include <allegro.h>
#include <alleggl.h>
#include <jpgalleg.h>
#include <loadpng.h>
#include <cstdio>
#include <string>

namespace {

bool OpenGlWindow() {
    if (allegro_init() != 0) return false;
    install_allegro_gl();
    register_png_file_type();
    jpgalleg_init();
    allegro_gl_clear_settings();
    allegro_gl_set(AGL_COLOR_DEPTH, 32);
    allegro_gl_set(AGL_Z_DEPTH, 16);
    allegro_gl_set(AGL_DOUBLEBUFFER, 1);
    allegro_gl_set(AGL_WINDOWED, TRUE);
    allegro_gl_set(AGL_SUGGEST, AGL_COLOR_DEPTH | AGL_Z_DEPTH | AGL_DOUBLEBUFFER);
    allegro_gl_set(AGL_REQUIRE, AGL_WINDOWED);
    if (set_gfx_mode(GFX_OPENGL_WINDOWED, 64, 64, 0, 0) != 0) return false;
    allegro_gl_use_mipmapping(TRUE);
    return true;
}

void PrintVector(const char* key, const Vector3& v) {
    // + 0.0f prints a negative zero as 0.
    printf("%s: %g %g %g\n", key, v.x + 0.0f, v.y + 0.0f, v.z + 0.0f);
}

// The texture names as stored: the load empties the names of missing ones.
std::vector<std::string> StoredTextureNames(const char* path) {
    std::vector<std::string> names;
    std::string bytes;
    msModel stored;
    if (ReadWholeFile(path, bytes) &&
        stored.ReadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        for (const msMaterial& m : stored.materials) names.push_back(Ms3dFieldText(m.texture));
    return names;
}

bool Describe(const char* path) {
    printf("file: %s\n", path);
    ModelResource resource;
    if (!resource.LoadModel(path)) {
        printf("error: %s\n", resource.error.c_str());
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
    printf("display lists: %d\n", resource.ListCount());
    PrintVector("size", resource.size);
    PrintVector("centre offset", resource.centreOffset);
    std::vector<std::string> textures = StoredTextureNames(path);
    for (size_t i = 0; i < m.materials.size(); ++i) {
        const msMaterial& mat = m.materials[i];
        printf("material: %s, %s, %s\n", Ms3dFieldText(mat.name).c_str(),
               i < textures.size() ? textures[i].c_str() : "",
               mat.textureHandle != 0 ? "loaded" : "missing");
    }
    if (m.optionalCutShort) printf("note: optional section cut short\n");
    resource.Free();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: gimbly3d-modelinfo FILE...\n");
        return 2;
    }
    if (!OpenGlWindow()) {
        fprintf(stderr, "gimbly3d-modelinfo: cannot open an OpenGL window (is a display available?)\n");
        return 2;
    }
    bool all = true;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) printf("\n");
        all = Describe(argv[i]) && all;
    }
    fflush(stdout);
    return all ? 0 : 1;
}
END_OF_MAIN()
