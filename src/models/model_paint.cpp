// The painted materials of a model and the colours they are lit with.
#include "models/model_paint.h"
#include <strings.h>
#include <algorithm>

namespace {

// Text made up of blanks alone comes back empty, which ParsePaintNames then leaves out.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Groups whose material index is out of range are not counted. On a tie the lowest index wins,
// because max_element returns the first maximum; -1 means the model has no materials.
int MostTriangles(const msModel& model) {
    std::vector<size_t> triangles(model.materials.size(), 0);
    for (const msGroup& g : model.groups)
        if (g.materialIndex >= 0 && g.materialIndex < static_cast<int>(triangles.size()))
            triangles[static_cast<size_t>(g.materialIndex)] += g.triangleIndices.size();
    if (triangles.empty()) return -1;
    return static_cast<int>(std::max_element(triangles.begin(), triangles.end()) - triangles.begin());
}

// Where several materials share a name, the first one is found.
int MaterialNamed(const msModel& model, const std::string& name) {
    for (size_t i = 0; i < model.materials.size(); ++i)
        if (strcasecmp(Ms3dFieldText(model.materials[i].name).c_str(), name.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

}  // namespace

PaintNames ParsePaintNames(const std::string& text) {
    PaintNames names;
    // Set even for an empty text, so a key without names paints nothing instead of falling back to
    // the material with the most triangles.
    names.given = true;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string name = Trimmed(text.substr(start, comma - start));
        if (!name.empty()) names.names.push_back(name);
        // Steps past the comma; after the last name start becomes size + 1, which ends the loop.
        // For "a, b c" start goes 0, 2, 7 with a size of 6.
        start = comma + 1;
    }
    return names;
}

std::vector<int> ResolvePaint(const msModel& model, const PaintNames& names, std::string& unresolved) {
    unresolved.clear();
    std::vector<int> painted;
    if (!names.given) {
        const int most = MostTriangles(model);
        if (most >= 0) painted.push_back(most);
        return painted;
    }
    for (const std::string& name : names.names) {
        const int index = MaterialNamed(model, name);
        if (index < 0) {
            unresolved += (unresolved.empty() ? "" : ", ") + name;
            continue;
        }
        // Two spellings of one material must not list it twice.
        if (!IsPainted(painted, index)) painted.push_back(index);
    }
    std::sort(painted.begin(), painted.end());
    return painted;
}

// The indices in painted must be valid for `from`. A name that `to` lacks is dropped without a
// report.
std::vector<int> PaintLikeThat(const msModel& from, const std::vector<int>& painted, const msModel& to) {
    std::vector<int> out;
    for (int index : painted) {
        const int named = MaterialNamed(to, Ms3dFieldText(from.materials[static_cast<size_t>(index)].name));
        if (named >= 0 && !IsPainted(out, named)) out.push_back(named);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool IsPainted(const std::vector<int>& painted, int material) {
    return std::find(painted.begin(), painted.end(), material) != painted.end();
}

void PaintColours(const msMaterial& m, int32_t paint, GLfloat ambient[4], GLfloat diffuse[4]) {
    const float a = m.ambient[0] + m.ambient[1] + m.ambient[2];
    const float d = m.diffuse[0] + m.diffuse[1] + m.diffuse[2];
    // Dividing both sums by this makes kSceneAmbient * ambientShare + diffuseShare equal 1. With
    // ambient 0.2 and diffuse 0.8 in each channel, a = 0.6, d = 2.4 and lit = 3.12, so the shares
    // are about 0.192 and 0.769.
    const float lit = kSceneAmbient * a + d;
    // A black material has no share to keep: the shipped content's own.
    const float ambientShare = lit > 0.0f ? a / lit : 0.37f;
    const float diffuseShare = lit > 0.0f ? d / lit : 0.55f;
    const float rgb[3] = {static_cast<float>((paint >> 16) & 0xFF) / 255.0f,
                          static_cast<float>((paint >> 8) & 0xFF) / 255.0f,
                          static_cast<float>(paint & 0xFF) / 255.0f};
    for (int c = 0; c < 3; ++c) {
        ambient[c] = rgb[c] * ambientShare;
        diffuse[c] = rgb[c] * diffuseShare;
    }
    // The paint has no alpha of its own, so the material's is kept.
    ambient[3] = m.ambient[3];
    diffuse[3] = m.diffuse[3];
}

// Resetting the split afterwards means a second call deletes nothing.
void DeleteSplit(PaintSplit& split) {
    if (split.lists > 0 && split.base != 0) glDeleteLists(split.base, split.lists);
    split = PaintSplit();
}

void CallSplitPose(const msModel& model, const PaintSplit& split, int pose, int32_t paint) {
    // With perPose 3, pose 2 starts at base + 6: that list is called as it is, then base + 7 with
    // materials[0] and base + 8 with materials[1]. The first call is made without looking at
    // perPose, so callers must not pass an empty split.
    const GLuint first = split.base + static_cast<GLuint>(pose * split.perPose);
    glCallList(first);
    for (int k = 1; k < split.perPose; ++k) {
        const int index = split.materials[static_cast<size_t>(k - 1)];
        const msMaterial& m = model.materials[static_cast<size_t>(index)];
        // The lists from a painted group on leave out ambient and diffuse, so both must be set
        // before each call or the previous material's would remain.
        if (paint < 0) {
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambient);
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuse);
        } else {
            GLfloat ambient[4], diffuse[4];
            PaintColours(m, paint, ambient, diffuse);
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        }
        glCallList(first + static_cast<GLuint>(k));
    }
}
