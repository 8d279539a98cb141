// The default content that ships in data/ loads completely with the program's
// own loader: every entry, thumbnail, texture and sound, with attach points
// that put each part where it belongs on every body.
#include <gtest/gtest.h>
#include "game/catalogue.h"
#include "game/game_data.h"
#include "platform/file_path.h"
#include "gui/zux_core.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct CatalogueFile {
    PartCategory category;
    const char* file;
    int thumbHeight;
};
const CatalogueFile kCatalogues[] = {
    {CategoryCharacter, "data\\characters.ini", 128}, {CategoryEyes, "data\\eyes.ini", 96},
    {CategoryEars, "data\\ears.ini", 96},             {CategoryNose, "data\\noses.ini", 96},
    {CategoryMouth, "data\\mouths.ini", 96},          {CategoryEyebrows, "data\\eyebrows.ini", 96},
    {CategoryMoustache, "data\\moustaches.ini", 96},  {CategoryFeet, "data\\feet.ini", 96},
    {CategoryHat, "data\\hats.ini", 96},
};
const char* const kSounds[] = {"character", "eyes", "ears", "nose", "mouth",
                               "eyebrows", "moustache", "feet", "hat"};

// Every thumbnail and model of one category, whatever its record type.
struct EntryView {
    const TextureClass* thumbnail;
    std::vector<const ModelResource*> models;
};
std::vector<EntryView> EntriesOf(PartCategory c) {
    std::vector<EntryView> out;
    auto paired = [&](const std::vector<PairedPartInfo>& v) {
        for (const auto& e : v) out.push_back({&e.thumbnail, {&e.leftModel, &e.rightModel}});
    };
    auto single = [&](const std::vector<PartInfo>& v) {
        for (const auto& e : v) out.push_back({&e.thumbnail, {&e.model}});
    };
    switch (c) {
        case CategoryCharacter:
            for (const auto& e : gGame.characters) out.push_back({&e.thumbnail, {&e.model}});
            break;
        case CategoryEyes: paired(gGame.eyes); break;
        case CategoryEars: paired(gGame.ears); break;
        case CategoryNose: single(gGame.noses); break;
        case CategoryMouth: single(gGame.mouths); break;
        case CategoryEyebrows: paired(gGame.eyebrows); break;
        case CategoryMoustache: single(gGame.moustaches); break;
        case CategoryFeet: paired(gGame.feet); break;
        case CategoryHat:
            for (const auto& e : gGame.hats) out.push_back({&e.thumbnail, {&e.model}});
            break;
    }
    return out;
}

class ShippedContent : public ::testing::Test {
protected:
    static bool loaded;
    static std::string cwd;

    static void SetUpTestSuite() {
        if (!EnsureToolkit()) return;
        char buf[4096];
        cwd = getcwd(buf, sizeof buf) ? buf : ".";
        if (chdir(DistDir().c_str()) != 0) return;
        loaded = LoadAllCatalogues(gGame);
    }
    static void TearDownTestSuite() {
        if (!loaded) return;
        UnloadAllCatalogues(gGame);
        if (chdir(cwd.c_str()) != 0) perror("chdir");
    }
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        ASSERT_TRUE(loaded) << gGame.loadError;
    }
};
bool ShippedContent::loaded = false;
std::string ShippedContent::cwd;

TEST_F(ShippedContent, EveryCatalogueLoadsAllItsEntries) {
    for (const auto& cat : kCatalogues) {
        set_config_file(ResolvePath(cat.file).c_str());
        int count = get_config_int("info", "count", 0);
        EXPECT_GE(count, 5) << cat.file;
        EXPECT_EQ(gGame.CatalogueSize(cat.category), count) << cat.file;
    }
    EXPECT_EQ(gGame.loadError, "");
}

TEST_F(ShippedContent, EveryEntryHasItsOwnRenderedThumbnail) {
    TextureClass fallback = ZUX_GetDefaultIcon();
    for (const auto& cat : kCatalogues) {
        for (const auto& entry : EntriesOf(cat.category)) {
            EXPECT_NE(entry.thumbnail->texture, fallback.texture) << cat.file;
            EXPECT_EQ(entry.thumbnail->width, 128) << cat.file;
            EXPECT_EQ(entry.thumbnail->height, cat.thumbHeight) << cat.file;
            for (const ModelResource* m : entry.models) EXPECT_TRUE(m->loaded) << cat.file;
        }
    }
}

TEST_F(ShippedContent, InterfaceImagesAreLoaded) {
    EXPECT_TRUE(gGame.menuBackground.loaded);
    EXPECT_TRUE(gGame.noneImage.loaded);
    EXPECT_EQ(gGame.noneImage.width, 128);
    EXPECT_EQ(gGame.noneImage.height, 96);
    EXPECT_TRUE(gGame.connectingImage.loaded);
}

TEST_F(ShippedContent, MaterialsCoverTexturesTransparencyAndSphereMaps) {
    int textured = 0, transparent = 0, sphereMapped = 0, animated = 0;
    for (const auto& cat : kCatalogues) {
        for (const auto& entry : EntriesOf(cat.category)) {
            for (const ModelResource* m : entry.models) {
                animated += m->animated ? 1 : 0;
                for (const auto& mat : m->model->materials) {
                    // A texture that failed to load leaves an empty name and handle 0.
                    if (mat.texture[0]) {
                        ++textured;
                        EXPECT_NE(mat.textureHandle, 0u) << mat.texture;
                    }
                    transparent += mat.transparency < 1.0f ? 1 : 0;
                    sphereMapped += (mat.mode & 0x80) && mat.textureHandle ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GE(textured, 6);
    EXPECT_GE(transparent, 1);
    EXPECT_GE(sphereMapped, 1);
    EXPECT_GE(animated, 1);
    bool openHat = false;
    for (const auto& hat : gGame.hats) openHat = openHat || hat.backfaces;
    EXPECT_TRUE(openHat);
}

TEST_F(ShippedContent, AttachPointsPutThePartsWhereTheyBelong) {
    for (const auto& body : gGame.characters) {
        const Vector3* a = body.attach;
        const ModelResource& m = body.model;
        SCOPED_TRACE(body.name);
        EXPECT_LT(a[LeftEye].x, 0.0f);
        EXPECT_GT(a[RightEye].x, 0.0f);
        EXPECT_LT(a[LeftEar].x, a[LeftEye].x);
        EXPECT_GT(a[RightEar].x, a[RightEye].x);
        EXPECT_GT(a[LeftEyebrow].y, a[LeftEye].y);
        EXPECT_GT(a[LeftEye].y, a[Nose].y);
        EXPECT_GT(a[Nose].y, a[Moustache].y);
        EXPECT_GT(a[Moustache].y, a[Mouth].y);
        EXPECT_GT(a[Mouth].y, a[LeftFoot].y);
        EXPECT_GT(a[Hat].y, a[LeftEyebrow].y);
        // The face is on the front (-Z), the feet at the bottom, the hat on top.
        for (int p : {LeftEye, RightEye, Nose, Mouth, Moustache, LeftEyebrow, RightEyebrow})
            EXPECT_LT(a[p].z, m.boundsMin.z * 0.3f) << p;
        for (int p : {LeftFoot, RightFoot}) EXPECT_LT(a[p].y, m.boundsMin.y + 0.12f * m.size.y) << p;
        EXPECT_GT(a[Hat].y, m.boundsMax.y - 0.05f * m.size.y);
        // The single-player camera stands in front of the face, looking at the figure.
        EXPECT_LT(body.camera.z, m.boundsMin.z * body.scale);
        EXPECT_GT(body.target.y, m.boundsMin.y * body.scale);
        EXPECT_LT(body.target.y, m.boundsMax.y * body.scale);
    }
}

// Reads a little-endian number from a bounds-checked position.
uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

TEST_F(ShippedContent, NineShortSoundsThatDoNotClip) {
    for (const char* name : kSounds) {
        std::string path = std::string("data\\sounds\\") + name + ".wav";
        SCOPED_TRACE(path);
        SAMPLE* s = load_sample(ResolvePath(path).c_str());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->bits, 16);
        EXPECT_FALSE(s->stereo);
        EXPECT_LT(double(s->len) / s->freq, 1.0);
        destroy_sample(s);

        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes));
        ASSERT_GE(bytes.size(), 44u);
        ASSERT_EQ(bytes.compare(0, 4, "RIFF"), 0);
        ASSERT_EQ(bytes.compare(36, 4, "data"), 0);
        size_t length = Le(bytes, 40, 4);
        ASSERT_LE(44 + length, bytes.size());
        int peak = 0;
        for (size_t i = 44; i + 1 < 44 + length; i += 2)
            peak = std::max(peak, std::abs(int(int16_t(Le(bytes, i, 2)))));
        EXPECT_GT(peak, 3000);
        EXPECT_LT(peak, 32000);
    }
}

}  // namespace
