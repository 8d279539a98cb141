// Far models: the lighter model beside a static one, drawn in its place when
// the figure shows small, and what happens when there is none or it is bad.
// gtest first: the X11 headers behind AllegroGL define names gtest uses.
#include <gtest/gtest.h>
#include "game/game_data.h"
#include "support/ms3d_fixtures.h"
#include "support/ortho_view.h"
#include "figure/figure.h"
#include "figure/figure_placement.h"
#include "models/model_resource.h"
#include "support/gl_env.h"
#include <GL/gl.h>
#include <allegro.h>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

class FarModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit(1024, 768)) GTEST_SKIP() << "no display";
        dir = MakeTempDir();
    }
    void TearDown() override { resource.Free(); }
    std::string Write(const msModel& m, const std::string& name) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(WriteMs3dFile(path, m));
        return path;
    }
    // Draws the list ListFor(small) names and returns whether (x, y) is lit.
    bool Draws(bool small, float x, float y) {
        SetupView();
        glCallList(resource.ListFor(small));
        return Lit(At(x, y));
    }

    std::string dir;
    ModelResource resource;
};

TEST(FarModelPath, BesideTheModel) {
    const struct {
        const char* model;
        const char* far;
    } cases[] = {
        {"data/eyes/blue_l.ms3d", "data/eyes/blue_l.far.ms3d"},
        {"extras/hats/WIZARD.MS3D", "extras/hats/WIZARD.far.MS3D"},
        {"odd.name", "odd.name.far.ms3d"},
        {".ms3d", ".far.ms3d"},
    };
    for (const auto& c : cases) EXPECT_EQ(FarModelPath(c.model), c.far) << c.model;
}

TEST_F(FarModelTest, DrawnSmallWithTheFarModelInTheModelsPlace) {
    // The model is a wide quad away from the origin; its far model is a
    // narrow one in the same coordinates, so both are moved by the model's
    // centring and land on each other.
    msModel near, far;
    AddQuad(near, 10, 4, 30, 8, 0, -1);
    AddQuad(far, 18, 4, 22, 8, 0, -1);
    const std::string path = Write(near, "part.ms3d");
    Write(far, "part.far.ms3d");
    ASSERT_TRUE(resource.LoadModel(path.c_str()));
    ASSERT_NE(resource.farList, 0u);
    EXPECT_TRUE(glIsList(resource.farList));
    EXPECT_EQ(resource.farError, "");
    EXPECT_EQ(resource.ListFor(false), resource.CurrentList());
    EXPECT_EQ(resource.ListFor(true), resource.farList);
    EXPECT_TRUE(Draws(false, -8, 0));
    EXPECT_TRUE(Draws(true, 0, 0));
    EXPECT_FALSE(Draws(true, -8, 0)) << "the narrow far model, not the wide model";
    EXPECT_FALSE(Draws(true, 0, 3)) << "centred as the model was";
    EXPECT_TRUE(Draws(true, 1.5f, 1.5f));
    const GLuint farList = resource.farList;
    resource.Free();
    EXPECT_EQ(resource.farList, 0u);
    EXPECT_FALSE(glIsList(farList));
}

TEST_F(FarModelTest, WithoutAFarModelTheModelIsDrawnAtEverySize) {
    msModel near;
    AddQuad(near, -2, -2, 2, 2, 0, -1);
    ASSERT_TRUE(resource.LoadModel(Write(near, "plain.ms3d").c_str()));
    EXPECT_EQ(resource.farList, 0u);
    EXPECT_EQ(resource.farError, "");
    EXPECT_EQ(resource.ListFor(true), resource.CurrentList());
}

TEST_F(FarModelTest, ABadOrAnimatedFarModelIsLeftOutAndNamed) {
    msModel near, animated;
    AddQuad(near, -2, -2, 2, 2, 0, -1);
    AddQuad(animated, -1, -1, 1, 1, 0, -1, 0);
    animated.joints.push_back(MakeJoint("root", ""));
    animated.totalFrames = 2;
    std::ofstream(dir + "/broken.far.ms3d") << "MS3D000000 but nothing after";
    Write(animated, "moving.far.ms3d");
    for (const char* name : {"broken", "moving"}) {
        SCOPED_TRACE(name);
        const std::string path = Write(near, std::string(name) + ".ms3d");
        ASSERT_TRUE(resource.LoadModel(path.c_str())) << "the model itself still loads";
        EXPECT_EQ(resource.farList, 0u);
        EXPECT_EQ(resource.farError, "Unable to load model from " + FarModelPath(path) +
                                         "; the model itself is drawn at every size");
        EXPECT_EQ(resource.ListFor(true), resource.CurrentList());
        resource.Free();
        EXPECT_EQ(resource.farError, "");
    }
}

TEST_F(FarModelTest, AnAnimatedModelHasNoFarModel) {
    msModel animated, far;
    AddQuad(animated, -1, -1, 1, 1, 0, -1, 0);
    animated.joints.push_back(MakeJoint("root", ""));
    animated.totalFrames = 2;
    AddQuad(far, -1, -1, 1, 1, 0, -1);
    Write(far, "body.far.ms3d");
    ASSERT_TRUE(resource.LoadModel(Write(animated, "body.ms3d").c_str()));
    EXPECT_EQ(resource.farList, 0u) << "a single list could not follow its poses";
}

// A figure is small where a unit of its body covers at most 1.25 pixels:
// under a 48 degree view 768 pixels high, a unit at distance d covers
// 384 / tan(24 degrees) / d, about 862 / d pixels.
TEST_F(FarModelTest, AFigureIsSmallFromAboutSevenHundredUnitsAway) {
    msModel body;
    AddQuad(body, -2, -2, 2, 2, 0, -1);
    ASSERT_TRUE(resource.LoadModel(Write(body, "body.ms3d").c_str()));
    FigurePlacement placement;
    placement.models.push_back(PlacedModel());
    placement.models[0].model = &resource;
    const struct {
        float distance, scale;
        bool small;
    } cases[] = {
        {400, 1, false},   // 2.2 pixels a unit
        {650, 1, false},   // 1.33
        {720, 1, true},    // 1.20
        {1200, 1, true},   // 0.72
        {400, 0.4f, true}, // a body scaled down: 0.86
    };
    glViewport(0, 0, SCREEN_W, SCREEN_H);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        SetupView3D(ViewCamera{Vector3(0, 0, -c.distance), Vector3(), Vector3(0, 1, 0)});
        placement.models[0].matrix = Matrix4::Scaling(c.scale, c.scale, c.scale);
        EXPECT_EQ(FigureDrawnSmall(placement), c.small);
    }
    EXPECT_FALSE(FigureDrawnSmall(FigurePlacement())) << "no body, nothing to draw small";
}

}  // namespace
