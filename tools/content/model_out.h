// Turns a generated mesh (and an optional skeleton) into an MS3D file.
#pragma once
#include "geom.h"
#include <string>
#include <vector>

struct JointKey {
    double frame;
    V3 value;   // Euler radians for rotation keys
};

struct JointRecipe {
    std::string name, parent;
    V3 position;                       // rest translation relative to the parent
    std::vector<JointKey> rotationKeys;
};

struct Skeleton {
    std::vector<JointRecipe> joints;
    float animationRate = 24.0f;
    int totalFrames = 0;
};

struct ModelExtras {
    int transparencyMode = 0;
    std::string comment;
};

// Writes the mesh; vertex bones and weights are taken from the vertices when a
// skeleton is given. False (with a message on stderr) when the mesh breaks the
// format's limits or faces inwards.
bool WriteModel(const std::string& path, const Mesh& mesh, const Skeleton* skeleton, const ModelExtras& extras);
