// Painting: the paint key's names and what they resolve to, the split lists
// that draw exactly the model's own picture as made and the paint on the
// painted materials only, for the model and its far model alike.
#include <gtest/gtest.h>
#include "models/model_paint.h"
#include "models/model_resource.h"
#include "support/gl_env.h"
#include "support/ms3d_fixtures.h"
#include "support/ortho_view.h"
#include <GL/gl.h>

namespace {

msMaterial Coloured(const std::string& name, float r, float g, float b) {
    msMaterial m = MakeMaterial(name);
    const float c[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        m.ambient[i] = 0.42f * c[i];
        m.diffuse[i] = 0.62f * c[i];
    }
    m.ambient[3] = m.diffuse[3] = 1.0f;
    return m;
}

// Three quads side by side: "skin" (x -9..-3), "belly" (-3..3) and "skin" again (3..9).
void ThreeQuads(msModel& m) {
    m.materials.push_back(Coloured("Skin", 0.2f, 0.8f, 0.2f));
    m.materials.push_back(Coloured("belly", 0.2f, 0.2f, 0.8f));
    AddQuad(m, -9, -3, -3, 3, 0, 0);
    AddQuad(m, -3, -3, 3, 3, 0, 1);
    AddQuad(m, 3, -3, 9, 3, 0, 0);
}

TEST(PaintNames, ResolveByNameOrTheLargestMaterial) {
    msModel m;
    ThreeQuads(m);
    AddQuad(m, 0, 0, 1, 1, 0, 1);
    AddQuad(m, 0, 0, 1, 1, 0, 1);  // belly now covers 6 triangles, skin 4
    const struct {
        const char* what;
        PaintNames names;
        std::vector<int> painted;
        std::string unresolved;
    } cases[] = {
        {"no key: the largest", PaintNames(), {1}, ""},
        {"one name, any case", ParsePaintNames("SKIN"), {0}, ""},
        {"two names", ParsePaintNames(" belly ,skin"), {0, 1}, ""},
        {"a name twice", ParsePaintNames("skin, Skin"), {0}, ""},
        {"an empty key paints nothing", ParsePaintNames(""), {}, ""},
        {"a name no material has", ParsePaintNames("skin, fur, scales"), {0}, "fur, scales"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string unresolved;
        EXPECT_EQ(ResolvePaint(m, c.names, unresolved), c.painted);
        EXPECT_EQ(unresolved, c.unresolved);
    }
    EXPECT_EQ(ParsePaintNames("eye white, iris").names, (std::vector<std::string>{"eye white", "iris"}));
    msModel none;
    std::string unresolved;
    EXPECT_TRUE(ResolvePaint(none, PaintNames(), unresolved).empty()) << "no materials, nothing painted";
}

TEST(PaintColours, FullLightShowsThePaint) {
    const msMaterial m = Coloured("skin", 0.5f, 0.5f, 0.5f);
    GLfloat ambient[4], diffuse[4];
    PaintColours(m, 0xFF8000, ambient, diffuse);
    EXPECT_NEAR(kSceneAmbient * ambient[0] + diffuse[0], 1.0f, 1e-5f);
    EXPECT_NEAR(kSceneAmbient * ambient[1] + diffuse[1], 128 / 255.0f, 1e-5f);
    EXPECT_EQ(ambient[2], 0.0f);
    EXPECT_NEAR(ambient[0] / diffuse[0], 0.42f / 0.62f, 1e-5f) << "the material's own share of ambient light";
    EXPECT_EQ(diffuse[3], m.diffuse[3]);
}

class PaintedListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit(1024, 768)) GTEST_SKIP() << "no display";
        dir = MakeTempDir();
    }
    void TearDown() override {
        painted.Free();
        plain.Free();
    }
    std::string Write(const msModel& m, const std::string& name) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(WriteMs3dFile(path, m));
        return path;
    }
    // Lit by the GL's ambient light alone, so a pixel is the material's ambient.
    static void Light() {
        const GLfloat full[] = {1, 1, 1, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, full);
        glEnable(GL_LIGHTING);
    }
    static void Unlight() {
        const GLfloat usual[] = {0.2f, 0.2f, 0.2f, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, usual);
        glDisable(GL_LIGHTING);
    }
    std::vector<Pixel> Row() { return {At(-6, 0), At(0, 0), At(6, 0)}; }
    std::vector<Pixel> Drawn(const ModelResource& r, bool small, int32_t paint) {
        SetupView();
        Light();
        r.DrawPainted(small, paint);
        Unlight();
        return Row();
    }

    std::string dir;
    ModelResource painted, plain;
};

TEST_F(PaintedListsTest, AsMadeIsTheModelsOwnPictureAndThePaintGoesOnItsMaterialOnly) {
    msModel m;
    ThreeQuads(m);
    const std::string path = Write(m, "body.ms3d");
    painted.paintNames = ParsePaintNames("skin");
    ASSERT_TRUE(painted.LoadModel(path.c_str()));
    plain.paintNames = ParsePaintNames("");
    ASSERT_TRUE(plain.LoadModel(path.c_str()));
    EXPECT_EQ(painted.split.perPose, 3) << "split before each of the two skin groups";
    EXPECT_EQ(plain.split.perPose, 0);
    EXPECT_EQ(painted.ListCount(), 1) << "one list to call, as before";

    const std::vector<Pixel> own = Drawn(plain, false, kModelsOwnColours);
    ASSERT_GT(own[0].g, own[0].r + 40);
    ASSERT_GT(own[1].b, own[1].r + 40);
    EXPECT_EQ(Drawn(painted, false, kModelsOwnColours), own) << "as made";
    SetupView();
    Light();
    glCallList(painted.CurrentList());
    Unlight();
    EXPECT_EQ(Row(), own) << "the one list draws the model as made";

    const std::vector<Pixel> red = Drawn(painted, false, 0xFF0000);
    for (const Pixel& p : {red[0], red[2]}) {
        EXPECT_GT(p.r, 60);
        EXPECT_LT(p.g, 5);
        EXPECT_LT(p.b, 5);
    }
    EXPECT_EQ(red[1], own[1]) << "the belly keeps its colour";
    // A painted draw leaves nothing behind: the model as made again.
    EXPECT_EQ(Drawn(painted, false, kModelsOwnColours), own);
}

TEST_F(PaintedListsTest, TheFarModelPaintsTheMaterialOfTheSameName) {
    msModel m;
    ThreeQuads(m);
    const std::string path = Write(m, "part.ms3d");
    msModel far;
    far.materials.push_back(Coloured("belly", 0.2f, 0.2f, 0.8f));
    far.materials.push_back(Coloured("skin", 0.2f, 0.8f, 0.2f));
    AddQuad(far, -9, -3, -3, 3, 0, 1);
    AddQuad(far, -3, -3, 3, 3, 0, 0);
    AddQuad(far, 3, -3, 9, 3, 0, 1);
    Write(far, "part.far.ms3d");
    painted.paintNames = ParsePaintNames("skin");
    ASSERT_TRUE(painted.LoadModel(path.c_str()));
    ASSERT_NE(painted.farList, 0u);
    EXPECT_EQ(painted.farPaintMaterials, std::vector<int>{1});
    const std::vector<Pixel> own = Drawn(painted, true, kModelsOwnColours);
    const std::vector<Pixel> red = Drawn(painted, true, 0xFF0000);
    EXPECT_GT(red[0].r, 60);
    EXPECT_LT(red[0].g, 5);
    EXPECT_GT(red[2].r, 60);
    EXPECT_EQ(red[1], own[1]);
    EXPECT_GT(own[0].g, own[0].r + 40);
    const GLuint base = painted.farSplit.base;
    painted.Free();
    EXPECT_FALSE(glIsList(base)) << "the split lists go with the model";
}

TEST_F(PaintedListsTest, AnAnimatedModelKeepsItsListsAndPaintsThePoseShown) {
    msModel m;
    ThreeQuads(m);
    m.joints.push_back(MakeJoint("root", ""));
    m.totalFrames = 4;
    m.animationRate = 1;
    const std::string path = Write(m, "moving.ms3d");
    painted.paintNames = ParsePaintNames("belly");
    ASSERT_TRUE(painted.LoadModel(path.c_str()));
    ASSERT_TRUE(painted.animated);
    EXPECT_EQ(painted.ListCount(), 8) << "two names a frame, as without paint";
    EXPECT_EQ(painted.split.lists, 4 * 2);
    for (float frame : {0.0f, 2.6f, 3.9f}) {
        SCOPED_TRACE(frame);
        painted.currentFrame = frame;
        const std::vector<Pixel> red = Drawn(painted, false, 0xFF0000);
        EXPECT_GT(red[1].r, 60);
        EXPECT_LT(red[1].b, 5);
        EXPECT_GT(red[0].g, red[0].r + 40);
    }
}

}  // namespace
