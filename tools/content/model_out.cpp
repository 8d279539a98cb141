// Generated mesh -> msModel -> MS3D file, through the repository's writer.
#include "model_out.h"
#include "ms3d/ms3d_writer.h"
#include <cstdio>
#include <cstring>

namespace {

// Checks a generated mesh, converts it to an msModel and writes that as an MS3D file. WriteModel
// first refuses meshes whose winding and normals disagree or whose closed pieces face inwards. It
// then gathers the pieces material by material into shared vertex and triangle lists, adds the
// joints if a skeleton is given, and passes the model to WriteMs3dFile. Each failure prints a
// message with the path and returns false.
void CopyName(char* dst, size_t size, const std::string& src) {
    // Zeroing first pads the field, and copying at most size - 1 bytes keeps a terminator: a
    // 32-byte field holds up to 31 bytes of name.
    memset(dst, 0, size);
    memcpy(dst, src.data(), std::min(src.size(), size - 1));
}

void Fill(float dst[4], const std::array<float, 4>& src, float alpha) {
    for (int i = 0; i < 3; ++i) dst[i] = src[i];
    dst[3] = alpha;
}

}  // namespace

bool WriteModel(const std::string& path, const Mesh& mesh, const Skeleton* skeleton, const ModelExtras& extras) {
    if (int bad = CountBadCorners(mesh)) {
        fprintf(stderr, "%s: %d corners face against their triangles\n", path.c_str(), bad);
        return false;
    }
    // A piece with both winding and normals reversed passes the corner check, so the volume has to
    // catch it. Zero is refused too, which includes a closed piece without triangles.
    for (const auto& piece : mesh.pieces) {
        if (piece.closed && SignedVolume(piece) <= 0) {
            fprintf(stderr, "%s: a closed piece faces inwards\n", path.c_str());
            return false;
        }
    }
    msModel model;
    // One group per material, in material order, so each list binds each material once.
    for (size_t mi = 0; mi < mesh.materials.size(); ++mi) {
        const Material& m = mesh.materials[mi];
        msMaterial mat;
        CopyName(mat.name, sizeof mat.name, m.name);
        Fill(mat.ambient, m.ambient, m.transparency);
        Fill(mat.diffuse, m.diffuse, m.transparency);
        Fill(mat.specular, m.specular, m.transparency);
        Fill(mat.emissive, m.emissive, m.transparency);
        mat.shininess = m.shininess;
        mat.transparency = m.transparency;
        mat.mode = m.mode;
        CopyName(mat.texture, sizeof mat.texture, m.texture);
        model.materials.push_back(mat);

        msGroup group;
        CopyName(group.name, sizeof group.name, m.name);
        group.materialIndex = static_cast<int8_t>(mi);
        for (const auto& piece : mesh.pieces) {
            if (piece.material != int(mi)) continue;
            // Piece indices start at 0, so they are shifted by the vertices already in the model:
            // after a piece of 425 vertices, index 3 becomes 428.
            size_t base = model.vertices.size();
            for (const auto& v : piece.vertices) {
                msVertex out;
                out.position[0] = float(v.p.x);
                out.position[1] = float(v.p.y);
                out.position[2] = float(v.p.z);
                out.bone = static_cast<int8_t>(skeleton ? v.bone : -1);
                out.referenceCount = 1;
                out.extraBones[0] = out.extraBones[1] = out.extraBones[2] = -1;
                // Weights are percentages that add up to 100: a weight of 70 gives 70 to bone and
                // 30 to bone2.
                if (skeleton && v.bone2 >= 0) {
                    out.extraBones[0] = static_cast<int8_t>(v.bone2);
                    out.weights[0] = static_cast<uint8_t>(v.weight);
                    out.weights[1] = static_cast<uint8_t>(100 - v.weight);
                }
                model.vertices.push_back(out);
            }
            for (const auto& t : piece.triangles) {
                msTriangle tri;
                tri.smoothingGroup = 1;
                // The group is pushed only after its triangles, so the current count is the index
                // it will get. This can fall behind mi, because materials without triangles get no
                // group.
                tri.groupIndex = static_cast<uint8_t>(model.groups.size());
                for (int k = 0; k < 3; ++k) {
                    const Vertex& v = piece.vertices[t.v[k]];
                    tri.vertexIndices[k] = static_cast<uint16_t>(base + t.v[k]);
                    // Normals and texture coordinates go into the triangle corners, while position
                    // and bones stay with the vertex.
                    tri.vertexNormals[k][0] = float(v.n.x);
                    tri.vertexNormals[k][1] = float(v.n.y);
                    tri.vertexNormals[k][2] = float(v.n.z);
                    tri.s[k] = float(v.s);
                    tri.t[k] = float(v.t);
                }
                group.triangleIndices.push_back(static_cast<uint16_t>(model.triangles.size()));
                model.triangles.push_back(tri);
            }
        }
        if (!group.triangleIndices.empty()) model.groups.push_back(group);
        // Triangles refer to vertices, and groups to triangles, by 16-bit index. A larger model
        // would have wrapped in the casts above, so it is dropped here before anything is written.
        if (model.vertices.size() > 65535 || model.triangles.size() > 65535) {
            fprintf(stderr, "%s: too many vertices or triangles\n", path.c_str());
            return false;
        }
    }
    // Without a skeleton the model has no joints and zero frames, and the rate is just a default.
    model.animationRate = skeleton ? skeleton->animationRate : 24.0f;
    model.currentTime = 0.0f;
    model.totalFrames = skeleton ? skeleton->totalFrames : 0;
    if (skeleton) {
        for (const auto& js : skeleton->joints) {
            msJoint j;
            CopyName(j.name, sizeof j.name, js.name);
            CopyName(j.parentName, sizeof j.parentName, js.parent);
            j.position[0] = float(js.position.x);
            j.position[1] = float(js.position.y);
            j.position[2] = float(js.position.z);
            for (const auto& k : js.rotationKeys) {
                msKeyframe key;
                key.time = float(k.frame);
                key.value[0] = float(k.value.x);
                key.value[1] = float(k.value.y);
                key.value[2] = float(k.value.z);
                j.rotationKeys.push_back(key);
            }
            j.colour[0] = 1.0f;
            j.colour[1] = 0.8f;
            j.colour[2] = 0.2f;
            model.joints.push_back(j);
        }
    }
    model.comment = extras.comment;
    model.transparencyMode = extras.transparencyMode;
    if (!WriteMs3dFile(path, model)) {
        fprintf(stderr, "%s: cannot write\n", path.c_str());
        return false;
    }
    return true;
}
