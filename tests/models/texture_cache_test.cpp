// Shared model textures: models naming one image file share one GL texture,
// which the last of them to be freed deletes, once; other files and other
// names are left alone.
// gtest first: the X11 headers behind AllegroGL define names gtest uses.
#include <gtest/gtest.h>
#include "support/ms3d_fixtures.h"
#include "models/model_resource.h"
#include "models/texture_cache.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <memory>
#include <vector>

namespace {

void SaveBitmap(const std::string& path, int colour24) {
    BITMAP* bmp = create_bitmap_ex(24, 8, 8);
    clear_to_color(bmp, colour24);
    ASSERT_EQ(save_bitmap(path.c_str(), bmp, nullptr), 0);
    destroy_bitmap(bmp);
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        dir = MakeTempDir();
        SaveBitmap(dir + "/skin.bmp", makecol24(200, 40, 40));
        SaveBitmap(dir + "/cloth.tga", makecol24(40, 40, 200));
    }
    void TearDown() override {
        for (auto& r : resources) r->Free();
    }
    // A model with one quad per named texture, each in a material of its own.
    ModelResource& Load(const std::string& name, const std::vector<std::string>& textures) {
        msModel m;
        for (size_t i = 0; i < textures.size(); ++i) {
            m.materials.push_back(MakeMaterial("m" + std::to_string(i), textures[i]));
            AddQuad(m, static_cast<float>(i), 0, static_cast<float>(i) + 1, 1, 0,
                    static_cast<int>(i));
        }
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(WriteMs3dFile(path, m));
        resources.push_back(std::make_unique<ModelResource>());
        EXPECT_TRUE(resources.back()->LoadModel(path.c_str()));
        return *resources.back();
    }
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
    left.Free();  // freeing twice lets go once
    EXPECT_TRUE(glIsTexture(texture)) << "the other model still draws with it";
    EXPECT_EQ(ModelTextureUsers(texture), 1);
    right.Free();
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(ModelTextureUsers(texture), 0);

    // Loaded afresh once nobody holds it.
    ModelResource& again = Load("again.ms3d", {"skin.bmp"});
    EXPECT_TRUE(glIsTexture(TextureOf(again, 0)));
    EXPECT_EQ(ModelTextureUsers(TextureOf(again, 0)), 1);
}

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
    r.Free();
    EXPECT_FALSE(glIsTexture(cloth));
    EXPECT_FALSE(glIsTexture(skin));
}

TEST_F(TextureCacheTest, NamesTheCacheDidNotGiveOutAreLeftAlone) {
    GLuint foreign = 0;
    glGenTextures(1, &foreign);
    glBindTexture(GL_TEXTURE_2D, foreign);
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_TRUE(glIsTexture(foreign));
    ReleaseModelTexture(foreign);
    ReleaseModelTexture(0);
    EXPECT_TRUE(glIsTexture(foreign));
    EXPECT_EQ(ModelTextureUsers(foreign), 0);
    glDeleteTextures(1, &foreign);
    EXPECT_EQ(AcquireModelTexture(""), 0u);
    EXPECT_EQ(AcquireModelTexture(dir + "/gone.bmp"), 0u);
}

}  // namespace
