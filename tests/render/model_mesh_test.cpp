// ModelMesh: welding corners into shared vertices, and skinning once per
// vertex giving every corner what skinning the corner on its own gives; and
// the compiled poses issuing the very vertices the reference lists issue.
// gtest first: the X11 headers behind AllegroGL define names gtest uses.
#include <gtest/gtest.h>
#include "ms3d_fixtures.h"
#include "render/model_mesh.h"
#include "render/model_resource.h"
#include "support/gl_env.h"
#include "support/reference_lists.h"
#include <allegro.h>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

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
    const uint32_t expected[][2] = {{0, 6}, {6, 6}, {12, 0}};
    for (size_t g = 0; g < 3; ++g) {
        EXPECT_EQ(mesh.Ranges()[g].first, expected[g][0]) << g;
        EXPECT_EQ(mesh.Ranges()[g].count, expected[g][1]) << g;
        EXPECT_EQ(mesh.Ranges()[g].materialIndex, m.groups[g].materialIndex) << g;
    }
    const std::vector<uint32_t> indices(mesh.Indices().begin(), mesh.Indices().end());
    EXPECT_EQ(indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9}));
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
        size_t corner = 0;
        for (const msGroup& g : m.groups)
            for (uint16_t ti : g.triangleIndices)
                for (int k = 0; k < 3; ++k, ++corner) {
                    const msTriangle& t = m.triangles[ti];
                    const msVertex& v = m.vertices[t.vertexIndices[k]];
                    float position[3], normal[3];
                    m.SkinPosition(v, position);
                    m.SkinNormal(v, t.vertexNormals[k], normal);
                    const uint32_t w = mesh.Indices()[corner];
                    for (int a = 0; a < 3; ++a) {
                        ASSERT_NEAR(mesh.Positions()[3 * w + a], position[a], 1e-5f) << corner;
                        ASSERT_NEAR(mesh.Normals()[3 * w + a], normal[a], 1e-5f) << corner;
                    }
                    ASSERT_EQ(mesh.TexCoords()[2 * w], t.s[k]);
                    ASSERT_EQ(mesh.TexCoords()[2 * w + 1], t.t[k]);
                }
        EXPECT_EQ(corner, mesh.Indices().size());
    }
}

// Everything a list draws, as GL's feedback mode reports it: each triangle's
// window position, lit colour and texture coordinate at every corner.
std::vector<float> Feedback(GLuint list) {
    std::vector<float> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glCallList(list);
    const GLint used = glRenderMode(GL_RENDER);
    buffer.resize(used > 0 ? static_cast<size_t>(used) : 0);
    return buffer;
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
        const std::vector<float> own = Feedback(resource.listBase + i);
        const std::vector<float> expected = Feedback(reference + i);
        ASSERT_EQ(own.size(), expected.size());
        ASSERT_GT(own.size(), 200u * 3u * 10u) << "every triangle is reported";
        for (size_t k = 0; k < own.size(); ++k)
            ASSERT_NEAR(own[k], expected[k], 1e-5f * (1.0f + std::fabs(expected[k]))) << k;
    }
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glDeleteLists(reference, resource.ListCount());
    resource.Free();
}

}  // namespace
