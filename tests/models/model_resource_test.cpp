// ModelResource under a real GL context: lists, animation clock, centring,
// material state, drawing with turns, textures and skinning.
// gtest first: the X11 headers behind AllegroGL define names gtest uses.
#include <gtest/gtest.h>
#include "support/ms3d_fixtures.h"
#include "support/ortho_view.h"
#include "models/model_resource.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include "support/image_bytes.h"
#include <allegro.h>
#include <cmath>
#include <deque>
#include <filesystem>

namespace {

std::string Write(const msModel& m, const std::string& name, const std::string& dir = "") {
    std::string folder = dir.empty() ? MakeTempDir() : dir;
    std::string path = folder + "/" + name;
    EXPECT_TRUE(WriteMs3dFile(path, m));
    return path;
}

// A model with one joint that shifts the quad x by the frame number at
// integer frames 0..frames-1 (a key per frame, linear between equal steps).
void BuildSlider(msModel& m, int frames) {
    AddQuad(m, -1, -1, 1, 1, 0, -1, 0);
    m.joints.push_back(MakeJoint("root", ""));
    for (int f = 0; f < frames; ++f) m.joints[0].positionKeys.push_back(Key(f, float(f), 0, 0));
    m.totalFrames = frames;
    m.animationRate = 1.0f;  // keys are written as seconds = frames
}

class ModelResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    }
    void TearDown() override { resource.Free(); }
    ModelResource resource;
};

TEST_F(ModelResourceTest, StaticModelIsOneListWhateverItsFrames) {
    msModel m;
    AddQuad(m, -2, -2, 2, 2, 0, -1);
    m.totalFrames = 50;
    ASSERT_TRUE(resource.LoadModel(Write(m, "static.ms3d").c_str()));
    EXPECT_TRUE(resource.loaded);
    EXPECT_FALSE(resource.animated);
    EXPECT_EQ(resource.ListCount(), 1);
    EXPECT_TRUE(glIsList(resource.listBase));
    EXPECT_FALSE(glIsList(resource.listBase + 1));
    resource.currentFrame = 7.0f;
    EXPECT_EQ(resource.CurrentList(), resource.listBase);
    SetupView();
    resource.DrawAt(0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Lit(At(0, 0)));
    EXPECT_FALSE(Lit(At(5, 0)));
}

TEST_F(ModelResourceTest, AnimatedModelHasTwoListsPerFrameInPosePairs) {
    msModel m;
    BuildSlider(m, 30);
    ASSERT_TRUE(resource.LoadModel(Write(m, "slider.ms3d").c_str()));
    ASSERT_TRUE(resource.animated);
    ASSERT_EQ(resource.ListCount(), 60);
    for (int i = 0; i < 60; ++i) EXPECT_TRUE(glIsList(resource.listBase + i)) << i;
    resource.currentFrame = 12.7f;
    EXPECT_EQ(resource.CurrentList(), resource.listBase + 25);
    resource.currentFrame = NAN;
    EXPECT_EQ(resource.CurrentList(), resource.listBase);
    resource.currentFrame = 1e30f;
    EXPECT_EQ(resource.CurrentList(), resource.listBase + 59);

    // List base + i draws the pose of frame i / 2: the rest quad spans -1..1
    // (centring leaves it) and the joint moves it to x = i / 2.
    SetupView();
    for (int i : {0, 1, 24, 25, 26}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glCallList(resource.listBase + i);
        float x = static_cast<float>(i / 2);
        EXPECT_TRUE(Lit(At(x, 0))) << "list " << i;
        EXPECT_FALSE(Lit(At(x + 1.5f, 0))) << "list " << i;
        EXPECT_FALSE(Lit(At(x - 1.5f, 0))) << "list " << i;
    }
}

TEST_F(ModelResourceTest, AdvanceMovesByElapsedTimeAndStartsOver) {
    ScopedFakeInput input;
    input->advancePerClockRead = 0;
    input->mono = 5000;
    ModelResource r;  // the clock starts at construction
    msModel m;
    BuildSlider(m, 30);
    m.animationRate = 24.0f;
    ASSERT_TRUE(r.LoadModel(Write(m, "rate24.ms3d").c_str()));
    input->mono += 500;
    r.AdvanceAnimation();
    EXPECT_FLOAT_EQ(r.currentFrame, 12.0f);
    r.currentFrame = 25.0f;
    input->mono += 500;  // 37 >= 30: back to 0, the overshoot dropped
    r.AdvanceAnimation();
    EXPECT_FLOAT_EQ(r.currentFrame, 0.0f);
    input->mono += 250;
    r.AdvanceAnimation();
    EXPECT_FLOAT_EQ(r.currentFrame, 6.0f);
    r.Free();
}

TEST_F(ModelResourceTest, AnimatedModelWithoutFramesCompilesAndDrawsNothing) {
    msModel m;
    BuildSlider(m, 1);
    m.totalFrames = 0;
    ASSERT_TRUE(resource.LoadModel(Write(m, "noframes.ms3d").c_str()));
    EXPECT_TRUE(resource.loaded);
    EXPECT_EQ(resource.ListCount(), 0);
    EXPECT_FALSE(resource.hasLists);
    SetupView();
    resource.DrawAt(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(Lit(At(0, 0)));
}

TEST_F(ModelResourceTest, CentringMovesVerticesAndRootJoints) {
    msModel m;
    AddQuad(m, 10, 4, 30, 8, -3, -1, 0);
    m.joints = {MakeJoint("root", "", 1, 1, 1), MakeJoint("child", "root", 2, 2, 2)};
    ASSERT_TRUE(resource.LoadModel(Write(m, "offset.ms3d").c_str()));
    EXPECT_FLOAT_EQ(resource.boundsMin.x, -10.0f);
    EXPECT_FLOAT_EQ(resource.boundsMax.x, 10.0f);
    EXPECT_FLOAT_EQ(resource.centreOffset.x, -20.0f);
    EXPECT_FLOAT_EQ(resource.centreOffset.y, -6.0f);
    EXPECT_FLOAT_EQ(resource.centreOffset.z, 3.0f);
    EXPECT_FLOAT_EQ(resource.halfSize.x, 10.0f);
    EXPECT_FLOAT_EQ(resource.size.y, 4.0f);
    EXPECT_FLOAT_EQ(resource.model->vertices[0].position[0], -10.0f);
    EXPECT_FLOAT_EQ(resource.model->joints[0].position[0], -19.0f);
    EXPECT_FLOAT_EQ(resource.model->joints[1].position[0], 2.0f);
}

TEST_F(ModelResourceTest, ModelWithoutVerticesLoadsWithZeroBounds) {
    msModel m;
    ASSERT_TRUE(resource.LoadModel(Write(m, "empty.ms3d").c_str()));
    EXPECT_FLOAT_EQ(resource.size.x, 0.0f);
    EXPECT_FLOAT_EQ(resource.centreOffset.y, 0.0f);
    EXPECT_EQ(resource.ListCount(), 1);
}

bool DepthWrites() {
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    return mask == GL_TRUE;
}

TEST_F(ModelResourceTest, MaterialStateAndTheNeutralStateAtTheEndOfEveryList) {
    msModel m;
    m.materials = {MakeMaterial("glass", "", 0.5f), MakeMaterial("wood")};
    m.materials[1].mode = 0x80;
    AddQuad(m, 0, 0, 1, 1, 0, 0);
    AddQuad(m, 1, 0, 2, 1, 0, 1);
    ASSERT_TRUE(resource.LoadModel(Write(m, "materials.ms3d").c_str()));

    resource.ApplyMaterial(0);
    EXPECT_FALSE(DepthWrites());
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLfloat ref = -1, colour[4];
    glGetFloatv(GL_ALPHA_TEST_REF, &ref);
    EXPECT_FLOAT_EQ(ref, 0.0f);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[3], 0.5f);
    resource.ApplyMaterial(1);  // opaque: depth writes stay off
    EXPECT_FALSE(DepthWrites());
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));

    resource.model->transparencyMode = 2;
    resource.model->alphaRef = 0.25f;
    resource.ApplyMaterial(0);
    EXPECT_TRUE(DepthWrites());
    glGetFloatv(GL_ALPHA_TEST_REF, &ref);
    EXPECT_FLOAT_EQ(ref, 0.25f);

    resource.ApplyMaterial(0);
    resource.model->transparencyMode = 0;
    resource.ApplyMaterial(0);
    glCallList(resource.CurrentList());
    EXPECT_TRUE(DepthWrites());
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    GLfloat diffuse[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(diffuse[0], 0.8f);
    EXPECT_FLOAT_EQ(diffuse[3], 1.0f);
}

TEST_F(ModelResourceTest, DrawAtTurnsAboutMinusY) {
    // A quad in the y-z plane (edge-on to the view) covering z 0..20; an unused
    // vertex at z = -20 keeps it where it is through the centring.
    msModel m;
    AddQuad(m, 0, 0, 10, 10, 0, -1);
    for (int i = 0; i < 4; ++i) {
        msVertex& v = m.vertices[i];
        v.position[2] = v.position[0] * 2;
        v.position[0] = 0;
    }
    msVertex far;
    far.position[2] = -20;
    far.bone = -1;
    m.vertices.push_back(far);
    ASSERT_TRUE(resource.LoadModel(Write(m, "wall.ms3d").c_str()));
    SetupView();
    resource.DrawAt(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(Lit(At(-10, 0)));
    // A quarter turn about (0, -1, 0) takes +z to -x.
    resource.DrawAt(0, 0, 0, 0, 64, 0);
    EXPECT_TRUE(Lit(At(-10, 0)));
    EXPECT_FALSE(Lit(At(10, 0)));
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    // The translation comes before the turn.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    resource.DrawAt(0, 10, 0, 0, 64, 0);
    EXPECT_TRUE(Lit(At(-10, 10)));
    EXPECT_FALSE(Lit(At(-10, 0)));
}

void SaveTwoToneBitmap(const std::string& path) {
    BITMAP* bmp = create_bitmap_ex(24, 8, 8);
    rectfill(bmp, 0, 0, 7, 3, makecol24(255, 0, 0));
    rectfill(bmp, 0, 4, 7, 7, makecol24(0, 0, 255));
    ASSERT_EQ(save_bitmap(path.c_str(), bmp, nullptr), 0);
    destroy_bitmap(bmp);
}

TEST_F(ModelResourceTest, MissingTextureEmptiesOnlyItsOwnName) {
    std::string dir = MakeTempDir();
    SaveTwoToneBitmap(dir + "/skin.bmp");
    SaveTwoToneBitmap(dir + "/cloth.tga");
    msModel m;
    m.materials = {MakeMaterial("a", "skin.bmp"), MakeMaterial("b", "gone.bmp"),
                   MakeMaterial("c", ".\\cloth.tga")};
    ASSERT_TRUE(resource.LoadModel(Write(m, "textured.ms3d", dir).c_str()));
    const auto& mats = resource.model->materials;
    EXPECT_EQ(Ms3dFieldText(mats[0].texture), "skin.bmp");
    EXPECT_NE(mats[0].textureHandle, 0u);
    EXPECT_TRUE(glIsTexture(mats[0].textureHandle));
    EXPECT_EQ(Ms3dFieldText(mats[1].texture), "");
    EXPECT_EQ(mats[1].textureHandle, 0u);
    EXPECT_EQ(Ms3dFieldText(mats[2].texture), ".\\cloth.tga");
    EXPECT_NE(mats[2].textureHandle, 0u);
    GLuint handle = mats[0].textureHandle;
    resource.Free();
    EXPECT_FALSE(glIsTexture(handle));
}

TEST_F(ModelResourceTest, TextureWithAnAbsurdHeaderLeavesItsMaterialUntextured) {
    std::string dir = MakeTempDir();
    ASSERT_TRUE(WriteBytes(dir + "/huge.tga", TgaBytesOfDepth(65535, 16385, 32)));
    ASSERT_TRUE(WriteBytes(dir + "/zero.bmp", BmpBytes(0, 4)));
    SaveTwoToneBitmap(dir + "/skin.bmp");
    msModel m;
    m.materials = {MakeMaterial("a", "huge.tga"), MakeMaterial("b", "zero.bmp"),
                   MakeMaterial("c", "skin.bmp")};
    AddQuad(m, 0, 0, 1, 1, 0, 0);
    ASSERT_TRUE(resource.LoadModel(Write(m, "crafted.ms3d", dir).c_str()));
    const auto& mats = resource.model->materials;
    EXPECT_EQ(Ms3dFieldText(mats[0].texture), "");
    EXPECT_EQ(mats[0].textureHandle, 0u);
    EXPECT_EQ(Ms3dFieldText(mats[1].texture), "");
    EXPECT_EQ(mats[1].textureHandle, 0u);
    EXPECT_NE(mats[2].textureHandle, 0u);
}

TEST_F(ModelResourceTest, SkinnedTexturedModelDrawsWhereTheJointTakesIt) {
    std::string dir = MakeTempDir();
    SaveTwoToneBitmap(dir + "/skin.bmp");
    msModel m;
    m.materials = {MakeMaterial("skin", "skin.bmp")};
    AddQuad(m, -2, -2, 2, 2, 0, 0, 0);
    m.joints = {MakeJoint("root", "", 3, 0, 0)};
    m.joints[0].positionKeys = {Key(0, 10, 0, 0)};
    m.totalFrames = 2;
    ASSERT_TRUE(resource.LoadModel(Write(m, "skinned.ms3d", dir).c_str()));
    SetupView();
    resource.DrawAt(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(Lit(At(0, 0)));
    // t = 0 is the image's top row: red above, blue below.
    EXPECT_EQ(At(10, 1), (Pixel{255, 0, 0}));
    EXPECT_EQ(At(10, -1), (Pixel{0, 0, 255}));
}

TEST_F(ModelResourceTest, AnimationTooLargeToCompileIsRefused) {
    msModel m;
    for (int i = 0; i < 300; ++i) AddQuad(m, 0, 0, 1, 1, 0, -1, 0);  // 1,800 corners
    m.joints = {MakeJoint("root", "")};
    m.totalFrames = kMs3dMaxTotalFrames;                            // 18 million compiled
    std::string animated = Write(m, "huge.ms3d");
    EXPECT_FALSE(resource.LoadModel(animated.c_str()));
    EXPECT_EQ(resource.error, "Unable to load model from " + animated +
                                  ": its display lists would hold 18000000 triangle corners, more than 16000000");
    EXPECT_EQ(resource.ListCount(), 0);
    m.joints.clear();  // the same geometry static is one list
    for (msVertex& v : m.vertices) v.bone = -1;
    EXPECT_TRUE(resource.LoadModel(Write(m, "huge-static.ms3d").c_str()));
    EXPECT_EQ(resource.ListCount(), 1);
}

TEST_F(ModelResourceTest, FailedLoadSetsTheErrorText) {
    const char* path = "no\\such\\model.ms3d";
    EXPECT_FALSE(resource.LoadModel(path));
    EXPECT_EQ(resource.error, std::string("Unable to load model from ") + path);
    EXPECT_FALSE(resource.loaded);
    SetupView();
    resource.DrawAt(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(Lit(At(0, 0)));
}

TEST_F(ModelResourceTest, ARefusedFileNamesTheReasonAfterThePath) {
    msModel m;
    AddQuad(m, -2, -2, 2, 2, 0, -1);
    m.vertices[3].position[0] = NAN;
    const std::string path = Write(m, "nan.ms3d");
    for (bool display : {true, false}) {
        EXPECT_FALSE(resource.LoadModel(path.c_str(), display));
        EXPECT_EQ(resource.error, "Unable to load model from " + path +
                                      ": vertex 3 has a position that is not a finite number");
        EXPECT_FALSE(resource.loaded);
        EXPECT_EQ(resource.ListCount(), 0);
    }
}

// Finite coordinates whose span or centring leaves the float range would
// make the bounds, the centre and every position after it infinite or NaN.
TEST_F(ModelResourceTest, AModelTooLargeToCentreIsRefused) {
    msModel wide;
    AddQuad(wide, -3e38f, 0, 3e38f, 1, 0, -1);  // spans 6e38
    msModel far;
    AddQuad(far, 1e38f, 0, 3e38f, 1, 0, -1, 0);  // moved by -2e38 ...
    far.joints = {MakeJoint("root", "", -3e38f, 0, 0)};  // ... which takes the root joint past the range
    msModel reach;
    AddQuad(reach, 0, 0, 1, 1, 0, -1, 1);
    reach.joints = {MakeJoint("root", "", 3e38f, 0, 0), MakeJoint("hand", "root", 3e38f, 0, 0)};
    msModel fine;
    AddQuad(fine, 1e38f, 0, 3e38f, 1, 0, -1, 0);
    fine.joints = {MakeJoint("root", "", 1e38f, 0, 0)};
    const std::string centre = "its coordinates are too large to centre";
    const struct {
        const msModel& model;
        const char* name;
        std::string why;  // "" when it loads
    } cases[] = {{wide, "wide.ms3d", centre},
                 {far, "far.ms3d", centre},
                 {reach, "reach.ms3d", "its joints' rest positions add up beyond the largest number"},
                 {fine, "fine.ms3d", ""}};
    for (const auto& c : cases) {
        const std::string path = Write(c.model, c.name);
        EXPECT_EQ(resource.LoadModel(path.c_str(), false), c.why.empty()) << c.name;
        if (!c.why.empty()) {
            EXPECT_EQ(resource.error, "Unable to load model from " + path + ": " + c.why);
        } else {
            EXPECT_TRUE(std::isfinite(resource.centreOffset.x));
            EXPECT_TRUE(std::isfinite(resource.model->joints[0].position[0]));
        }
        resource.Free();
    }
}

// Loads without a display (the export tool's) share one model a file: a
// catalogue naming a file a hundred thousand times holds it once.
class SharedModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempDir();
        msModel m;
        AddQuad(m, 10, 0, 30, 4, 2, -1);
        path = Write(m, "quad.ms3d", dir);
    }
    void TearDown() override {
        for (ModelResource& r : resources) r.Free();
    }
    ModelResource& Load(const std::string& p) {
        resources.emplace_back();
        EXPECT_TRUE(resources.back().LoadModel(p.c_str(), false)) << resources.back().error;
        return resources.back();
    }
    std::string dir, path;
    std::deque<ModelResource> resources;
};

TEST_F(SharedModelTest, EverySpellingOfAFileSharesOneModel) {
    std::filesystem::create_symlink(path, dir + "/link.ms3d");
    const ModelResource& first = Load(path);
    for (const std::string& spelling :
         {path, dir + "/./quad.ms3d", dir + "\\QUAD.MS3D", dir + "/../" + std::filesystem::path(dir).filename().string() + "/quad.ms3d",
          dir + "/link.ms3d"}) {
        const ModelResource& again = Load(spelling);
        EXPECT_EQ(again.model, first.model) << spelling;
        EXPECT_TRUE(again.sharesModel);
        EXPECT_FALSE(again.ownsModel);
        EXPECT_EQ(again.sourcePath, spelling) << "each keeps the path it was given";
        EXPECT_EQ(again.centreOffset.x, -20.0f) << "centred once, as the first was";
        EXPECT_EQ(again.halfSize.x, 10.0f);
        EXPECT_EQ(again.loadedCounts, first.loadedCounts);
    }
    EXPECT_EQ(first.model->vertices[0].position[0], -10.0f) << "moved once, not once a load";
}

TEST_F(SharedModelTest, OtherFilesAndChangedFilesHaveModelsOfTheirOwn) {
    const ModelResource& first = Load(path);
    msModel other;
    AddQuad(other, 0, 0, 2, 2, 0, -1);
    AddQuad(other, 0, 0, 1, 1, 0, -1);
    const ModelResource& second = Load(Write(other, "other.ms3d", dir));
    EXPECT_NE(second.model, first.model);
    // The same path rewritten is another file from then on.
    ASSERT_TRUE(WriteMs3dFile(path, other));
    const ModelResource& rewritten = Load(path);
    EXPECT_NE(rewritten.model, first.model);
    EXPECT_EQ(rewritten.model->vertices.size(), 8u);
    EXPECT_EQ(first.model->vertices.size(), 4u) << "the old one is left as it was";
}

TEST_F(SharedModelTest, TheModelLastsUntilItsLastUserIsFreed) {
    ModelResource& a = Load(path);
    ModelResource& b = Load(path);
    const msModel* shared = a.model;
    a.Free();
    EXPECT_EQ(a.model, nullptr);
    EXPECT_FALSE(a.sharesModel);
    EXPECT_EQ(b.model, shared);
    EXPECT_EQ(b.model->vertices.size(), 4u) << "still there for the other user";
    // A resource loaded again after its own free shares the one still held.
    ASSERT_TRUE(a.LoadModel(path.c_str(), false));
    EXPECT_EQ(a.model, shared);
    // A failed load keeps an empty model of its own, let go when it shares.
    ModelResource failed;
    EXPECT_FALSE(failed.LoadModel((dir + "/absent.ms3d").c_str(), false));
    ASSERT_TRUE(failed.ownsModel);
    ASSERT_TRUE(failed.LoadModel(path.c_str(), false));
    EXPECT_EQ(failed.model, shared);
    EXPECT_FALSE(failed.ownsModel);
    failed.Free();
    a.Free();
    b.Free();  // the last: the model goes (AddressSanitizer sees it freed)
}

TEST_F(SharedModelTest, ModelsForTheScreenAreTheirOwn) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    resources.emplace_back();
    resources.emplace_back();
    ASSERT_TRUE(resources[0].LoadModel(path.c_str()));
    ASSERT_TRUE(resources[1].LoadModel(path.c_str()));
    EXPECT_NE(resources[0].model, resources[1].model);
    EXPECT_FALSE(resources[0].sharesModel);
    // A twin read again for an export is its own too: it takes the textures.
    ModelResource& shared = Load(path);
    ModelResource twin;
    std::string why;
    ASSERT_TRUE(resources[0].ReadGeometryAgain(twin, why)) << why;
    EXPECT_NE(twin.model, shared.model);
    EXPECT_FALSE(twin.sharesModel);
    twin.Free();
}

TEST(ModelResourceFree, NeverLoadedDoesNothing) {
    ModelResource r;
    r.Free();
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(r.model, nullptr);
    EXPECT_EQ(r.ListCount(), 0);
}

}  // namespace
