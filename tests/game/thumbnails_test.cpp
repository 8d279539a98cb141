// Shared thumbnails: a picture file named by many entries is one texture,
// freed with its last user; entries without one share the white picture.
#include <gtest/gtest.h>
#include "game/thumbnails.h"
#include "support/fixture_catalogue.h"
#include "support/gl_env.h"
#include <GL/gl.h>

namespace {

// Checks the use counting of shared thumbnails against real GL textures, skipping when there is no
// display. The tests acquire pictures through the cache, compare texture names and user counts,
// then release them and ask GL whether the name still exists. Users finds an entry by its GL
// texture name and gives 0 when no entry holds it.
int Users(const ThumbnailCache& cache, const TextureClass& t) {
    for (const ThumbnailCache::Entry& e : cache.entries)
        if (e.texture.texture == t.texture) return e.users;
    return 0;
}

TEST(ThumbnailsTest, OneFileIsOneTextureUntilItsLastUserLetsGo) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    const std::string dir = MakeTempDir();
    fixture::WriteTga(dir + "/a.tga", 16, 8, 200, 10, 10);
    fixture::WriteTga(dir + "/b.tga", 16, 16, 10, 200, 10);
    ThumbnailCache cache;
    TextureClass a1 = AcquireThumbnail(cache, dir + "/a.tga");
    // The "/./" spells the same file another way, so the two requests must meet in one entry for
    // the count below to reach 2.
    TextureClass a2 = AcquireThumbnail(cache, dir + "/./a.tga");
    TextureClass b = AcquireThumbnail(cache, dir + "/b.tga");
    ASSERT_TRUE(a1.loaded);
    EXPECT_EQ(a1.texture, a2.texture);
    EXPECT_EQ(a1.width, 16);
    EXPECT_EQ(a1.height, 8);
    EXPECT_NE(a1.texture, b.texture);
    EXPECT_EQ(Users(cache, a1), 2);
    // Kept apart because ReleaseThumbnail clears the copy it is given, and glIsTexture still needs
    // the name afterwards.
    const GLuint texture = a1.texture;

    ReleaseThumbnail(cache, a1);
    EXPECT_FALSE(a1.loaded) << "the released copy is cleared";
    EXPECT_TRUE(glIsTexture(texture)) << "still used by the other entry";
    ReleaseThumbnail(cache, a2);
    EXPECT_FALSE(glIsTexture(texture));
    ReleaseThumbnail(cache, b);
    EXPECT_TRUE(cache.entries.empty());
}

TEST(ThumbnailsTest, EntriesWithoutAPictureShareTheWhiteOne) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    ThumbnailCache cache;
    TextureClass none = AcquireThumbnail(cache, "");
    // The empty path and the unreadable one land on the same entry, hence 2 users.
    TextureClass missing = AcquireThumbnail(cache, MakeTempDir() + "/missing.tga");
    ASSERT_TRUE(none.loaded);
    EXPECT_EQ(none.texture, missing.texture);
    EXPECT_EQ(none.width, 32);
    EXPECT_EQ(Users(cache, none), 2);
    ReleaseThumbnail(cache, none);
    ReleaseThumbnail(cache, missing);
    EXPECT_TRUE(cache.entries.empty());

    // A texture the cache never gave out is released as it is.
    TextureClass own;
    BITMAP* bmp = create_bitmap(8, 8);
    own.CreateFromBitmap(bmp, false);
    destroy_bitmap(bmp);
    const GLuint texture = own.texture;
    ReleaseThumbnail(cache, own);
    EXPECT_FALSE(glIsTexture(texture));
}

}  // namespace
