// What the default content consists of: every body and part, with the model
// builders, names, file names and placement values of the catalogues.
#pragma once
#include "art.h"
#include "geom.h"
#include "model_out.h"
#include <functional>
#include <string>
#include <vector>

// The most triangles a model of the default content may have.
constexpr int kMostTriangles = 3000;

// A texture written into a category folder for the models there.
struct TextureRecipe {
    std::string file;
    std::function<Image()> make;
};

struct PartRecipe {
    std::string name;
    std::string file;                 // base name: file.ms3d, or file_l/_r.ms3d when paired
    std::vector<std::string> paint;   // materials a player's colour goes on
    std::function<Mesh()> build;      // the (left) model, centred afterwards
    V3 offset;                        // hats only
    bool backfaces = false;           // hats only
    int transparencyMode = 0;
};

struct CategoryRecipe {
    std::string catalogue;   // "eyes.ini"
    std::string section;     // "eyes"
    std::string folder;      // "eyes"
    bool paired = false;
    bool hat = false;
    std::vector<PartRecipe> parts;
    std::vector<TextureRecipe> textures;
};

// The eight part categories in picker order (eyes .. hat).
std::vector<CategoryRecipe> PartCategories();

// Where the parts go on a body, in the body's own centred coordinates.
struct AttachPoints {
    V3 point[12];   // LeftEye .. Hat, the order of the catalogue keys
};

struct BodyModel {
    Mesh mesh;
    Skeleton skeleton;        // empty when the body is static
    AttachPoints attach;      // filled in from the centred mesh
    V3 camera, target;        // single-player view, in world units (scale applied)
};

struct BodyRecipe {
    std::string name, file;
    double scale = 1.0;
    std::vector<std::string> paint;     // materials a player's colour goes on
    std::function<BodyModel()> build;   // returns the centred mesh with its attach points
};

std::vector<BodyRecipe> Bodies();
// The textures the bodies' models name, written beside them.
std::vector<TextureRecipe> BodyTextures();
extern const char* const kAttachNames[12];
