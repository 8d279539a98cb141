// ModelResource: a centred MS3D model compiled into display lists, with an
// animation clock, drawn at a position and turn.
#pragma once
#include "render/ms3d_model.h"
#include "render/vector3.h"
#include <cstdint>
#include <string>

class ModelResource {
public:
    msModel* model = nullptr;
    bool ownsModel = false;
    std::string error;
    bool loaded = false;
    int64_t lastClock = 0;
    float currentFrame = 0.0f;
    bool animated = false;
    Vector3 boundsMin, boundsMax, size, halfSize;
    GLuint listBase = 0;
    bool hasLists = false;
    Vector3 centreOffset;

    ModelResource();
    bool LoadModel(const char* path);
    void Free();
    void AdvanceAnimation();
    GLuint CurrentList() const;
    void DrawAt(float x, float y, float z, float angleX, float angleY, float angleZ) const;
    void CentreModel();
    void BuildDisplayLists();
    void RenderGeometry();
    void ApplyMaterial(int index);
    // Number of list names reserved (1 static, 2 x total frames animated, 0 none).
    int ListCount() const;
};
