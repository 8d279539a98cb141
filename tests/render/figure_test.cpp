// Figure drawing: parts at their attach points, scale and floor placement,
// the hat's back faces, and the idle eye and eyebrow moves.
#include <gtest/gtest.h>
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "render/figure.h"
#include "support/fixture_catalogue.h"
#include "support/gl_env.h"
#include <GL/glu.h>
#include <allegro.h>
#include <cstdlib>
#include <vector>

namespace {

// Draws small quad models through DrawFigure and reads pixels back to learn what ended up where:
// the body quads come out grey, the nose red, the hat green. FigureTest writes each model to a
// temporary directory, loads it into the global gGame catalogues, and pairs Draw with At, which
// projects a world point using the matrices the last Draw left in GL. IdlePoseTest calls
// UpdateIdlePose directly and compares eye and eyebrow values, seeding rand() where the moves are
// random. Both fixtures change gGame, so their TearDown puts its mode back, and FigureTest also
// empties the catalogues it filled.
const fixture::Rgb kRed{1, 0, 0};
const fixture::Rgb kGreen{0, 1, 0};
const Pixel kBackground{0, 0, 0};

// The margins leave room for shading, so a lit red need not be exactly 255, 0, 0.
bool IsRed(const Pixel& p) { return p.r > 200 && p.g < 40 && p.b < 40; }
bool IsGreen(const Pixel& p) { return p.g > 200 && p.r < 40 && p.b < 40; }
bool IsGrey(const Pixel& p) {
    // The floor of 60 keeps the black background out, whose three channels are equal too.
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
        // With -1 in each slot the figure starts as a bare body, and a test sees just the parts it
        // picks itself.
        for (int32_t& p : player.partIndex) p = -1;
    }
    // This runs even when SetUp skipped. The models are freed explicitly before clear() destroys
    // the entries that hold them.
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
    // The returned reference points into gGame.characters, so a second AddBody may reallocate the
    // vector and leave it dangling.
    CharacterInfo& AddBody(float half, float scale = 1.0f) {
        msModel quad;
        fixture::MakeQuad(quad, 0, 0, 0, half, true);
        // The entry is added before the file name is built, so the first body is written as
        // "body1" and later ones get names of their own.
        gGame.characters.emplace_back();
        CharacterInfo& body = gGame.characters.back();
        body.scale = scale;
        EXPECT_TRUE(Load(body.model, quad, "body" + std::to_string(gGame.characters.size())));
        return body;
    }
    // Clears, sets the camera and lights, and draws the player.
    void Draw(float x, float cameraZ = -500.0f) {
        // The clear uses the colour set by the call before it, so the first call sets black and
        // the second one clears to it.
        ZUX_ClearScreen(makecol(0, 0, 0));
        ZUX_ClearScreen(makecol(0, 0, 0));
        ViewCamera camera;
        camera.eye = Vector3(0, 0, cameraZ);
        SetupView3D(camera);
        {
            // The lights live until the end of this block. DrawFigure must leave lighting on, and
            // destroying the lights must switch it and light 0 off, as the checks after the block
            // expect.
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
        // This is still the camera's matrix only if DrawFigure restores the modelview after
        // placing the figure; otherwise the points below would land elsewhere.
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble wx, wy, wz;
        gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
        // gluProject counts y from the bottom of the window and ReadPixel is given rows from the
        // top, so y is flipped: on a 480-line screen, wy 0 becomes row 479.
        return ReadPixel(static_cast<int>(wx), SCREEN_H - 1 - static_cast<int>(wy));
    }

    std::string dir;
    PlayerInfo player;
};

TEST_F(FigureTest, PartIsDrawnAtItsAttachPoint) {
    CharacterInfo& body = AddBody(50);
    // The nose quad will cover x 15 to 25 and y 5 to 15. At z -2 it is nearer than the body to the
    // camera at z -500, so it hides the body there.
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
    // The same scene with a valid index must show the body, which proves that the black pixel came
    // from the index and not from the camera or the model.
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
    // The x position is scaled along with the model: 170 * 2 puts the centre at 340, and the half
    // size of 10 becomes 20. The body spans 320 to 360, and x 170 stays background.
    Draw(170, -1500);
    EXPECT_EQ(At(170, 0, 0), kBackground);
    const Pixel scaled = At(340, 0, 0);
    EXPECT_TRUE(IsGrey(scaled));
    // Lit alike: GL_NORMALIZE undid the scale of the normals.
    EXPECT_NEAR(scaled.r, unscaled.r, 3);
    // DrawFigure must not leave normalising switched on for whatever is drawn next.
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
}

TEST_F(FigureTest, NetworkGamesStandTheFigureOnTheFloor) {
    AddBody(50);
    Draw(0);
    // Outside network games the quad is centred on y 0 and spans -50 to 50, so -40 is covered and
    // 90 is not. Lifted by 50 it spans 0 to 100, which swaps the two results.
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
    // The offset adds to the attach point: the centre is (-15, 30, -4), and the quad spans x -21
    // to -9.
    gGame.hats[0].offset = Vector3(-15, 0, 0);
    player.Part(CategoryHat) = 0;

    gGame.hats[0].backfaces = false;
    Draw(0);
    // With culling on, the hat's back is dropped and the grey body behind it shows through.
    EXPECT_TRUE(IsGrey(At(-15, 30, -4)));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));

    gGame.hats[0].backfaces = true;
    Draw(0);
    EXPECT_TRUE(IsGreen(At(-15, 30, -4)));
    EXPECT_TRUE(IsGrey(At(15, 30, -4)));  // the offset moved it off the Hat point
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

// The idle moves need no GL.
class IdlePoseTest : public ::testing::Test {
protected:
    void TearDown() override { gGame.mode = ModeNone; }
    PlayerInfo player;
};

TEST_F(IdlePoseTest, EyesStepOneUnitPerFrameTowardsTheTarget) {
    // A client picks no random targets, so the ones set here stay put for all ten frames.
    gGame.mode = ModeClient;
    player.eyeLook = Vector3(5, -2, 0);
    player.eyeLookTarget = Vector3(-3, 1, 0);
    std::vector<float> xs, ys;
    for (int i = 0; i < 10; ++i) {
        UpdateIdlePose(player);
        xs.push_back(player.eyeLook.x);
        ys.push_back(player.eyeLook.y);
    }
    // x needs eight steps from 5 to -3 and y three from -2 to 1; after that both hold without
    // overshooting. Whole steps make the exact float comparison sound.
    EXPECT_EQ(xs, (std::vector<float>{4, 3, 2, 1, 0, -1, -2, -3, -3, -3}));
    EXPECT_EQ(ys, (std::vector<float>{-1, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(IdlePoseTest, ClientDrawsNoRandomNumber) {
    gGame.mode = ModeClient;
    srand(77);
    const int expected = rand();
    srand(77);
    player.eyebrowRaise = 1.5f;
    for (int i = 0; i < 500; ++i) UpdateIdlePose(player);
    // Had any of the 500 calls used rand(), the sequence would have moved on and this would not be
    // the first number after the seed.
    EXPECT_EQ(rand(), expected);
    EXPECT_EQ(player.eyebrowRaise, 0.0f);  // lowering still runs on a client
}

// Replays the single-player draws in their order: eye x chance (and value),
// eye y chance (and value), brow chance.
TEST_F(IdlePoseTest, SinglePlayerDrawsInOrder) {
    gGame.mode = ModeSingle;
    srand(12345);
    PlayerInfo copy;
    std::vector<int> draws;
    // A frame uses three to five draws, so 600 frames need at most 3000. The bound in the loop
    // below keeps the replay inside the list.
    for (int i = 0; i < 3000; ++i) draws.push_back(rand());
    srand(12345);
    size_t next = 0;
    int jumps = 0, looks = 0;
    for (int frame = 0; frame < 600 && next + 5 < draws.size(); ++frame) {
        UpdateIdlePose(player);
        // The value is drawn only when the chance hits: a draw of 300 hits, and a following 47
        // gives 47 % 32 - 16 = -1. A draw added, dropped or reordered in UpdateIdlePose shifts all
        // the later ones and fails the comparison.
        if (draws[next++] % 150 == 0) copy.eyeLookTarget.x = draws[next++] % 32 - 16.0f, ++looks;
        if (draws[next++] % 200 == 0) copy.eyeLookTarget.y = draws[next++] % 32 - 16.0f, ++looks;
        if (draws[next++] % 400 == 0) copy.eyebrowRaise = 1.5f, ++jumps;
        // Lowering follows the jump within the same frame, so a fresh jump is first seen at 1.25
        // and not 1.5.
        if (copy.eyebrowRaise > 0) copy.eyebrowRaise -= 0.25f;
        ASSERT_EQ(player.eyeLookTarget.x, copy.eyeLookTarget.x) << frame;
        ASSERT_EQ(player.eyeLookTarget.y, copy.eyeLookTarget.y) << frame;
        ASSERT_EQ(player.eyebrowRaise, copy.eyebrowRaise) << frame;
        ASSERT_GE(player.eyeLookTarget.x, -16);
        ASSERT_LE(player.eyeLookTarget.x, 15);
    }
    // Without at least one hit of each kind the replay would have compared nothing but resting
    // values.
    EXPECT_GT(looks, 0);
    EXPECT_GT(jumps, 0);
}

// The lifts of the frames after a jump, up to and including the first rest.
std::vector<float> LiftsAfterFirstJump(PlayerInfo& player, unsigned seed) {
    srand(seed);
    std::vector<float> lifts;
    for (int frame = 0; frame < 20000; ++frame) {
        UpdateIdlePose(player);
        // Frames before the first jump are skipped. If none comes within 20000 frames the result
        // is empty, which the callers' checks reject.
        if (lifts.empty() && player.eyebrowRaise == 0.0f) continue;
        lifts.push_back(player.eyebrowRaise);
        if (player.eyebrowRaise == 0.0f) break;
    }
    return lifts;
}

TEST_F(IdlePoseTest, SinglePlayerBrowsComeToRestAfterFiveFrames) {
    gGame.mode = ModeSingle;
    // Quarters are exact in binary, so equality holds. Take care when changing the seed: another
    // jump during the fall would add values to this list.
    EXPECT_EQ(LiftsAfterFirstJump(player, 3),
              (std::vector<float>{1.25f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}));
}

TEST_F(IdlePoseTest, ServerMayJumpAgainAtRest) {
    gGame.mode = ModeServer;
    bool sawSecondJump = false;
    // A jump right at rest is rare, so up to 39 seeds are tried until one shows it.
    for (unsigned seed = 1; seed < 40 && !sawSecondJump; ++seed) {
        player = PlayerInfo();
        const std::vector<float> lifts = LiftsAfterFirstJump(player, seed);
        // This also guards the read of lifts[0] below when no jump was found.
        ASSERT_GE(lifts.size(), 5u);
        EXPECT_EQ(lifts[0], 1.25f);
        // Either it rests after 0.25, or the call that reached 0 jumped to 1.0.
        for (size_t i = 1; i < lifts.size(); ++i) {
            if (lifts[i - 1] == 0.25f) {
                EXPECT_TRUE(lifts[i] == 0.0f || lifts[i] == 1.0f) << lifts[i];
                if (lifts[i] == 1.0f) sawSecondJump = true;
            }
        }
    }
    EXPECT_TRUE(sawSecondJump);
}

}  // namespace
