// Writes small fixture catalogues into a folder: the three interface images,
// the nine catalogue files, flat-quad models, thumbnails and short sounds.
#pragma once
#include "ms3d/ms3d_writer.h"
#include "models/ms3d_model.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fixture {

// The catalogue file, section pattern and folder of each category, by
// category number (kept here so a test cannot borrow the code under test).
struct CategoryFiles {
    const char* ini;
    const char* section;
    const char* folder;
    const char* sound;
};
inline const CategoryFiles kFiles[9] = {
    {"characters.ini", "character", "characters", "character.wav"},
    {"eyes.ini", "eyes", "eyes", "eyes.wav"},
    {"ears.ini", "ears", "ears", "ears.wav"},
    {"noses.ini", "nose", "noses", "nose.wav"},
    {"mouths.ini", "mouth", "mouths", "mouth.wav"},
    {"eyebrows.ini", "eyebrows", "eyebrows", "eyebrows.wav"},
    {"moustaches.ini", "moustache", "moustaches", "moustache.wav"},
    {"feet.ini", "feet", "feet", "feet.wav"},
    {"hats.ini", "hat", "hats", "hat.wav"},
};
inline bool IsPaired(int category) {
    return category == 1 || category == 2 || category == 5 || category == 7;
}

struct Rgb {
    float r, g, b;
};

// A flat square of side 2*half in the plane z = z0, centred on (cx, cy).
// facingCamera: its front faces -z, towards the editor's camera. With an
// emissive colour the square shows that colour whatever the lights do.
// divisions > 1 splits it into a grid (for models of realistic size).
inline void MakeQuad(msModel& model, float cx, float cy, float z0, float half, bool facingCamera,
                     const Rgb* emissive = nullptr, int divisions = 1) {
    model.Reset();
    model.totalFrames = 1;
    const int n = divisions < 1 ? 1 : divisions;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            msVertex v;
            v.bone = -1;
            v.position[0] = cx - half + 2 * half * i / n;
            v.position[1] = cy - half + 2 * half * j / n;
            v.position[2] = z0;
            model.vertices.push_back(v);
        }
    msGroup group;
    std::snprintf(group.name, sizeof group.name, "quad");
    group.materialIndex = -1;
    auto corner = [n](int i, int j) { return static_cast<uint16_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const uint16_t a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1),
                           d = corner(i, j + 1);
            const uint16_t tris[2][3] = {{a, b, c}, {a, c, d}};
            for (const auto& t : tris) {
                msTriangle tri;
                tri.vertexIndices[0] = t[0];
                tri.vertexIndices[1] = facingCamera ? t[2] : t[1];
                tri.vertexIndices[2] = facingCamera ? t[1] : t[2];
                for (auto& normal : tri.vertexNormals) {
                    normal[0] = 0;
                    normal[1] = 0;
                    normal[2] = facingCamera ? -1.0f : 1.0f;
                }
                group.triangleIndices.push_back(static_cast<uint16_t>(model.triangles.size()));
                model.triangles.push_back(tri);
            }
        }
    if (emissive) {
        msMaterial m;
        std::snprintf(m.name, sizeof m.name, "paint");
        const float ambient[4] = {0, 0, 0, 1}, emit[4] = {emissive->r, emissive->g, emissive->b, 1};
        std::memcpy(m.ambient, ambient, sizeof ambient);
        std::memcpy(m.diffuse, ambient, sizeof ambient);
        std::memcpy(m.specular, ambient, sizeof ambient);
        std::memcpy(m.emissive, emit, sizeof emit);
        m.transparency = 1.0f;
        model.materials.push_back(m);
        group.materialIndex = 0;
    }
    model.groups.push_back(group);
}

inline void WriteBytes(const std::string& path, const void* data, size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

inline void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, text.data(), text.size());
}

// An uncompressed 24-bit TGA of one colour.
inline void WriteTga(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    out[12] = static_cast<uint8_t>(w & 0xff);
    out[13] = static_cast<uint8_t>(w >> 8);
    out[14] = static_cast<uint8_t>(h & 0xff);
    out[15] = static_cast<uint8_t>(h >> 8);
    out[16] = 24;
    for (int i = 0; i < w * h; ++i) {
        out.push_back(b);
        out.push_back(g);
        out.push_back(r);
    }
    WriteBytes(path, out.data(), out.size());
}

// A short 8-bit mono PCM WAV.
inline void WriteWav(const std::string& path, int samples = 64) {
    std::vector<uint8_t> out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    u32(static_cast<uint32_t>(36 + samples));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(11025);
    u32(11025);
    u16(1);
    u16(8);
    tag("data");
    u32(static_cast<uint32_t>(samples));
    for (int i = 0; i < samples; ++i) out.push_back(static_cast<uint8_t>(i % 2 ? 160 : 96));
    WriteBytes(path, out.data(), out.size());
}

inline void WriteModel(const std::string& path, const msModel& model) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteMs3dFile(path, model);
}

// A content tree under root: every catalogue with `entries` entries, all
// sharing one quad model per folder (part.ms3d, body.ms3d) and a thumbnail.
class Catalogue {
public:
    std::string root;
    explicit Catalogue(std::string folder) : root(std::move(folder)) {}

    std::string Path(const std::string& relative) const { return root + "/data/" + relative; }

    void WriteImages() {
        WriteTga(Path("menuback.tga"), 16, 16, 40, 40, 40);
        WriteTga(Path("none.tga"), 128, 96, 200, 30, 30);
        WriteTga(Path("connecting.tga"), 16, 16, 90, 90, 90);
    }

    void WriteSounds() {
        for (const CategoryFiles& f : kFiles) WriteWav(Path(std::string("sounds/") + f.sound));
    }

    // The shared models: a 100-wide body and a 10-wide part, both facing the camera.
    void WriteModels(int divisions = 1) {
        msModel body, part;
        MakeQuad(body, 0, 0, 0, 50, true, nullptr, divisions);
        MakeQuad(part, 0, 0, 0, 5, true, nullptr, divisions);
        WriteModel(Path("characters/body.ms3d"), body);
        for (int c = 1; c < 9; ++c) WriteModel(Path(std::string(kFiles[c].folder) + "/part.ms3d"), part);
    }

    void WriteThumbnails() {
        WriteTga(Path("characters/thumb.tga"), 128, 128, 10, 200, 10);
        for (int c = 1; c < 9; ++c)
            WriteTga(Path(std::string(kFiles[c].folder) + "/thumb.tga"), 128, 96, 10, 10, 200);
    }

    // The text of one complete entry section of a category.
    static std::string EntryText(int category, int index, const std::string& extra = "") {
        const CategoryFiles& f = kFiles[category];
        std::string s = "[" + std::string(f.section) + std::to_string(index) + "]\n";
        if (category == 0)
            s += "model = body.ms3d\nthumb = thumb.tga\nname = Body " + std::to_string(index) + "\n";
        else if (IsPaired(category))
            s += "LeftModel = part.ms3d\nRightModel = part.ms3d\nthumb = thumb.tga\nname = " +
                 std::string(f.section) + " " + std::to_string(index) + "\n";
        else
            s += "model = part.ms3d\nthumb = thumb.tga\nname = " + std::string(f.section) + " " +
                 std::to_string(index) + "\n";
        return s + extra;
    }

    void WriteIni(int category, const std::string& text) { WriteText(Path(kFiles[category].ini), text); }

    // count = entries, every section complete.
    void WriteCatalogue(int category, int entries) {
        std::string text = "[info]\ncount = " + std::to_string(entries) + "\n";
        for (int i = 0; i < entries; ++i) text += EntryText(category, i);
        WriteIni(category, text);
    }

    void WriteAll(int entries = 2) {
        WriteImages();
        WriteSounds();
        WriteModels();
        WriteThumbnails();
        for (int c = 0; c < 9; ++c) WriteCatalogue(c, entries);
    }
};

// Changes the working directory for its lifetime (catalogue paths are relative).
class ScopedChdir {
public:
    explicit ScopedChdir(const std::string& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedChdir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }

private:
    std::filesystem::path old_;
};

}  // namespace fixture
