// Shared model textures: models naming one image file share one GL texture,
// which the last of them to be freed deletes, once (a model and its far twin
// count as two users); other files and other names are left alone; files
// that do not decode give no texture; names that lead outside the model's
// folder are not followed.
// gtest first: the X11 headers behind AllegroGL define names gtest uses.
#include <gtest/gtest.h>
#include "support/ms3d_fixtures.h"
#include "models/model_resource.h"
#include "models/texture_cache.h"
#include "support/gl_env.h"
#include "support/image_files.h"
#include <allegro.h>
#include <memory>
#include <vector>

namespace {

// Exercises texture sharing with real files and a real GL context. The fixture writes two pictures
// into a temporary folder, and Load writes a model file naming some of them and loads it through
// ModelResource. The tests then compare the GL names in the materials and the user counts the
// cache reports, before and after Free. Counting is per material, so the order of loads and frees
// decides when a texture goes away.
void SaveBitmap(const std::string& path, int colour24) {
    // The depth is given explicitly because the colours come from makecol24 and are only right for
    // a 24-bit bitmap.
    BITMAP* bmp = create_bitmap_ex(24, 8, 8);
    clear_to_color(bmp, colour24);
    ASSERT_EQ(save_bitmap(path.c_str(), bmp, nullptr), 0);
    destroy_bitmap(bmp);
}

// Owns the models a test loads and frees them at its end. Because the cache is shared by all
// models, users left behind by one test would otherwise stay counted.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Loading a texture needs a GL context, so without a display the test is skipped before
        // any file is written.
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        dir = MakeTempDir();
        SaveBitmap(dir + "/skin.bmp", makecol24(200, 40, 40));
        SaveBitmap(dir + "/cloth.tga", makecol24(40, 40, 200));
    }
    void TearDown() override {
        // This also reaches models a test has freed itself, which relies on a second Free letting
        // go of nothing more.
        for (auto& r : resources) r->Free();
    }
    // A model with one quad per named texture, each in a material of its own.
    static bool WriteQuads(const std::string& path, const std::vector<std::string>& textures) {
        msModel m;
        for (size_t i = 0; i < textures.size(); ++i) {
            m.materials.push_back(MakeMaterial("m" + std::to_string(i), textures[i]));
            AddQuad(m, static_cast<float>(i), 0, static_cast<float>(i) + 1, 1, 0,
                    static_cast<int>(i));
        }
        return WriteMs3dFile(path, m);
    }
    // Writes the model into the test's folder, replacing a file of the same name, and loads it.
    // The reference stays valid while further models are loaded, since the vector holds pointers
    // and growing it does not move the models. A failed step is reported but does not stop the
    // test.
    ModelResource& Load(const std::string& name, const std::vector<std::string>& textures) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(WriteQuads(path, textures));
        resources.push_back(std::make_unique<ModelResource>());
        EXPECT_TRUE(resources.back()->LoadModel(path.c_str()));
        return *resources.back();
    }
    // Zero means that the material has no texture.
    static GLuint TextureOf(const ModelResource& r, size_t material) {
        return r.model->materials[material].textureHandle;
    }
    std::string dir;
    std::vector<std::unique_ptr<ModelResource>> resources;
};

TEST_F(TextureCacheTest, ModelsNamingOneFileShareItsTextureUntilTheLastIsFreed) {
    ModelResource& left = Load("left.ms3d", {"skin.bmp"});
    ModelResource& right = Load("right.ms3d", {"skin.bmp"});
    const GLuint texture = TextureOf(left, 0);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(TextureOf(right, 0), texture) << "one GL texture for one file";
    EXPECT_EQ(ModelTextureUsers(texture), 2);

    left.Free();
    // If the second call counted again, the user count would drop to 0 here and the texture would
    // vanish while the right model still needs it.
    left.Free();  // freeing twice lets go once
    EXPECT_TRUE(glIsTexture(texture)) << "the other model still draws with it";
    EXPECT_EQ(ModelTextureUsers(texture), 1);
    right.Free();
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(ModelTextureUsers(texture), 0);

    // Loaded afresh once nobody holds it.
    ModelResource& again = Load("again.ms3d", {"skin.bmp"});
    // GL may hand out the old number again, so the name is not compared with the earlier one;
    // being a live texture with one user is what counts.
    EXPECT_TRUE(glIsTexture(TextureOf(again, 0)));
    EXPECT_EQ(ModelTextureUsers(TextureOf(again, 0)), 1);
}

// Backslashes, a leading "./" and different case all lead to the same file and so to the same
// texture. The second picture shows that sharing does not go too far.
TEST_F(TextureCacheTest, TheFileDecidesNotTheSpellingOfItsName) {
    struct Case {
        const char* name;
        bool sameAsSkin;
    } cases[] = {
        {"skin.bmp", true},     {".\\skin.bmp", true}, {"./skin.bmp", true},
        {"SKIN.BMP", true},     {"cloth.tga", false},
    };
    ModelResource& first = Load("first.ms3d", {"skin.bmp"});
    const GLuint skin = TextureOf(first, 0);
    // The first model is the first user. Every model loaded in the loop stays loaded until
    // TearDown, so the four matching spellings bring the count to 5.
    int users = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelResource& r = Load("other.ms3d", {c.name});
        const GLuint texture = TextureOf(r, 0);
        ASSERT_NE(texture, 0u);
        EXPECT_EQ(texture == skin, c.sameAsSkin);
        if (c.sameAsSkin) ++users;
    }
    EXPECT_EQ(ModelTextureUsers(skin), users);
}

TEST_F(TextureCacheTest, MaterialsOfOneModelCountAsUsersEach) {
    ModelResource& r = Load("both.ms3d", {"cloth.tga", "cloth.tga", "skin.bmp", "gone.bmp"});
    const GLuint cloth = TextureOf(r, 0);
    EXPECT_EQ(TextureOf(r, 1), cloth);
    EXPECT_NE(TextureOf(r, 2), cloth);
    EXPECT_EQ(TextureOf(r, 3), 0u) << "a file that is not there gives no texture";
    EXPECT_EQ(ModelTextureUsers(cloth), 2);
    const GLuint skin = TextureOf(r, 2);
    // Free has to let go once per material: cloth has two users from this one model, and releasing
    // it once would leave the texture alive. The material without a texture has nothing to
    // release.
    r.Free();
    EXPECT_FALSE(glIsTexture(cloth));
    EXPECT_FALSE(glIsTexture(skin));
}

TEST_F(TextureCacheTest, ATextureSharedByAModelAndItsFarTwinIsFreedOnlyByItsLastUser) {
    // The twin is found by its name, with ".far" before the extension, when the model is loaded,
    // so it has to be on disk first.
    ASSERT_TRUE(WriteQuads(dir + "/hat.far.ms3d", {"skin.bmp"}));
    ModelResource& hat = Load("hat.ms3d", {"skin.bmp"});
    ASSERT_NE(hat.farModel, nullptr) << hat.farError;
    const GLuint texture = TextureOf(hat, 0);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(hat.farModel->materials[0].textureHandle, texture) << "the twin draws with the same texture";
    EXPECT_EQ(ModelTextureUsers(texture), 2);
    ModelResource& other = Load("other.ms3d", {"skin.bmp"});
    EXPECT_EQ(ModelTextureUsers(texture), 3);

    hat.Free();  // the twin lets go first, then the model
    EXPECT_TRUE(glIsTexture(texture)) << "the other model still draws with it";
    EXPECT_EQ(ModelTextureUsers(texture), 1);
    other.Free();
    EXPECT_FALSE(glIsTexture(texture));

    // A model and its twin alone: freeing the model frees the texture once.
    ModelResource& again = Load("hat.ms3d", {"skin.bmp"});
    const GLuint second = TextureOf(again, 0);
    EXPECT_EQ(ModelTextureUsers(second), 2);
    again.Free();
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_EQ(ModelTextureUsers(second), 0);
}

// A picture that cannot be decoded costs only its own material: the handle is 0, the name is
// cleared and the load goes on. The intact PNG comes last to show that five failures before it do
// no harm.
TEST_F(TextureCacheTest, FilesThatDoNotDecodeGiveNoTextureAndTheModelStillLoads) {
    ASSERT_TRUE(WriteBytes(dir + "/overrun.tga", image_files::OverrunningTga()));
    ASSERT_TRUE(WriteBytes(dir + "/overrun.bmp", image_files::OverrunningBmp(false)));
    ASSERT_TRUE(WriteBytes(dir + "/broken.jpg", image_files::BrokenJpeg(true)));
    // Only a header that claims the largest size a JPEG can state, with no picture to match.
    ASSERT_TRUE(WriteBytes(dir + "/huge.jpg", JpegHeader(65535, 65535)));
    ASSERT_TRUE(WriteBytes(dir + "/cut.pcx", image_files::CutShortHuge("pcx")));
    ASSERT_TRUE(image_files::WritePictureFile(dir + "/paint.png", image_files::Plain(4, 4, {9, 9, 200, 255})));
    ModelResource& r = Load("crafted.ms3d", {"overrun.tga", "overrun.bmp", "broken.jpg", "huge.jpg", "cut.pcx", "paint.png"});
    EXPECT_TRUE(r.loaded);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(TextureOf(r, i), 0u) << i;
        EXPECT_EQ(Ms3dFieldText(r.model->materials[i].texture), "") << "the name is emptied: " << i;
    }
    EXPECT_NE(TextureOf(r, 5), 0u) << "the good one beside them";
}

TEST_F(TextureCacheTest, NamesLeadingOutOfTheModelsFolderAreNotFollowed) {
    // The model sits two folders down; the picture it names exists each time.
    ASSERT_EQ(system(("mkdir -p " + dir + "/a/b/sub").c_str()), 0);
    ASSERT_TRUE(image_files::WritePictureFile(dir + "/x.png", image_files::Plain(2, 2, {1, 2, 3, 255})));
    ASSERT_TRUE(image_files::WritePictureFile(dir + "/a/b/x.png", image_files::Plain(2, 2, {1, 2, 3, 255})));
    // The first two names point at a picture that is really there, so a handle of 0 means the name
    // was refused and not that the file was missing.
    ModelResource& r = Load("a/b/model.ms3d", {"../../x.png", dir + "/x.png", "sub/../x.png", "sub\\..\\x.png"});
    EXPECT_EQ(TextureOf(r, 0), 0u);
    EXPECT_EQ(TextureOf(r, 1), 0u);
    EXPECT_NE(TextureOf(r, 2), 0u) << "a way through a subfolder that stays inside";
    // Backslashes count as separators, so both spellings reach one file and share its texture.
    EXPECT_EQ(TextureOf(r, 3), TextureOf(r, 2));
    EXPECT_EQ(Ms3dTexturePath("data\\hats\\m.ms3d", "../../x.png"), "");
    EXPECT_EQ(Ms3dTexturePath("data\\hats\\m.ms3d", "/etc/x.png"), "");
}

// The names are judged by their text alone, so no display or files are needed. Folders are counted
// along the way: a/b/../../skin.bmp goes 1, 2, 1, 0 and stays inside, while a/../../x.png goes 1,
// 0, -1 and is refused. Two dots climb only as a whole part of the path, so "..skin.bmp" is a
// plain name. A drive letter or a leading slash of either kind makes a name absolute.
TEST(TextureNames, OnlyNamesInsideTheModelsFolderAreFollowed) {
    const struct {
        const char* name;
        const char* reason;  // "" when followed
    } cases[] = {
        {"skin.bmp", ""},
        {".\\skin.bmp", ""},
        {"sub/skin.bmp", ""},
        {"sub/../skin.bmp", ""},
        {"a/b/../../skin.bmp", ""},
        {"..skin.bmp", ""},
        {"skin..bmp", ""},
        {"../../x.png", "the texture name ../../x.png leads outside the model's folder"},
        {"..\\x.png", "the texture name ..\\x.png leads outside the model's folder"},
        {"a/../../x.png", "the texture name a/../../x.png leads outside the model's folder"},
        {"./../x.png", "the texture name ./../x.png leads outside the model's folder"},
        {"/etc/x.png", "the texture name /etc/x.png is an absolute path"},
        {"\\x.png", "the texture name \\x.png is an absolute path"},
        {"C:\\textures\\x.png", "the texture name C:\\textures\\x.png is an absolute path"},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_EQ(TextureNameStaysInFolder(c.name, reason), c.reason[0] == 0) << c.name;
        // The reason is compared only for refused names; what it holds after a followed one is
        // left open.
        if (c.reason[0]) {
            EXPECT_EQ(reason, c.reason);
        }
    }
}

TEST_F(TextureCacheTest, NamesTheCacheDidNotGiveOutAreLeftAlone) {
    GLuint foreign = 0;
    glGenTextures(1, &foreign);
    // glGenTextures only reserves a name; it becomes a texture, and glIsTexture true, once it has
    // been bound.
    glBindTexture(GL_TEXTURE_2D, foreign);
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_TRUE(glIsTexture(foreign));
    // A name the cache does not know must not be deleted, since its owner may still be drawing
    // with it. Zero, the handle of a material without a texture, is ignored too.
    ReleaseModelTexture(foreign);
    ReleaseModelTexture(0);
    EXPECT_TRUE(glIsTexture(foreign));
    EXPECT_EQ(ModelTextureUsers(foreign), 0);
    // The cache never owned this texture, so the test deletes it itself.
    glDeleteTextures(1, &foreign);
    EXPECT_EQ(AcquireModelTexture(""), 0u);
    EXPECT_EQ(AcquireModelTexture(dir + "/gone.bmp"), 0u);
}

}  // namespace
