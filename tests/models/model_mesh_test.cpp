// ModelMesh: welding corners into shared vertices, and skinning once per
// vertex giving every corner what skinning the corner on its own gives; and
// the compiled poses issuing the very vertices the reference lists issue.
// gtest first: the X11 headers behind AllegroGL define names gtest uses.
#include <gtest/gtest.h>
#include "support/ms3d_fixtures.h"
#include "models/model_mesh.h"
#include "models/model_resource.h"
#include "support/gl_env.h"
#include "support/reference_lists.h"
#include <allegro.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace {

// A range's triangles, each turned to start at its lowest corner (which keeps
// its winding) and sorted: what is drawn, whatever the order.
std::vector<std::array<uint32_t, 3>> DrawnTriangles(const ModelMesh& mesh, const ModelMesh::Range& range) {
    const std::vector<uint32_t> corners = mesh.RangeTriangles(range);
    std::vector<std::array<uint32_t, 3>> out;
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        std::array<uint32_t, 3> t = {corners[i], corners[i + 1], corners[i + 2]};
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        out.push_back(t);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A grid of rows x columns quads on `joints` chained joints, every vertex
// weighted over three of them, every joint swinging over `frames` frames.
void BuildSwingingGrid(msModel& m, int rows, int columns, int joints, int frames) {
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            msVertex v;
            v.position[0] = static_cast<float>(c);
            v.position[1] = static_cast<float>(r);
            v.position[2] = 0.1f * static_cast<float>((r * 7 + c * 3) % 5);
            v.bone = static_cast<int8_t>(r * joints / (rows + 1));
            v.extraBones[0] = static_cast<int8_t>((v.bone + 1) % joints);
            v.extraBones[1] = static_cast<int8_t>((v.bone + 2) % joints);
            v.extraBones[2] = -1;
            v.weights[0] = 50;
            v.weights[1] = 30;
            v.weights[2] = 15;
            m.vertices.push_back(v);
        }
    m.materials = {MakeMaterial("front"), MakeMaterial("back")};
    for (int g = 0; g < 2; ++g) {
        msGroup group;
        SetField(group.name, "half" + std::to_string(g));
        group.materialIndex = static_cast<int8_t>(g);
        m.groups.push_back(group);
    }
    auto at = [&](int r, int c) { return static_cast<uint16_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const uint16_t q[4] = {at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)};
            const uint16_t halves[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
            for (const auto& corners : halves) {
                msTriangle t;
                for (int k = 0; k < 3; ++k) {
                    const msVertex& v = m.vertices[corners[k]];
                    t.vertexIndices[k] = corners[k];
                    // Smooth normals leaning with the height, texture by position.
                    const float lean = 0.05f * v.position[1];
                    const float length = std::sqrt(1.0f + lean * lean);
                    t.vertexNormals[k][1] = lean / length;
                    t.vertexNormals[k][2] = -1.0f / length;
                    t.s[k] = v.position[0] / columns;
                    t.t[k] = v.position[1] / rows;
                }
                m.groups[c < columns / 2 ? 0 : 1].triangleIndices.push_back(
                    static_cast<uint16_t>(m.triangles.size()));
                m.triangles.push_back(t);
            }
        }
    for (int j = 0; j < joints; ++j) {
        m.joints.push_back(MakeJoint("j" + std::to_string(j), j ? "j" + std::to_string(j - 1) : "",
                                     0, j ? 1.5f : 0, 0));
        for (int f = 0; f <= frames; f += 3) {
            m.joints[j].rotationKeys.push_back(Key(f, 0.2f * std::sin(0.3f * f + j), 0.1f * j,
                                                   0.25f * std::cos(0.2f * f)));
            m.joints[j].positionKeys.push_back(Key(f, 0.5f * std::sin(0.1f * f), 0, 0.1f * j));
        }
    }
    m.totalFrames = frames;
    m.animationRate = 1.0f;
}

TEST(ModelMeshTest, WeldsCornersThatAgreeInVertexNormalAndTextureCoordinate) {
    msModel m;
    AddQuad(m, 0, 0, 1, 1, 0, -1);  // two triangles sharing two corners: 4 vertices
    AddQuad(m, 2, 0, 3, 1, 0, -1);
    // The second quad's first triangle gets another normal at one corner and
    // another texture coordinate at another: those corners stand apart.
    m.triangles[2].vertexNormals[0][0] = 0.5f;
    m.triangles[2].t[2] = 0.25f;
    m.groups.push_back(msGroup());  // an empty group keeps its empty range
    ModelMesh mesh;
    EXPECT_FALSE(mesh.Built());
    mesh.Build(m);
    ASSERT_TRUE(mesh.Built());
    EXPECT_EQ(mesh.VertexCount(), 4u + 6u);
    ASSERT_EQ(mesh.Ranges().size(), 3u);
    using Triangles = std::vector<std::array<uint32_t, 3>>;
    const Triangles expected[] = {{{0, 1, 2}, {0, 2, 3}}, {{4, 5, 6}, {7, 8, 9}}, {}};
    for (size_t g = 0; g < 3; ++g) {
        EXPECT_EQ(DrawnTriangles(mesh, mesh.Ranges()[g]), expected[g]) << g;
        EXPECT_EQ(mesh.Ranges()[g].materialIndex, m.groups[g].materialIndex) << g;
    }
    // The first quad's halves share an edge: a strip of four corners; the
    // second's share none and stay triangles.
    EXPECT_EQ(mesh.Ranges()[0].stripCount, 4u);
    EXPECT_EQ(mesh.Ranges()[0].count, 0u);
    EXPECT_EQ(mesh.Ranges()[1].stripCount, 0u);
    EXPECT_EQ(mesh.Ranges()[1].count, 6u);
}

TEST(ModelMeshTest, SkinningOncePerVertexGivesEveryCornerItsOwnSkinning) {
    msModel m;
    BuildSwingingGrid(m, 12, 10, 4, 30);
    m.BuildSkeleton();
    ModelMesh mesh;
    mesh.Build(m);
    EXPECT_EQ(mesh.VertexCount(), m.vertices.size()) << "smooth corners weld to the vertices";
    for (float frame : {-1.0f, 0.0f, 7.0f, 13.5f, 29.0f}) {
        SCOPED_TRACE(frame);
        m.PoseAtFrame(frame);
        mesh.Skin(m);
        // Every vertex of the grid has a texture coordinate of its own: the
        // drawn triangles are found by them.
        using Key = std::array<float, 6>;
        using Coords = std::array<std::pair<float, float>, 3>;
        // The corner a triangle is turned to start at: its lowest coordinate.
        auto firstOf = [](const Coords& st) {
            size_t first = 0;
            for (size_t k = 1; k < 3; ++k)
                if (st[k] < st[first]) first = k;
            return first;
        };
        auto keyOf = [&](const Coords& st) {
            const size_t first = firstOf(st);
            Key key;
            for (size_t k = 0; k < 3; ++k) {
                key[2 * k] = st[(first + k) % 3].first;
                key[2 * k + 1] = st[(first + k) % 3].second;
            }
            return key;
        };
        std::map<Key, std::array<float, 18>> expected;  // position and normal per corner
        for (const msGroup& g : m.groups)
            for (uint16_t ti : g.triangleIndices) {
                const msTriangle& t = m.triangles[ti];
                Coords st;
                for (int k = 0; k < 3; ++k) st[k] = {t.s[k], t.t[k]};
                std::array<float, 18> corners;
                const size_t first = firstOf(st);
                for (size_t k = 0; k < 3; ++k) {
                    const size_t c = (first + k) % 3;
                    m.SkinPosition(m.vertices[t.vertexIndices[c]], &corners[6 * k]);
                    m.SkinNormal(m.vertices[t.vertexIndices[c]], t.vertexNormals[c], &corners[6 * k + 3]);
                }
                expected[keyOf(st)] = corners;
            }
        size_t drawn = 0;
        std::set<Key> seen;
        for (const ModelMesh::Range& range : mesh.Ranges()) {
            const std::vector<uint32_t> corners = mesh.RangeTriangles(range);
            for (size_t i = 0; i + 2 < corners.size(); i += 3, ++drawn) {
                Coords st;
                for (size_t k = 0; k < 3; ++k)
                    st[k] = {mesh.TexCoords()[2 * corners[i + k]], mesh.TexCoords()[2 * corners[i + k] + 1]};
                const auto found = expected.find(keyOf(st));
                ASSERT_NE(found, expected.end()) << "triangle " << drawn << " is one of the model's";
                EXPECT_TRUE(seen.insert(found->first).second) << "triangle " << drawn << " drawn twice";
                const size_t first = firstOf(st);
                for (size_t k = 0; k < 3; ++k) {
                    const uint32_t w = corners[i + (first + k) % 3];
                    for (int a = 0; a < 3; ++a) {
                        ASSERT_NEAR(mesh.Positions()[3 * w + a], found->second[6 * k + a], 1e-5f) << drawn;
                        ASSERT_NEAR(mesh.Normals()[3 * w + a], found->second[6 * k + 3 + a], 1e-5f) << drawn;
                    }
                }
            }
        }
        EXPECT_EQ(drawn, m.triangles.size()) << "every triangle drawn once";
    }
}

// Everything a list draws, as GL's feedback mode reports it: each triangle's
// window position, lit colour and texture coordinate at every corner, turned
// to start at its lowest corner on screen (which keeps its winding) and sorted,
// since opaque groups are drawn in strips in an order of their own.
using FedTriangle = std::array<float, 3 * 11>;
std::vector<FedTriangle> Feedback(GLuint list) {
    std::vector<float> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glCallList(list);
    const GLint used = glRenderMode(GL_RENDER);
    buffer.resize(used > 0 ? static_cast<size_t>(used) : 0);
    // Pixel positions, rounded, decide: the two compiles differ in the last bits.
    auto at = [](const float* corner) {
        return std::make_pair(std::lround(corner[0] * 64), std::lround(corner[1] * 64));
    };
    std::vector<FedTriangle> out;
    for (size_t i = 0; i + 2 + 33 <= buffer.size(); i += 2 + 33) {
        EXPECT_EQ(buffer[i], GL_POLYGON_TOKEN);
        EXPECT_EQ(buffer[i + 1], 3.0f);
        const float* corners = &buffer[i + 2];
        // Strips are joined by triangles with two equal corners, which draw nothing.
        auto same = [&](int a, int b) { return std::equal(corners + 11 * a, corners + 11 * a + 3, corners + 11 * b); };
        if (same(0, 1) || same(1, 2) || same(0, 2)) continue;
        int first = 0;
        for (int k = 1; k < 3; ++k)
            if (at(corners + 11 * k) < at(corners + 11 * first)) first = k;
        FedTriangle t;
        for (int k = 0; k < 3; ++k)
            std::copy_n(corners + 11 * ((first + k) % 3), 11, t.begin() + 11 * k);
        out.push_back(t);
    }
    auto key = [&](const FedTriangle& t) {
        return std::make_tuple(at(&t[0]), at(&t[11]), at(&t[22]));
    };
    std::stable_sort(out.begin(), out.end(),
                     [&](const FedTriangle& a, const FedTriangle& b) { return key(a) < key(b); });
    return out;
}

TEST(ModelMeshTest, CompiledPosesIssueWhatTheReferenceListsIssue) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    msModel m;
    BuildSwingingGrid(m, 12, 10, 4, 30);
    m.materials[1].transparency = 0.5f;  // a blended group too
    const std::string path = MakeTempDir() + "/grid.ms3d";
    ASSERT_TRUE(WriteMs3dFile(path, m));
    ModelResource resource;
    ASSERT_TRUE(resource.LoadModel(path.c_str()));
    ASSERT_TRUE(resource.animated);
    const GLuint reference = CompileReferenceLists(resource);
    ASSERT_NE(reference, 0u);

    // Lit from the side, every face kept, the grid filling much of the view.
    glViewport(0, 0, SCREEN_W, SCREEN_H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -50, 50);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    const GLfloat direction[] = {0.3f, 0.5f, -1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    for (int i = 0; i < resource.ListCount(); i += 7) {
        SCOPED_TRACE(i);
        const std::vector<FedTriangle> own = Feedback(resource.listBase + i);
        const std::vector<FedTriangle> expected = Feedback(reference + i);
        ASSERT_EQ(expected.size(), 2u * 12u * 10u) << "every triangle is reported";
        ASSERT_EQ(own.size(), expected.size());
        // Positions and lit colours; the grid's materials have no texture, so
        // their texture coordinates change nothing and are left out of the lists.
        for (size_t t = 0; t < own.size(); ++t)
            for (size_t k = 0; k < own[t].size(); ++k) {
                if (k % 11 >= 7) continue;
                ASSERT_NEAR(own[t][k], expected[t][k], 1e-5f * (1.0f + std::fabs(expected[t][k])))
                    << "triangle " << t << ", value " << k;
            }
    }
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glDeleteLists(reference, resource.ListCount());
    resource.Free();
}

}  // namespace
