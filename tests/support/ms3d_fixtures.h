// Small models built in code for the render tests, written with the MS3D writer.
#pragma once
#include "ms3d/ms3d_writer.h"
#include "models/ms3d_model.h"
#include <cstring>
#include <string>

inline void SetField(char* field, size_t size, const std::string& text) {
    memset(field, 0, size);
    memcpy(field, text.data(), text.size() < size ? text.size() : size);
}
template <size_t N>
void SetField(char (&field)[N], const std::string& text) { SetField(field, N, text); }

// A flat quad (two triangles) from (x0, y0) to (x1, y1) at depth z, in one
// group with the given material index; returns the index of its first vertex.
inline int AddQuad(msModel& m, float x0, float y0, float x1, float y1, float z, int material,
                   int bone = -1) {
    int base = static_cast<int>(m.vertices.size());
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const float st[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const auto& c : corners) {
        msVertex v;
        v.position[0] = c[0];
        v.position[1] = c[1];
        v.position[2] = z;
        v.bone = static_cast<int8_t>(bone);
        m.vertices.push_back(v);
    }
    msGroup g;
    SetField(g.name, "quad" + std::to_string(m.groups.size()));
    g.materialIndex = static_cast<int8_t>(material);
    const int corner[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& tri : corner) {
        msTriangle t;
        for (int k = 0; k < 3; ++k) {
            t.vertexIndices[k] = static_cast<uint16_t>(base + tri[k]);
            t.vertexNormals[k][2] = 1.0f;
            t.s[k] = st[tri[k]][0];
            t.t[k] = st[tri[k]][1];
        }
        g.triangleIndices.push_back(static_cast<uint16_t>(m.triangles.size()));
        m.triangles.push_back(t);
    }
    m.groups.push_back(g);
    return base;
}

inline msMaterial MakeMaterial(const std::string& name, const std::string& texture = "",
                               float transparency = 1.0f) {
    msMaterial mat;
    SetField(mat.name, name);
    SetField(mat.texture, texture);
    for (int i = 0; i < 3; ++i) mat.ambient[i] = mat.diffuse[i] = 1.0f;
    mat.transparency = transparency;
    return mat;
}

inline msJoint MakeJoint(const std::string& name, const std::string& parent, float x = 0,
                         float y = 0, float z = 0) {
    msJoint j;
    SetField(j.name, name);
    SetField(j.parentName, parent);
    j.position[0] = x;
    j.position[1] = y;
    j.position[2] = z;
    return j;
}

inline msKeyframe Key(float time, float x, float y, float z) {
    msKeyframe k;
    k.time = time;
    k.value[0] = x;
    k.value[1] = y;
    k.value[2] = z;
    return k;
}

// Loads bytes into a model (no textures are named, so no GL is needed).
inline bool LoadBytes(msModel& m, const std::vector<uint8_t>& bytes,
                      const char* path = "mem/model.ms3d") {
    return m.LoadFromMemory(bytes.data(), bytes.size(), path);
}
