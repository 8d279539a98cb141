// ModelResource: a centred MS3D model compiled into display lists, with an
// animation clock, drawn at a position and turn.
#pragma once
#include "models/model_mesh.h"
#include "models/model_paint.h"
#include "models/ms3d_model.h"
#include "models/vector3.h"
#include <cstdint>
#include <string>

// Most triangle corners compiled into the lists of one model (frames times the
// corners its groups draw): beyond it a load is refused rather than spending
// minutes and gigabytes on display lists.
constexpr int64_t kMaxCompiledCorners = 16 * 1000 * 1000;

// Where the lighter model for drawing a model small is kept: "NAME.far.ms3d"
// beside "NAME.ms3d" (any other name just gets ".far.ms3d" appended).
std::string FarModelPath(const std::string& modelPath);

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
    int listCount = 0;  // names in the block at listBase, as reserved
    ModelMesh mesh;     // the welded corners, while poses are compiled or issued
    // A lighter version of a static model for when it is drawn small, read from
    // FarModelPath(its file) when that exists, in the model's own centred
    // coordinates: its list (0 without one) and its materials, which own the
    // textures the list binds.
    GLuint farList = 0;
    msModel* farModel = nullptr;
    std::string farError;  // why a far model that exists was not used ("" when it was, or none)
    size_t farTriangles = 0;  // in the far model's file
    struct Counts {
        size_t vertices = 0, triangles = 0, groups = 0, materials = 0, joints = 0;
        int32_t totalFrames = 0;
        bool operator==(const Counts& o) const {
            return vertices == o.vertices && triangles == o.triangles && groups == o.groups &&
                   materials == o.materials && joints == o.joints && totalFrames == o.totalFrames;
        }
    };
    Counts loadedCounts;  // what the file held when it was loaded
    // What the catalogue names for painting, set before LoadModel; the
    // painted materials it resolved to (and the far model's), why a name did
    // not resolve ("" when all did), and how the lists are split for painting.
    PaintNames paintNames;
    std::vector<int> paintMaterials;
    std::vector<int> farPaintMaterials;
    std::string paintError;
    PaintSplit split, farSplit;

    ModelResource();
    // display false: read, checked, centred and posed at frame 0 as for the
    // screen, but without textures or display lists (for tools without GL).
    // Every resource so loaded from one file shares one model, read once (a
    // catalogue may name a file thousands of times); those who pose it for a
    // while put it back as it was. A refused file's error names the reason
    // after the path: "Unable to load model from PATH: REASON".
    bool LoadModel(const char* path, bool display = true);
    bool sharesModel = false;  // the model is one of those shared loads
    std::string sourcePath;  // the file it was loaded from
    // Lets go of what only compiling the lists needed: the vertices, the
    // triangles and the animation keys. The lists, materials, bounds and
    // clock stay; whoever needs the geometry again reads sourcePath (see
    // ReadGeometryAgain). Only a model with lists lets go.
    void ReleaseGeometry();
    bool geometryReleased = false;
    // A model read from sourcePath as this one was (read, checked, centred,
    // posed as it is drawn, without lists or textures of its own) and its
    // materials naming this one's textures; false with `why` set when the
    // file cannot be read or is no longer the file that was loaded.
    bool ReadGeometryAgain(ModelResource& twin, std::string& why) const;
    void Free();
    void AdvanceAnimation();
    GLuint CurrentList() const;
    // The list to draw: the far model's when the model is drawn small and has one.
    GLuint ListFor(bool small) const { return small && farList ? farList : CurrentList(); }
    // The triangles that list draws, as its file counts them.
    size_t TrianglesFor(bool small) const { return small && farList ? farTriangles : loadedCounts.triangles; }
    // Calls ListFor(small), with its painted materials in `paint` (0xRRGGBB;
    // kModelsOwnColours draws exactly what ListFor(small) draws).
    void DrawPainted(bool small, int32_t paint) const;
    void DrawAt(float x, float y, float z, float angleX, float angleY, float angleZ) const;
    void CentreModel();
    void BuildDisplayLists();
    // Compiles every pose into the lists from the built mesh (BuildDisplayLists' work).
    void CompilePoses();
    // Corners the lists would hold: the corners the groups draw, once per
    // compiled pose (one pose static, total frames animated).
    int64_t CompiledCorners() const;
    // Issues the current pose: the welded vertices skinned once each, drawn
    // as indexed strips and triangles group by group with the groups' materials.
    void RenderGeometry();
    void ApplyMaterial(int index) const { ApplyMaterialOf(*model, index); }
    // ownColours false leaves the material's ambient and diffuse as they are
    // (a painted group's, which the figure pass sets).
    static void ApplyMaterialOf(const msModel& model, int index, bool ownColours = true);
    // Reads and compiles the far model of the static model loaded from path, if there is one.
    void LoadFarModel(const std::string& path);
    // Number of list names reserved (1 static, 2 x total frames animated, 0 none).
    int ListCount() const;
    // The names BuildDisplayLists reserves for the model as it stands (needs no GL).
    int ListsNeeded() const;

private:
    // LoadModel's reading, checking, centring and compiling, into a model of
    // its own (the empty one a failed load kept, or a new one), never shared.
    bool Read(const char* path, bool display);
    void ResolvePaintOf(const char* path);
};
