// A glTF 2.0 scene as plain records, and its writing as one binary .glb with
// tinygltf: the exporter fills the records, only figure_gltf.cpp knows the
// library (its implementation is compiled there, with its own settings).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct GltfPrimitive {
    int material = -1;
    std::vector<float> positions;  // 3 a vertex
    std::vector<float> normals;    // 3 a vertex, unit length
    std::vector<float> texcoords;  // 2 a vertex
    std::vector<uint16_t> joints;  // 4 a vertex (skinned meshes only)
    std::vector<float> weights;    // 4 a vertex, adding up to 1
    std::vector<uint32_t> indices; // 3 a triangle
};

struct GltfMesh {
    std::string name;
    std::vector<GltfPrimitive> primitives;
};

enum class GltfAlpha { Opaque, Mask, Blend };

struct GltfMaterial {
    std::string name;
    float baseColour[4] = {1, 1, 1, 1};
    float emissive[3] = {0, 0, 0};
    float specular[3] = {0, 0, 0};  // written with KHR_materials_specular
    float metallic = 0.0f;
    float roughness = 1.0f;
    int image = -1;  // the base colour picture (an index into images)
    GltfAlpha alpha = GltfAlpha::Opaque;
    float alphaCutoff = 0.5f;
    bool doubleSided = false;
};

struct GltfImage {
    std::string name;
    std::string png;  // the PNG file's bytes
};

struct GltfNode {
    std::string name;
    // A node is placed either by its matrix or, when animated, by translation
    // and rotation (glTF allows only those on animated nodes).
    bool byMatrix = true;
    double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double translation[3] = {0, 0, 0};
    double rotation[4] = {0, 0, 0, 1};
    int mesh = -1;
    int skin = -1;
    std::vector<int> children;
};

struct GltfSkin {
    std::string name;
    std::vector<int> joints;           // node indices
    std::vector<double> inverseBind;   // 16 a joint, column by column
    int skeleton = -1;
};

// One sampled track: a value per key time, linearly interpolated (rotations
// along the shorter arc, which the exporter's sign choice makes unambiguous).
struct GltfChannel {
    int node = 0;
    bool rotation = false;     // else translation
    std::vector<float> values; // 4 (x, y, z, w) or 3 a key
};

struct GltfAnimation {
    std::string name;
    std::vector<float> times;  // seconds, shared by every channel
    std::vector<GltfChannel> channels;
};

struct GltfScene {
    std::vector<GltfMesh> meshes;
    std::vector<GltfMaterial> materials;
    std::vector<GltfImage> images;
    std::vector<GltfNode> nodes;
    std::vector<GltfSkin> skins;
    std::vector<GltfAnimation> animations;
    std::vector<int> roots;  // the scene's top nodes
};

// The .glb bytes of the scene. False with `error` set when the library
// cannot write it, or when a number in it is not finite (glTF has none).
bool WriteGlb(const GltfScene& scene, std::string& bytes, std::string& error);
