// Figure drawing: parts at their attach points, scale and floor placement,
// the hat's back faces, models out of view left out, indices past the
// catalogues placed nowhere, and that drawing changes nothing; where a
// frame of figures is flushed halfway.
#include <gtest/gtest.h>
#include "game/categories.h"
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "figure/figure.h"
#include "figure/figure_placement.h"
#include "support/fixture_catalogue.h"
#include "support/gl_env.h"
#include <GL/glu.h>
#include <allegro.h>
#include <cstdlib>
#include <vector>

namespace {

const fixture::Rgb kRed{1, 0, 0};
const fixture::Rgb kGreen{0, 1, 0};
const Pixel kBackground{0, 0, 0};

bool IsRed(const Pixel& p) { return p.r > 200 && p.g < 40 && p.b < 40; }
bool IsGreen(const Pixel& p) { return p.g > 200 && p.r < 40 && p.b < 40; }
bool IsGrey(const Pixel& p) {
    return p.r > 60 && std::abs(p.r - p.g) < 8 && std::abs(p.r - p.b) < 8;
}

class FigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        dir = MakeTempDir();
        gGame.mode = ModeSingle;
        glEnable(GL_CULL_FACE);
        player = PlayerInfo();
        for (int32_t& p : player.partIndex) p = -1;
    }
    void TearDown() override {
        for (CharacterInfo& c : gGame.characters) c.model.Free();
        for (PartInfo& p : gGame.noses) p.model.Free();
        for (HatInfo& h : gGame.hats) h.model.Free();
        gGame.characters.clear();
        gGame.noses.clear();
        gGame.hats.clear();
        gGame.mode = ModeNone;
    }

    bool Load(ModelResource& model, const msModel& source, const std::string& name) {
        const std::string path = dir + "/" + name;
        fixture::WriteModel(path, source);
        return model.LoadModel(path.c_str());
    }
    CharacterInfo& AddBody(float half, float scale = 1.0f) {
        msModel quad;
        fixture::MakeQuad(quad, 0, 0, 0, half, true);
        gGame.characters.emplace_back();
        CharacterInfo& body = gGame.characters.back();
        body.scale = scale;
        EXPECT_TRUE(Load(body.model, quad, "body" + std::to_string(gGame.characters.size())));
        return body;
    }
    // Clears, sets the camera and lights, and draws the player.
    void Draw(float x, float cameraZ = -500.0f) {
        ZUX_ClearScreen(makecol(0, 0, 0));
        ZUX_ClearScreen(makecol(0, 0, 0));
        ViewCamera camera;
        camera.eye = Vector3(0, 0, cameraZ);
        SetupView3D(camera);
        {
            SceneLights lights;
            DrawFigure(player, x, 0, 0);
            EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        }
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    }
    // The pixel showing a world point, with the camera of the last Draw.
    Pixel At(float x, float y, float z) {
        GLdouble model[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble wx, wy, wz;
        gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
        return ReadPixel(static_cast<int>(wx), SCREEN_H - 1 - static_cast<int>(wy));
    }

    std::string dir;
    PlayerInfo player;
};

TEST_F(FigureTest, PartIsDrawnAtItsAttachPoint) {
    CharacterInfo& body = AddBody(50);
    body.attach[Nose] = Vector3(20, 10, -2);
    msModel nose;
    fixture::MakeQuad(nose, 0, 0, 0, 5, true, &kRed);
    gGame.noses.emplace_back();
    ASSERT_TRUE(Load(gGame.noses[0].model, nose, "nose"));

    player.Part(CategoryNose) = 0;
    Draw(0);
    EXPECT_TRUE(IsRed(At(20, 10, -2)));
    EXPECT_TRUE(IsGrey(At(-20, 10, 0)));
    EXPECT_TRUE(IsGrey(At(20, -30, 0)));

    // None, and an index the catalogue does not have, draw no nose.
    for (int index : {-1, 1, 99}) {
        player.Part(CategoryNose) = index;
        Draw(0);
        EXPECT_TRUE(IsGrey(At(20, 10, -2))) << index;
    }
}

TEST_F(FigureTest, BodyIndexOutsideTheCatalogueDrawsNothing) {
    AddBody(50);
    player.bodyIndex = 3;
    Draw(0);
    EXPECT_EQ(At(0, 0, 0), kBackground);
    player.bodyIndex = 0;
    Draw(0);
    EXPECT_TRUE(IsGrey(At(0, 0, 0)));
}

TEST_F(FigureTest, ScaleTwoMovesTheFigureAndKeepsTheNormalsUnitLength) {
    AddBody(10, 1.0f);
    Draw(0, -1500);
    const Pixel unscaled = At(0, 0, 0);
    ASSERT_TRUE(IsGrey(unscaled));

    gGame.characters[0].scale = 2.0f;
    Draw(170, -1500);
    EXPECT_EQ(At(170, 0, 0), kBackground);
    const Pixel scaled = At(340, 0, 0);
    EXPECT_TRUE(IsGrey(scaled));
    // Lit alike: GL_NORMALIZE undid the scale of the normals.
    EXPECT_NEAR(scaled.r, unscaled.r, 3);
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
}

TEST_F(FigureTest, NetworkGamesStandTheFigureOnTheFloor) {
    AddBody(50);
    Draw(0);
    EXPECT_TRUE(IsGrey(At(0, -40, 0)));
    EXPECT_EQ(At(0, 90, 0), kBackground);

    gGame.mode = ModeServer;  // lifted by the body's half height (50)
    Draw(0);
    EXPECT_EQ(At(0, -40, 0), kBackground);
    EXPECT_TRUE(IsGrey(At(0, 90, 0)));
    gGame.mode = ModeClient;
    Draw(0);
    EXPECT_TRUE(IsGrey(At(0, 90, 0)));
}

TEST_F(FigureTest, HatBackfacesSwitchCullingOffOnlyAroundTheHat) {
    CharacterInfo& body = AddBody(50);
    body.attach[Hat] = Vector3(0, 30, -4);
    msModel inside;
    fixture::MakeQuad(inside, 0, 0, 0, 6, false, &kGreen);  // shows its back to the camera
    gGame.hats.emplace_back();
    ASSERT_TRUE(Load(gGame.hats[0].model, inside, "hat"));
    gGame.hats[0].offset = Vector3(-15, 0, 0);
    player.Part(CategoryHat) = 0;

    gGame.hats[0].backfaces = false;
    Draw(0);
    EXPECT_TRUE(IsGrey(At(-15, 30, -4)));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));

    gGame.hats[0].backfaces = true;
    Draw(0);
    EXPECT_TRUE(IsGreen(At(-15, 30, -4)));
    EXPECT_TRUE(IsGrey(At(15, 30, -4)));  // the offset moved it off the Hat point
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

// From 100 units away under the 48 degree view of a 4:3 window, the view
// reaches 44.5 units up and down and 59.4 to the sides; a 4-unit quad
// straddling an edge is kept, one wholly past any side is left out.
TEST_F(FigureTest, ModelsWhollyOutOfViewAreLeftOutAndOthersKept) {
    CharacterInfo& body = AddBody(2.0f);
    ViewCamera camera;
    camera.eye = Vector3(0, 0, -100);
    SetupView3D(camera);
    PlacedModel placed;
    placed.model = &body.model;
    const struct {
        const char* where;
        double x, y, z;
        bool out;
    } cases[] = {
        {"in the middle", 0, 0, 0, false},
        {"across the right edge", 60, 0, 0, false},
        {"past the right edge", 62, 0, 0, true},
        {"past the left edge", -62, 0, 0, true},
        {"across the top edge", 0, 45, 0, false},
        {"past the bottom edge", 0, -47, 0, true},
        {"behind the camera", 0, 0, -150, true},
        {"beyond the far plane", 0, 0, 4000, true},
        {"far off but in view", 0, 0, 3800, false},
    };
    for (const auto& c : cases) {
        placed.matrix = Matrix4::Translation(c.x, c.y, c.z);
        EXPECT_EQ(PlacedOutOfView(placed), c.out) << c.where;
    }
    placed.matrix = Matrix4::Translation(62, 0, 0);
    body.model.animated = true;  // its poses may reach beyond its box
    EXPECT_FALSE(PlacedOutOfView(placed));
    body.model.animated = false;
}

TEST_F(FigureTest, DrawingChangesNeitherThePlayerNorTheModelsNorTheRandomSequence) {
    gGame.mode = ModeServer;
    CharacterInfo& body = AddBody(20.0f);
    player.bodyIndex = 0;
    player.eyeLook = Vector3(2, 3, 0);
    player.eyeLookTarget = Vector3(-5, 7, 0);
    player.eyebrowRaise = 1.25f;
    const PlayerInfo before = player;
    const int64_t clock = body.model.lastClock;
    srand(31);
    const int expected = rand();
    srand(31);
    for (int i = 0; i < 5; ++i) Draw(0);
    EXPECT_EQ(rand(), expected);
    EXPECT_EQ(player.eyeLook.x, before.eyeLook.x);
    EXPECT_EQ(player.eyeLookTarget.y, before.eyeLookTarget.y);
    EXPECT_EQ(player.eyebrowRaise, before.eyebrowRaise);
    EXPECT_EQ(body.model.lastClock, clock);
}

// An index equal to a catalogue's size is past its end: it places (and so
// draws and exports) nothing, like -1, while the last entry is placed.
TEST(FigurePlacement, AnIndexEqualToTheCatalogueSizePlacesNothing) {
    GameData game;
    game.mode = ModeSingle;
    game.characters.resize(2);
    // Room beyond the end, so that reading one entry too far finds an entry.
    auto sized = [](auto& records) {
        records.reserve(8);
        records.resize(3);
    };
    sized(game.eyes), sized(game.ears), sized(game.noses), sized(game.mouths), sized(game.eyebrows);
    sized(game.moustaches), sized(game.feet), sized(game.hats);
    PlayerInfo player;
    player.bodyIndex = 1;
    for (int c = 1; c < kCategoryCount; ++c) {
        const PartCategory category = static_cast<PartCategory>(c);
        const size_t models = CategoryOf(category).kind == RecordKind::Paired ? 2 : 1;
        for (int index : {2, 3, -1}) {
            for (int32_t& p : player.partIndex) p = -1;
            player.Part(category) = index;
            const FigurePlacement placement = PlaceFigure(game, player, 0, 0, 0);
            EXPECT_EQ(placement.models.size(), 1 + (index == 2 ? models : 0))
                << CategoryOf(category).pluralName << " " << index;
        }
    }
    player.bodyIndex = 2;
    EXPECT_TRUE(PlaceFigure(game, player, 0, 0, 0).models.empty()) << "a body index equal to the size";
}

TEST(HalfwayFlush, AfterTheModelThatIssuesHalfOfTheFramesTriangles) {
    const struct {
        const char* frame;
        std::vector<size_t> triangles;
        int after;
    } cases[] = {
        {"eight equal figures of one model each", {100, 100, 100, 100, 100, 100, 100, 100}, 3},
        {"a body with parts", {2000, 600, 600, 400, 300, 300}, 1},
        {"a body of exactly half", {2000, 1000, 1000}, 0},
        {"a first model of more than half", {5000, 10, 10}, 0},
        {"a last model of more than half", {10, 10, 5000}, -1},
        {"one model", {2000}, -1},
        {"two equal models", {700, 700}, 0},
        {"no model", {}, -1},
        {"models without triangles", {0, 0, 0}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(HalfwayFlushAfter(c.triangles), c.after) << c.frame;
}

}  // namespace
