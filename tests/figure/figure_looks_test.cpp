// The looks in a figure's placement and picture: sizes about the attach
// points (the body's about its centre, or on the floor in network games,
// with its attach points following), Raise and Spacing, the hat seated as
// it grows, the paint each model carries, and a painted body drawn in its paint.
#include <gtest/gtest.h>
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "figure/figure.h"
#include "figure/figure_placement.h"
#include "support/fixture_catalogue.h"
#include "support/gl_env.h"
#include <GL/glu.h>
#include <allegro.h>
#include <cmath>
#include <limits>

namespace {

// Goes through double because TransformPoint takes arrays of doubles. A model's origin shows where
// it was placed, and a point one unit along x also shows its scale.
Vector3 Through(const Matrix4& m, float x, float y, float z) {
    const double in[3] = {x, y, z};
    double out[3];
    TransformPoint(m, in, out);
    return Vector3(static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2]));
}

// The tolerance absorbs float rounding in values such as 21.4. The checks don't stop the test, so
// a failure reports all the wrong axes, labelled with the given text.
void ExpectAt(const Vector3& got, float x, float y, float z, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.x, x, 1e-4f);
    EXPECT_NEAR(got.y, y, 1e-4f);
    EXPECT_NEAR(got.z, z, 1e-4f);
}

// Returns the first match by reference into the placement, so the placement must outlive the
// result. Single parts are found under side 0; of the eyes and feet, side 0 is the one at negative
// x.
const PlacedModel& Find(const FigurePlacement& placement, PartCategory category, int side = 0) {
    for (const PlacedModel& m : placement.models)
        if (m.category == category && m.side == side) return m;
    // Static, since it is returned by reference. A missing part is thus reported as a failure
    // while the caller still gets a valid model to read.
    static const PlacedModel none;
    ADD_FAILURE() << "nothing placed for category " << category;
    return none;
}

// One item per category with easily summed numbers, so each test can set a few looks and work out
// the expected points by hand.
class LookPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        game.mode = ModeSingle;
        game.characters.resize(1);
        game.noses.resize(1);
        game.eyes.resize(1);
        game.feet.resize(1);
        game.hats.resize(1);
        CharacterInfo& body = game.characters[0];
        body.model.halfSize = Vector3(40, 50, 10);
        body.attach[Nose] = Vector3(20, 10, -2);
        body.attach[LeftEye] = Vector3(-15, 20, -5);
        body.attach[RightEye] = Vector3(15, 20, -5);
        body.attach[LeftFoot] = Vector3(-10, -50, 0);
        body.attach[RightFoot] = Vector3(10, -50, 0);
        body.attach[Hat] = Vector3(0, 30, 0);
        // Added to the hat's attach point: 30 + 10 puts an unsized hat at y = 40.
        game.hats[0].offset = Vector3(0, 10, 0);
        for (int32_t& p : player.partIndex) p = -1;
        player.Part(CategoryNose) = 0;
        player.Part(CategoryEyes) = 0;
        player.Part(CategoryFeet) = 0;
        player.Part(CategoryHat) = 0;
    }
    // Works from game and player as they are now; a look or mode changed afterwards shows only in
    // a new call.
    FigurePlacement Place() { return PlaceFigure(game, player, 0, 0, 0); }
    GameData game;
    PlayerInfo player;
};

TEST_F(LookPlacement, AsMadeIsPlacedAsBefore) {
    const FigurePlacement p = Place();
    EXPECT_FALSE(p.scaled);
    for (const PlacedModel& m : p.models) EXPECT_EQ(m.paint, -1);
    ExpectAt(Through(Find(p, CategoryNose).matrix, 1, 0, 0), 21, 10, -2, "nose");
    ExpectAt(Through(Find(p, CategoryHat).matrix, 0, 0, 0), 0, 40, 0, "hat on its offset");
}

TEST_F(LookPlacement, SizeRaiseAndSpacing) {
    player.looks[CategoryNose].size = 1.4f;
    player.looks[CategoryNose].raise = 5;
    // Spacing is mirrored: the left eye goes from -15 to -18 and the right from 15 to 18.
    player.looks[CategoryEyes].spacing = 3;
    player.looks[CategoryEyes].size = 0.7f;
    // Only the offset scales, not the attach point: 30 + 10 * 1.4 = 44.
    player.looks[CategoryHat].size = 1.4f;
    player.looks[CategoryHat].colour = 0x00FF00;
    const FigurePlacement p = Place();
    EXPECT_TRUE(p.scaled) << "sized parts need their normals rescaled";
    ExpectAt(Through(Find(p, CategoryNose).matrix, 0, 0, 0), 20, 15, -2, "raised nose");
    ExpectAt(Through(Find(p, CategoryNose).matrix, 1, 0, 0), 21.4f, 15, -2, "sized about its point");
    ExpectAt(Through(Find(p, CategoryEyes, 0).matrix, 0, 0, 0), -18, 20, -5, "the left eye outwards, to -x");
    ExpectAt(Through(Find(p, CategoryEyes, 1).matrix, 0, 0, 0), 18, 20, -5, "the right eye outwards, to +x");
    ExpectAt(Through(Find(p, CategoryEyes, 1).matrix, 1, 0, 0), 18.7f, 20, -5, "each eye about its own point");
    ExpectAt(Through(Find(p, CategoryHat).matrix, 0, 0, 0), 0, 44, 0, "a bigger hat's offset grows: it stays seated");
    EXPECT_EQ(Find(p, CategoryHat).paint, 0x00FF00);
    EXPECT_EQ(Find(p, CategoryNose).paint, -1);
}

TEST_F(LookPlacement, TheBodysSizeCarriesItsAttachPoints) {
    // Attach points scale with the body, so the nose's (20, 10, -2) becomes (24, 12, -2.4), but
    // the nose model itself isn't enlarged.
    player.looks[CategoryCharacter].size = 1.2f;
    FigurePlacement p = Place();
    ExpectAt(Through(p.models.front().matrix, 40, 50, 10), 48, 60, 12, "about its centre in single player");
    ExpectAt(Through(Find(p, CategoryNose).matrix, 0, 0, 0), 24, 12, -2.4f, "the nose follows");
    ExpectAt(Through(Find(p, CategoryNose).matrix, 1, 0, 0), 25, 12, -2.4f, "and keeps its own size");
    game.mode = ModeServer;
    p = Place();
    // The scaled point is (0, -60, -12), so the body is moved by 60 in y and 12 in z. The left
    // foot's point, scaled to (-12, -60, 0), gets the same move and lands at (-12, 0, 12).
    ExpectAt(Through(p.models.front().matrix, 0, -50, -10), 0, 0, 0, "on the floor, its front at z = 0");
    ExpectAt(Through(Find(p, CategoryFeet, 0).matrix, 0, 0, 0), -12, 0, 12, "the feet where the body's are");
}

TEST_F(LookPlacement, HostileValuesInARecordPlaceFinitely) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (PartLook& look : player.looks) look.size = look.raise = look.spacing = nan;
    // Must follow the loop, which would overwrite it with NaN. Being finite but huge, it tests the
    // limit on Raise: 20 + 12 = 32.
    player.looks[CategoryEyes].raise = 1e30f;
    const FigurePlacement p = Place();
    for (const PlacedModel& m : p.models)
        for (double v : m.matrix.m) EXPECT_TRUE(std::isfinite(v));
    ExpectAt(Through(Find(p, CategoryEyes).matrix, 0, 0, 0), -15, 32, -5, "clamped to 12 up");
    ExpectAt(Through(Find(p, CategoryFeet).matrix, 1, 0, 0), -9, -50, 0, "NaN sizes are 100 %");
}

const Pixel kBlack{0, 0, 0};

class PaintedFigure : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        gGame.mode = ModeSingle;
        glEnable(GL_CULL_FACE);
        for (int32_t& p : player.partIndex) p = -1;
    }
    // gGame is shared by the whole test program, so the model is freed before its entry is dropped
    // and the mode is put back. This also runs after a skipped SetUp, when the list may be empty.
    void TearDown() override {
        for (CharacterInfo& c : gGame.characters) c.model.Free();
        gGame.characters.clear();
        gGame.mode = ModeNone;
    }
    // Draws the figure afresh on black with its current looks, so a centre pixel that stays black
    // means no body was drawn there.
    Pixel DrawnCentre() {
        ZUX_ClearScreen(makecol(0, 0, 0));
        ViewCamera camera;
        camera.eye = Vector3(0, 0, -500);
        SetupView3D(camera);
        {
            SceneLights lights;
            DrawFigure(player, 0, 0, 0);
        }
        return ReadPixel(SCREEN_W / 2, SCREEN_H / 2);
    }
    PlayerInfo player;
};

TEST_F(PaintedFigure, APaintedBodyDrawsInItsPaint) {
    msModel quad;
    const fixture::Rgb none{0, 0, 0};
    fixture::MakeQuad(quad, 0, 0, 0, 50, true, &none);
    // Name and colours are set before the quad is written, as the body is loaded back from that
    // file. Equal values in all three channels make it grey.
    msMaterial& skin = quad.materials[0];
    std::snprintf(skin.name, sizeof skin.name, "skin");
    for (int c = 0; c < 3; ++c) {
        skin.ambient[c] = 0.42f * 0.6f;
        skin.diffuse[c] = 0.62f * 0.6f;
    }
    const std::string path = MakeTempDir() + "/body.ms3d";
    fixture::WriteModel(path, quad);
    gGame.characters.emplace_back();
    ASSERT_TRUE(gGame.characters[0].model.LoadModel(path.c_str()));

    const Pixel asMade = DrawnCentre();
    // Stops here if the body is missing or too dark, since the later comparisons would mean
    // nothing.
    ASSERT_GT(asMade.r, 60);
    EXPECT_NEAR(asMade.r, asMade.g, 2) << "grey as made";
    // White shows how much light falls on the quad (the front light comes in
    // from the side, not head-on); every paint is lit just so.
    player.looks[CategoryCharacter].colour = 0xFFFFFF;
    const Pixel white = DrawnCentre();
    EXPECT_GT(white.r, 180);
    // Equal channels let one factor, taken from red, serve for green and blue too.
    EXPECT_EQ(white.r, white.b);
    // If white were drawn as 204, the factor would be 0.8, and 0xE53935 (229, 57, 53) should come
    // out near (183, 46, 42).
    const double lit = white.r / 255.0;
    for (int32_t paint : {0xE53935, 0x1E88E5, 0x43A047}) {
        SCOPED_TRACE(paint);
        player.looks[CategoryCharacter].colour = paint;
        const Pixel painted = DrawnCentre();
        EXPECT_NEAR(painted.r, ((paint >> 16) & 0xFF) * lit, 4);
        EXPECT_NEAR(painted.g, ((paint >> 8) & 0xFF) * lit, 4);
        EXPECT_NEAR(painted.b, (paint & 0xFF) * lit, 4);
    }
    // -1 means no paint. An exact match shows that painting left nothing behind in the loaded
    // model or the drawing state.
    player.looks[CategoryCharacter].colour = -1;
    EXPECT_EQ(DrawnCentre(), asMade) << "as made again, exactly";
}

}  // namespace
