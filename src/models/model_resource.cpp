// ModelResource: loads and centres a model, compiles its poses into display
// lists once (with its far model's, if it has one), and draws the list of
// the current animation frame.
#include "models/model_resource.h"
#include "platform/file_path.h"
#include "platform/input_seam.h"
#include "platform/phase_times.h"
#include "models/texture_cache.h"
#include <GL/gl.h>
#include <strings.h>
#include <cmath>
#include <functional>
#include <filesystem>
#include <memory>
#include <unordered_map>

ModelResource::ModelResource() : lastClock(ZUX_NowMs()) {}

namespace {

std::string Refusal(const char* path, const std::string& why) {
    std::string text = std::string("Unable to load model from ") + path;
    return why.empty() ? text : text + ": " + why;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether centring left every bound and root joint a finite number.
bool CentredFinite(const ModelResource& r) {
    if (!Finite(r.boundsMin) || !Finite(r.boundsMax) || !Finite(r.size) || !Finite(r.centreOffset)) return false;
    for (const msJoint& j : r.model->joints)
        if (j.parentIndex < 0 && !Finite(Vector3(j.position[0], j.position[1], j.position[2]))) return false;
    return true;
}

// Whether every joint's rest pose, its parents' included, is finite.
bool SkeletonFinite(const msModel& model) {
    for (const msJoint& j : model.joints)
        for (const auto& row : j.globalSkeleton)
            for (float v : row)
                if (!std::isfinite(v)) return false;
    return true;
}

// The models loaded without a display, one a file, with what loading made of
// them, so that every later load of that file takes them as they are.
struct SharedModel {
    msModel* model = nullptr;
    int users = 0;
    bool animated = false;
    Vector3 boundsMin, boundsMax, size, halfSize, centreOffset;
    ModelResource::Counts counts;
};

struct ModelShare {
    std::unordered_map<std::string, SharedModel> byFile;
    std::unordered_map<const msModel*, std::string> fileOf;
};

// Never destroyed: resources freed while the program ends still release into it.
ModelShare& Share() {
    static auto* share = new ModelShare();
    return *share;
}

// The file a path names, however it is spelt, as long as it stays as it is:
// its real path, size and modification time; "" when it cannot be told.
std::string FileKey(const char* path) {
    namespace fs = std::filesystem;
    std::error_code failed;
    const fs::path real = fs::canonical(ResolvePath(path), failed);
    if (failed) return "";
    const auto bytes = fs::file_size(real, failed);
    if (failed) return "";
    const auto changed = fs::last_write_time(real, failed);
    if (failed) return "";
    return real.string() + "|" + std::to_string(bytes) + "|" +
           std::to_string(changed.time_since_epoch().count());
}

}  // namespace

bool ModelResource::LoadModel(const char* path, bool display) {
    if (loaded) Free();
    const std::string key = display ? std::string() : FileKey(path);
    if (!key.empty()) {
        const auto found = Share().byFile.find(key);
        if (found != Share().byFile.end()) {
            SharedModel& shared = found->second;
            if (ownsModel) delete model;  // the empty one a failed load kept
            ownsModel = false;
            model = shared.model;
            sharesModel = true;
            ++shared.users;
            animated = shared.animated;
            boundsMin = shared.boundsMin;
            boundsMax = shared.boundsMax;
            size = shared.size;
            halfSize = shared.halfSize;
            centreOffset = shared.centreOffset;
            loadedCounts = shared.counts;
            currentFrame = 0.0f;
            sourcePath = path;
            error.clear();
            ResolvePaintOf(path);
            loaded = true;
            return true;
        }
    }
    if (!Read(path, display)) return false;
    if (!key.empty()) {
        SharedModel shared{model, 1, animated, boundsMin, boundsMax, size, halfSize, centreOffset, loadedCounts};
        Share().byFile[key] = shared;
        Share().fileOf[model] = key;
        ownsModel = false;
        sharesModel = true;
    }
    return true;
}

void ModelResource::ResolvePaintOf(const char* path) {
    std::string unresolved;
    paintMaterials = ResolvePaint(*model, paintNames, unresolved);
    paintError = unresolved.empty() ? std::string()
                                    : std::string("No material ") + unresolved + " to paint in " + path;
}

bool ModelResource::Read(const char* path, bool display) {
    if (!model) {
        model = new msModel();
        ownsModel = true;
    }
    animated = false;
    auto refuse = [this, path](const std::string& why) {
        error = Refusal(path, why);
        model->Reset();
        animated = false;
        return false;
    };
    const bool read = [&] {
        const ScopedPhase phase("model files");
        return display ? model->LoadFromFile(path) : model->ReadFromFile(path);
    }();
    if (!read) return refuse(model->error);
    animated = !model->joints.empty();
    if (CompiledCorners() > kMaxCompiledCorners)
        return refuse("its display lists would hold " + std::to_string(CompiledCorners()) +
                      " triangle corners, more than " + std::to_string(kMaxCompiledCorners));
    CentreModel();
    if (!CentredFinite(*this)) return refuse("its coordinates are too large to centre");
    if (animated) model->BuildSkeleton();
    if (!SkeletonFinite(*model)) return refuse("its joints' rest positions add up beyond the largest number");
    ResolvePaintOf(path);
    if (display) {
        {
            const ScopedPhase phase("display lists");
            BuildDisplayLists();
        }
        const ScopedPhase phase("far models");
        if (!animated) LoadFarModel(path);
    } else {
        currentFrame = 0.0f;
        if (animated) model->PoseAtFrame(0.0f);
    }
    sourcePath = path;
    loadedCounts = Counts{model->vertices.size(), model->triangles.size(), model->groups.size(),
                          model->materials.size(), model->joints.size(), model->totalFrames};
    error.clear();
    loaded = true;
    return true;
}

namespace {

// Frees what only compiling a model's lists needed of its mesh; groups and
// materials stay.
void ReleaseMesh(msModel& model) {
    std::vector<msVertex>().swap(model.vertices);
    std::vector<msTriangle>().swap(model.triangles);
    for (msGroup& g : model.groups) std::vector<uint16_t>().swap(g.triangleIndices);
}

}  // namespace

void ModelResource::ReleaseGeometry() {
    if (!loaded || !hasLists || !model) return;
    ReleaseMesh(*model);
    for (msJoint& j : model->joints) {
        std::vector<msKeyframe>().swap(j.rotationKeys);
        std::vector<msKeyframe>().swap(j.positionKeys);
        std::vector<msTangent>().swap(j.tangents);
    }
    geometryReleased = true;
}

bool ModelResource::ReadGeometryAgain(ModelResource& twin, std::string& why) const {
    // A twin of its own, never a shared load: it takes this one's textures.
    if (twin.loaded) twin.Free();
    if (!twin.Read(sourcePath.c_str(), false)) {
        why = twin.error;
        return false;
    }
    if (!(twin.loadedCounts == loadedCounts)) {
        twin.Free();
        why = sourcePath + " has changed since it was loaded";
        return false;
    }
    for (size_t i = 0; i < model->materials.size(); ++i)
        twin.model->materials[i].textureHandle = ShareModelTexture(model->materials[i].textureHandle);
    twin.paintMaterials = paintMaterials;
    twin.currentFrame = currentFrame;
    return true;
}

int64_t ModelResource::CompiledCorners() const {
    int64_t corners = 0;
    for (const msGroup& g : model->groups) corners += 3 * static_cast<int64_t>(g.triangleIndices.size());
    return animated ? corners * model->totalFrames : corners;
}

int ModelResource::ListCount() const { return hasLists ? listCount : 0; }

int ModelResource::ListsNeeded() const {
    if (!animated) return 1;
    return model->totalFrames > 0 ? 2 * model->totalFrames : 0;
}

void ModelResource::Free() {
    if (loaded && hasLists) glDeleteLists(listBase, ListCount());
    hasLists = false;
    DeleteSplit(split);
    if (farList) glDeleteLists(farList, 1);
    farList = 0;
    DeleteSplit(farSplit);
    farPaintMaterials.clear();
    delete farModel;  // releases the far list's textures
    farModel = nullptr;
    farTriangles = 0;
    farError.clear();
    loaded = false;
    geometryReleased = false;
    mesh = ModelMesh();
    if (sharesModel) {
        ModelShare& share = Share();
        const auto file = share.fileOf.find(model);
        SharedModel& shared = share.byFile[file->second];
        if (--shared.users == 0) {
            delete shared.model;
            share.byFile.erase(file->second);
            share.fileOf.erase(file);
        }
        model = nullptr;
        sharesModel = false;
    }
    // Also after a failed load, so the empty model kept for reuse is not leaked.
    if (ownsModel) {
        model->Reset();
        delete model;
        model = nullptr;
        ownsModel = false;
    }
}

void ModelResource::AdvanceAnimation() {
    if (!loaded || !animated) return;
    int64_t now = ZUX_NowMs();
    currentFrame += static_cast<float>((now - lastClock) / 1000.0 * model->animationRate);
    lastClock = now;
    // Also catches NaN: the frame then starts over.
    if (!(currentFrame < static_cast<float>(model->totalFrames))) currentFrame = 0.0f;
}

GLuint ModelResource::CurrentList() const {
    int count = ListCount();
    float twice = 2.0f * currentFrame;
    // A frame outside the compiled range (or NaN) selects the nearest list.
    int offset = 0;
    if (twice >= static_cast<float>(count)) offset = count > 0 ? count - 1 : 0;
    else if (twice >= 0.0f) offset = static_cast<int>(twice);
    return listBase + offset;
}

void ModelResource::DrawAt(float x, float y, float z, float angleX, float angleY,
                           float angleZ) const {
    if (!loaded || !hasLists) return;
    const float degreesPerUnit = 1.40625f;
    glEnable(GL_DEPTH_TEST);
    glPushMatrix();
    glTranslatef(x, y, z);
    if (angleY != 0.0f) glRotatef(angleY * degreesPerUnit, 0.0f, -1.0f, 0.0f);
    if (angleX != 0.0f) glRotatef(angleX * degreesPerUnit, 1.0f, 0.0f, 0.0f);
    if (angleZ != 0.0f) glRotatef(angleZ * degreesPerUnit, 0.0f, 0.0f, 1.0f);
    glCallList(CurrentList());
    glPopMatrix();
}

void ModelResource::DrawPainted(bool small, int32_t paint) const {
    const bool far = small && farList;
    const PaintSplit& lists = far ? farSplit : split;
    if (paint < 0 || lists.perPose == 0) {
        glCallList(ListFor(small));
        return;
    }
    // Both lists of an animated pair hold the same pose.
    const int pose = far || !animated ? 0 : static_cast<int>(CurrentList() - listBase) / 2;
    CallSplitPose(far ? *farModel : *model, lists, pose, paint);
}

void ModelResource::CentreModel() {
    // A model without vertices keeps zero bounds and is not moved.
    boundsMin = boundsMax = size = halfSize = centreOffset = Vector3();
    if (model->vertices.empty()) return;
    float lo[3], hi[3];
    for (int a = 0; a < 3; ++a) lo[a] = hi[a] = model->vertices[0].position[a];
    for (const msVertex& v : model->vertices) {
        for (int a = 0; a < 3; ++a) {
            if (v.position[a] < lo[a]) lo[a] = v.position[a];
            if (v.position[a] > hi[a]) hi[a] = v.position[a];
        }
    }
    float offset[3];
    for (int a = 0; a < 3; ++a) {
        float extent = hi[a] - lo[a];
        offset[a] = -lo[a] - extent * 0.5f;
    }
    for (msVertex& v : model->vertices)
        for (int a = 0; a < 3; ++a) v.position[a] += offset[a];
    // Parent indices are resolved at load; child joints are relative and stay.
    for (msJoint& j : model->joints) {
        if (j.parentIndex >= 0) continue;
        for (int a = 0; a < 3; ++a) j.position[a] += offset[a];
    }
    boundsMin = Vector3(lo[0] + offset[0], lo[1] + offset[1], lo[2] + offset[2]);
    boundsMax = Vector3(hi[0] + offset[0], hi[1] + offset[1], hi[2] + offset[2]);
    size = Vector3(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
    halfSize = Vector3(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f);
    centreOffset = Vector3(offset[0], offset[1], offset[2]);
}

void ModelResource::BuildDisplayLists() {
    if (hasLists) glDeleteLists(listBase, ListCount());
    hasLists = false;
    DeleteSplit(split);
    mesh.Build(*model);
    CompilePoses();
    // The lists hold their own copies: the arrays are not needed any more.
    mesh = ModelMesh();
}

namespace {

bool Textured(const msModel& model, int index) {
    if (index < 0 || index >= static_cast<int>(model.materials.size())) return false;
    return model.materials[static_cast<size_t>(index)].textureHandle != 0;
}

// Issues the model's pose: the welded vertices skinned once each, drawn as
// indexed strips and triangles group by group with the groups' materials.
// Texture coordinates go only with groups that show a texture (they change
// nothing elsewhere and are left out of the lists). Before each group of a
// painted material `split` is called (it closes the list being compiled and
// opens the next) and the group's ambient and diffuse are left out.
void IssueModel(msModel& model, ModelMesh& mesh, const std::vector<int>& painted = {},
                const std::function<void()>& split = nullptr) {
    glEnable(GL_DEPTH_TEST);
    if (!mesh.Built()) mesh.Build(model);
    mesh.Skin(model);
    // Client array state is not compiled into lists: it is set and cleared here.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.Positions().data());
    glNormalPointer(GL_FLOAT, 0, mesh.Normals().data());
    glTexCoordPointer(2, GL_FLOAT, 0, mesh.TexCoords().data());
    for (const ModelMesh::Range& range : mesh.Ranges()) {
        const bool paintedRange = split && IsPainted(painted, range.materialIndex);
        if (paintedRange) split();
        ModelResource::ApplyMaterialOf(model, range.materialIndex, !paintedRange);
        if (Textured(model, range.materialIndex)) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        else glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (range.count > 0)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                           mesh.Indices().data() + range.first);
        if (range.stripCount > 0)
            glDrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(range.stripCount), GL_UNSIGNED_INT,
                           mesh.Indices().data() + range.stripFirst);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    ModelResource::ApplyMaterialOf(model, -1);
}

// Where a mesh's lists split for painting: before every group of a painted material.
PaintSplit SplitFor(const ModelMesh& mesh, const std::vector<int>& painted) {
    PaintSplit out;
    for (const ModelMesh::Range& range : mesh.Ranges())
        if (IsPainted(painted, range.materialIndex)) out.materials.push_back(range.materialIndex);
    out.perPose = out.materials.empty() ? 0 : static_cast<int>(out.materials.size()) + 1;
    return out;
}

// Reserves the split's lists for `poses` poses; false when the GL has no names left.
bool ReserveSplit(PaintSplit& split, int poses) {
    split.lists = split.Lists(poses);
    split.base = glGenLists(split.lists);
    if (split.base != 0) return true;
    split = PaintSplit();
    return false;
}

// Compiles the model's current pose into the split lists of `pose`, and
// `list` as the whole pose in the model's own colours (the list every
// caller of ListFor draws).
void CompileSplitPose(msModel& model, ModelMesh& mesh, const std::vector<int>& painted, const PaintSplit& split,
                      int pose, GLuint list) {
    GLuint next = split.base + static_cast<GLuint>(pose * split.perPose);
    glNewList(next++, GL_COMPILE);
    IssueModel(model, mesh, painted, [&next] {
        glEndList();
        glNewList(next++, GL_COMPILE);
    });
    glEndList();
    glNewList(list, GL_COMPILE);
    CallSplitPose(model, split, pose, kModelsOwnColours);
    glEndList();
}

// Compiles the current pose into `list`, split when the model paints.
void CompilePose(msModel& model, ModelMesh& mesh, const std::vector<int>& painted, const PaintSplit& split,
                 int pose, GLuint list) {
    if (split.perPose > 0) {
        CompileSplitPose(model, mesh, painted, split, pose, list);
        return;
    }
    glNewList(list, GL_COMPILE);
    IssueModel(model, mesh);
    glEndList();
}

}  // namespace

void ModelResource::CompilePoses() {
    const int needed = ListsNeeded();
    DeleteSplit(split);
    if (!mesh.Built()) mesh.Build(*model);
    PaintSplit painting = SplitFor(mesh, paintMaterials);
    const int poses = animated ? needed / 2 : 1;
    if (poses <= 0) {
        currentFrame = 0.0f;
        return;
    }
    if (painting.perPose > 0 && !ReserveSplit(painting, poses)) return;
    listBase = glGenLists(needed);
    if (listBase == 0) {
        DeleteSplit(painting);
        return;
    }
    split = painting;
    if (!animated) {
        model->PoseAtFrame(-1.0f);
        currentFrame = 0.0f;
        CompilePose(*model, mesh, paintMaterials, split, 0, listBase);
        listCount = needed;
        hasLists = true;
        return;
    }
    // Both lists of a pair hold the same pose: the second only calls the first.
    for (int f = 0; f < poses; ++f) {
        GLuint first = listBase + 2 * f;
        model->PoseAtFrame(static_cast<float>(f));
        currentFrame = static_cast<float>(f);
        CompilePose(*model, mesh, paintMaterials, split, f, first);
        glNewList(first + 1, GL_COMPILE);
        glCallList(first);
        glEndList();
    }
    model->PoseAtFrame(0.0f);
    currentFrame = 0.0f;
    listCount = needed;
    hasLists = true;
}

void ModelResource::RenderGeometry() { IssueModel(*model, mesh); }

std::string FarModelPath(const std::string& modelPath) {
    const size_t n = modelPath.size();
    if (n >= 5 && strcasecmp(modelPath.c_str() + n - 5, ".ms3d") == 0)
        return modelPath.substr(0, n - 5) + ".far" + modelPath.substr(n - 5);
    return modelPath + ".far.ms3d";
}

void ModelResource::LoadFarModel(const std::string& path) {
    const std::string farPath = FarModelPath(path);
    if (!FileExists(farPath)) return;
    std::unique_ptr<msModel> far(new msModel());
    if (!far->LoadFromFile(farPath.c_str()) || !far->joints.empty() ||
        3 * static_cast<int64_t>(far->triangles.size()) > kMaxCompiledCorners) {
        farError = "Unable to load model from " + farPath + "; the model itself is drawn at every size";
        return;
    }
    // Moved as the model was, so the two lie on each other.
    for (msVertex& v : far->vertices) {
        v.position[0] += centreOffset.x;
        v.position[1] += centreOffset.y;
        v.position[2] += centreOffset.z;
    }
    ModelMesh farMesh;
    farMesh.Build(*far);
    std::vector<int> painted = PaintLikeThat(*model, paintMaterials, *far);
    PaintSplit painting = SplitFor(farMesh, painted);
    if (painting.perPose > 0 && !ReserveSplit(painting, 1)) return;
    const GLuint list = glGenLists(1);
    if (list == 0) {
        DeleteSplit(painting);
        return;
    }
    CompilePose(*far, farMesh, painted, painting, 0, list);
    farTriangles = far->triangles.size();
    ReleaseMesh(*far);
    farList = list;
    farSplit = painting;
    farPaintMaterials = painted;
    farModel = far.release();
}

void ModelResource::ApplyMaterialOf(const msModel& model, int index, bool ownColours) {
    if (index < 0 || index >= static_cast<int>(model.materials.size())) {
        static const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1.0f};
        static const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
        static const GLfloat black[] = {0.0f, 0.0f, 0.0f, 1.0f};
        glDepthMask(GL_TRUE);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glColor4f(1, 1, 1, 1);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, 0);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
        return;
    }
    const msMaterial& m = model.materials[static_cast<size_t>(index)];
    glEnable(GL_TEXTURE_2D);
    if (!m.Blended()) {
        glDisable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, m.transparency);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        if (model.transparencyMode == 0) {
            glDepthMask(GL_FALSE);
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GREATER, 0.0f);
        } else if (model.transparencyMode == 2) {
            glDepthMask(GL_TRUE);
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GREATER, model.alphaRef);
        }
    }
    if (m.mode & 0x80) {
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
    glBindTexture(GL_TEXTURE_2D, m.textureHandle);
    if (ownColours) {
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuse);
    }
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, m.emissive);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
}
