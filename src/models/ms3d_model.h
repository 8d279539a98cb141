// msModel: an MS3D (revision 4) model read completely into memory, with its
// material textures, skeleton and keyframes, and the posing and skinning code.
#pragma once
#include <GL/gl.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct msVertex {
    uint8_t flags = 0;
    float position[3] = {0, 0, 0};
    int8_t bone = 0;
    uint8_t referenceCount = 0;
    int8_t extraBones[3] = {0, 0, 0};
    uint8_t weights[3] = {0, 0, 0};
    uint32_t extra = 0;
};

struct msTriangle {
    uint16_t flags = 0;
    uint16_t vertexIndices[3] = {0, 0, 0};
    float vertexNormals[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    float s[3] = {0, 0, 0};
    float t[3] = {0, 0, 0};
    uint8_t smoothingGroup = 0;
    uint8_t groupIndex = 0;
};

struct msGroup {
    uint8_t flags = 0;
    char name[32] = {};
    std::vector<uint16_t> triangleIndices;
    int8_t materialIndex = -1;
    std::string comment;
};

struct msMaterial {
    char name[32] = {};
    float ambient[4] = {0, 0, 0, 0};
    float diffuse[4] = {0, 0, 0, 0};
    float specular[4] = {0, 0, 0, 0};
    float emissive[4] = {0, 0, 0, 0};
    float shininess = 0;
    float transparency = 0;
    uint8_t mode = 0;
    char texture[128] = {};
    char alphaMap[128] = {};
    GLuint textureHandle = 0;
    std::string comment;
    // Drawn with blending (and both sides lit): not fully opaque, or marked
    // to be blended; the order its triangles are drawn in then shows.
    bool Blended() const { return !(transparency >= 1.0f && !(mode & 0x40)); }
};

struct msKeyframe {
    float time = 0;       // frames in memory (seconds in the file)
    float value[3] = {0, 0, 0};
};

struct msTangent {
    float in[3] = {0, 0, 0};
    float out[3] = {0, 0, 0};
};

typedef float msMatrix[3][4];

struct msJoint {
    uint8_t flags = 0;
    char name[32] = {};
    char parentName[32] = {};
    float rotation[3] = {0, 0, 0};
    float position[3] = {0, 0, 0};
    std::vector<msKeyframe> rotationKeys;
    std::vector<msKeyframe> positionKeys;
    std::vector<msTangent> tangents;
    std::string comment;
    float colour[3] = {0, 0, 0};
    int parentIndex = -1;
    msMatrix localSkeleton = {};
    msMatrix globalSkeleton = {};
    msMatrix local = {};
    msMatrix global = {};
};

// Longest animation accepted: display lists are compiled for every frame at load.
constexpr int32_t kMs3dMaxTotalFrames = 10000;
// Longest texture path (model folder, '/', stored name) that is looked up.
constexpr size_t kMs3dMaxTexturePath = 259;
// Largest model file read: the biggest a model of 65,535 vertices and
// triangles with a long animation needs is a small part of it.
constexpr size_t kMs3dMaxFileBytes = size_t(64) << 20;

// The text of a fixed-size name field: up to the first NUL, never past the field.
std::string Ms3dFieldText(const char* field, size_t size);
template <size_t N>
std::string Ms3dFieldText(const char (&field)[N]) { return Ms3dFieldText(field, N); }

// Where a material's texture is looked up: the model's folder (its path cut at
// the last '\' or '/', trailing separators removed), "/", the stored name.
// A path without a folder gives the name alone; "" when the result would not
// fit kMs3dMaxTexturePath characters, the name is empty or it leads outside
// the folder (TextureNameStaysInFolder).
std::string Ms3dTexturePath(const std::string& modelPath, const std::string& textureName);

struct BITMAP;
// The texture's image as the loader reads it (the caller destroys it), or null
// when it is not found or does not decode.
BITMAP* Ms3dLoadTextureBitmap(const std::string& modelPath, const std::string& textureName);

class msModel {
public:
    std::vector<msVertex> vertices;
    std::vector<msTriangle> triangles;
    std::vector<msGroup> groups;
    std::vector<msMaterial> materials;
    float animationRate = 24.0f;
    float currentTime = 1.0f;
    int32_t totalFrames = 30;
    std::vector<msJoint> joints;
    std::string comment;
    float jointSize = 1.0f;
    int32_t transparencyMode = 0;
    float alphaRef = 0.5f;
    // The file ended inside an optional trailing section, which was ignored.
    bool optionalCutShort = false;
    // Why the last load refused the file ("" after a load that succeeded,
    // and when the file does not exist: its path says enough).
    std::string error;

    msModel() = default;
    virtual ~msModel();
    msModel(const msModel&) = delete;
    msModel& operator=(const msModel&) = delete;

    // Reads the file at path ('\' or '/' separators); textures need a GL context.
    bool LoadFromFile(const char* path);
    // Reads the file at path without loading any texture (as ReadFromMemory).
    bool ReadFromFile(const char* path);
    // Parses an in-memory file; path is used to locate textures. Same rules.
    bool LoadFromMemory(const uint8_t* data, size_t size, const char* path);
    // Parses an in-memory file without loading any texture: every texture
    // name stays as stored and every handle 0. Needs no GL context.
    // Positions, normals, texture coordinates, rest poses and keys that are
    // not finite numbers refuse the file as corrupt; colours, shininess,
    // transparency and the alpha reference are made usable instead.
    bool ReadFromMemory(const uint8_t* data, size_t size);
    // Empties the model (releasing its textures) and clears the error.
    void Reset();

    int JointIndexByName(const char* name) const;
    // Sets every joint's parent index from its parent name (the first joint of
    // that name). Only an earlier joint can be a parent, so a name that matches
    // no joint, the joint itself or a later one makes a root. The loader does
    // this already, so roots are known before the skeleton is built.
    void ResolveParentIndices();
    void BuildSkeleton();
    void ComputePositionTangents();
    void PoseAtFrame(float frame);
    void PoseJoint(int index, float frame);
    void SkinPosition(const msVertex& vertex, float out[3]) const;
    void SkinNormal(const msVertex& vertex, const float normal[3], float out[3]) const;
    void GatherInfluences(const msVertex& vertex, int indices[4], int weights[4]) const;
    // The joints and factors SkinPosition blends a vertex with in the current
    // pose; 0 when it is not skinned there (left where it is).
    int SkinInfluences(const msVertex& vertex, int indices[4], float factors[4]) const;
};
