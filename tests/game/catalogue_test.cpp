// Load all / Unload all on small fixture catalogues: counts, the stop at the
// first bad entry, the default thumbnail, the failure texts, the sounds.
#include <gtest/gtest.h>
#include "app/category_pickers.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "gui/zux_log.h"
#include "models/texture_cache.h"
#include "support/fixture_catalogue.h"
#include "support/gl_env.h"
#include <GL/gl.h>
#include <allegro.h>
#include <vector>
#include <algorithm>
#include <memory>
#include <set>

namespace {

using fixture::Catalogue;

// Each test writes small catalogue files into a temporary directory, loads them into the global
// gGame, and compares catalogue sizes, loadError, log lines and picker entries with what those
// files should give. SetUp writes two entries for each category and makes that directory the
// current one, so a test changes or removes a file first and then calls LoadAllCatalogues or steps
// a CatalogueLoad. The pickers are not part of gGame; the helpers fill them from it on request.
// Since gGame and the log outlive a test, SetUp resets what the checks read and TearDown unloads
// the catalogues.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Loading creates GL textures, so without a display the test is skipped here, before
        // content and cd are made. TearDown still runs after a skip and must cope with both being
        // null.
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        dir = MakeTempDir();
        content = std::make_unique<Catalogue>(dir);
        content->WriteAll(2);
        cd = std::make_unique<fixture::ScopedChdir>(dir);
        // The log is shared by all tests in the process; a line left by an earlier one would
        // satisfy Logged.
        ZUX_GetLog().lines.clear();
        // Sound stays off unless a test turns it on, so the other tests do not depend on samples.
        gGame.sound.available = false;
        gGame.loadError.clear();
    }
    void TearDown() override {
        // The picker entries were filled from the catalogues, so they go before the catalogues are
        // freed.
        pickers.Clear();
        UnloadAllCatalogues(gGame);
        gGame.sound.available = false;
        // Leaves the temporary directory now rather than when the fixture object is destroyed.
        // After a skipped SetUp the pointer is null and the reset does nothing.
        cd.reset();
    }

    // Compares the whole line, not a part of it: "Loaded 1 character" is not satisfied by a logged
    // "Loaded 1 characters".
    bool Logged(const std::string& text) const {
        const auto& lines = ZUX_GetLog().lines;
        return std::any_of(lines.begin(), lines.end(),
                           [&](const LogLine& l) { return l.text == text; });
    }
    // Counts catalogue records over all nine categories, without the pickers' "No ..." entries:
    // two records in each make 18.
    int TotalEntries() const {
        int total = 0;
        for (int c = 0; c < kCategoryCount; ++c)
            total += gGame.CatalogueSize(static_cast<PartCategory>(c));
        return total;
    }
    // The editor's pickers as they would be filled from the catalogues now.
    CategoryPickers& Pickers() {
        // Refilled at every call, so a check after a load or unload sees the present state. The
        // reference returned is to the one member, so a later call also changes what an earlier
        // reference shows.
        pickers.Fill(gGame);
        return pickers;
    }
    // Unlike TotalEntries this includes the "No ..." entry that a filled part picker starts with,
    // so the two totals differ for the same catalogues.
    int TotalPickerEntries() {
        int total = 0;
        for (const PickerBar& bar : Pickers().bars) total += static_cast<int>(bar.entries.size());
        return total;
    }

    std::string dir;
    std::unique_ptr<Catalogue> content;
    std::unique_ptr<fixture::ScopedChdir> cd;
    CategoryPickers pickers;
};

// Uses the files just as SetUp wrote them, two entries in each category.
TEST_F(CatalogueTest, LoadsEveryCatalogueWithPickerEntriesInOrder) {
    ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
    EXPECT_EQ(gGame.loadError, "");
    for (int c = 0; c < kCategoryCount; ++c)
        EXPECT_EQ(gGame.CatalogueSize(static_cast<PartCategory>(c)), 2) << c;
    // Characters have no "none" choice, so a picker position equals the catalogue index: entry 1
    // is character 1.
    EXPECT_EQ(Pickers().bars[CategoryCharacter].entries.size(), 2u);
    EXPECT_EQ(Pickers().bars[CategoryCharacter].entries[1].name, "Body 1");
    EXPECT_EQ(Pickers().bars[CategoryCharacter].thumbHeight, 128);
    // Part pickers begin with the "No ..." entry, which moves the rest up by one: eyes 1 is at
    // position 2, and two eyes make three entries.
    EXPECT_EQ(Pickers().bars[CategoryEyes].entries.size(), 3u);
    EXPECT_EQ(Pickers().bars[CategoryEyes].entries[0].name, "No eyes");
    EXPECT_EQ(Pickers().bars[CategoryEyes].entries[2].name, "eyes 1");
    EXPECT_EQ(Pickers().bars[CategoryHat].entries[0].name, "No hat");
    EXPECT_EQ(Pickers().bars[CategoryHat].thumbHeight, 96);
    // makecol packs the channels for the current colour depth, so the expected value is built at
    // run time instead of being written as a constant.
    EXPECT_EQ(Pickers().bars[CategoryNose].background, makecol(51, 127, 178));
    EXPECT_EQ(Pickers().bars[CategoryCharacter].background, makecol(151, 151, 151));
    EXPECT_TRUE(Logged("Loaded 2 characters"));
    EXPECT_TRUE(Logged("Loaded 2 moustaches"));
    EXPECT_TRUE(Logged("Loaded 2 feet"));
    EXPECT_TRUE(gGame.characters[0].model.loaded);
    EXPECT_TRUE(gGame.eyes[1].rightModel.loaded);
    EXPECT_TRUE(gGame.menuBackground.loaded);
    EXPECT_TRUE(gGame.noneImage.loaded);
}

TEST_F(CatalogueTest, CharacterKeysAndDefaults) {
    // The first argument of WriteIni is the category index, in the order of PartCategory: 0 is the
    // characters, 1 the eyes, 3 the noses, 8 the hats. The first character sets some keys and the
    // second almost none, so each default is seen beside a value that was read.
    content->WriteIni(0,
                      "[info]\ncount = 2\n[character0]\nmodel = body.ms3d\nscale = 2.5\n"
                      "CameraZ = -300\nTargetY = 12\nNoseX = 3\nNoseY = -4\nHatZ = 7\n"
                      "[character1]\nmodel = body.ms3d\nname = Second\n");
    ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
    const CharacterInfo& a = gGame.characters[0];
    EXPECT_EQ(a.name, "(no name)");
    EXPECT_FLOAT_EQ(a.scale, 2.5f);
    // CameraX is not given although CameraZ is: each coordinate falls back on its own, x to 0 and,
    // for the second character, z to -500.
    EXPECT_FLOAT_EQ(a.camera.x, 0.0f);
    EXPECT_FLOAT_EQ(a.camera.z, -300.0f);
    EXPECT_FLOAT_EQ(a.target.y, 12.0f);
    EXPECT_FLOAT_EQ(a.attach[Nose].x, 3.0f);
    EXPECT_FLOAT_EQ(a.attach[Nose].y, -4.0f);
    EXPECT_FLOAT_EQ(a.attach[Hat].z, 7.0f);
    const CharacterInfo& b = gGame.characters[1];
    EXPECT_EQ(b.name, "Second");
    EXPECT_FLOAT_EQ(b.scale, 1.0f);
    EXPECT_FLOAT_EQ(b.camera.z, -500.0f);
}

TEST_F(CatalogueTest, HatOffsetAndBackfaces) {
    content->WriteIni(8,
                      "[info]\ncount = 2\n[hat0]\nmodel = part.ms3d\nOffsetY = 5.5\nbackfaces = 3\n"
                      "[hat1]\nmodel = part.ms3d\n");
    ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
    EXPECT_FLOAT_EQ(gGame.hats[0].offset.y, 5.5f);
    // The file says 3, so a value other than 1 also counts as true; the second hat shows that a
    // missing key means false.
    EXPECT_TRUE(gGame.hats[0].backfaces);
    EXPECT_FALSE(gGame.hats[1].backfaces);
    // A hat without a name keeps an empty one, while a character without a name becomes "(no
    // name)".
    EXPECT_EQ(gGame.hats[1].name, "");
}

TEST_F(CatalogueTest, CharacterWithoutModelEndsTheCatalogueButTheLoadSucceeds) {
    // The third section is valid, yet it is not reached: character1 has no model, so one character
    // remains of the three counted.
    content->WriteIni(0, "[info]\ncount = 3\n" + Catalogue::EntryText(0, 0) +
                             "[character1]\nname = Broken\n" + Catalogue::EntryText(0, 2));
    ASSERT_TRUE(LoadAllCatalogues(gGame));
    EXPECT_EQ(gGame.characters.size(), 1u);
    EXPECT_EQ(Pickers().bars[CategoryCharacter].entries.size(), 1u);
    // The message is kept although the load returned true, so a non-empty loadError alone does not
    // mean that the load failed.
    EXPECT_EQ(gGame.loadError, "No model specified for character1");
    EXPECT_TRUE(Logged("Loaded 1 character"));  // the singular for one
    EXPECT_EQ(gGame.eyes.size(), 2u);  // loading went on with the next catalogue
}

TEST_F(CatalogueTest, EmptiedPartCatalogueUnloadsEverything) {
    // The left model of eyes0 exists and the right one does not, which is enough to refuse the
    // pair. As it is the first entry, the catalogue ends up empty although eyes1 is valid, and
    // that fails the whole load.
    content->WriteIni(1,
                      "[info]\ncount = 2\n[eyes0]\nLeftModel = part.ms3d\nRightModel = missing.ms3d\n" +
                          Catalogue::EntryText(1, 1));
    EXPECT_FALSE(LoadAllCatalogues(gGame));
    EXPECT_EQ(gGame.loadError, "Unable to load model from data\\eyes\\missing.ms3d");
    EXPECT_EQ(TotalEntries(), 0);
    // Zero means that the "No ..." entries are gone too: pickers filled from empty catalogues have
    // no entries at all.
    EXPECT_EQ(TotalPickerEntries(), 0);
    EXPECT_FALSE(gGame.menuBackground.loaded);
    EXPECT_FALSE(gGame.noneImage.loaded);
}

// The count is held as text because it is pasted into the ini file as it stands, extreme values
// included.
struct CountCase {
    const char* count;
    size_t loaded;
};

TEST_F(CatalogueTest, CountBeyondTheSectionsStopsAtTheFirstMissingOne) {
    // A negative count does not mean none: -1 and the lowest 32-bit value load both sections, just
    // as 5 and the highest do. The end comes from the missing section 2, not from the count.
    const CountCase cases[] = {{"5", 2}, {"-1", 2}, {"2147483647", 2}, {"-2147483648", 2}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.count);
        const std::string body = Catalogue::EntryText(0, 0) + Catalogue::EntryText(0, 1);
        const std::string nose = Catalogue::EntryText(3, 0) + Catalogue::EntryText(3, 1);
        content->WriteIni(0, std::string("[info]\ncount = ") + c.count + "\n" + body);
        content->WriteIni(3, std::string("[info]\ncount = ") + c.count + "\n" + nose);
        ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
        EXPECT_EQ(gGame.characters.size(), c.loaded);
        EXPECT_EQ(gGame.noses.size(), c.loaded);
        // Nose section 2 is missing: its empty model name fails in the model loader.
        EXPECT_EQ(gGame.loadError, "Unable to load model from data\\noses\\");
        // Each round must start from empty catalogues, or the sizes of the round before could hide
        // a failure.
        UnloadAllCatalogues(gGame);
    }
}

TEST_F(CatalogueTest, MissingOrZeroCountNamesTheCatalogue) {
    // Indexed by category, so the order must stay that of PartCategory.
    const char* const texts[] = {
        "No characters found in characters.ini", "No eyes found in eyes.ini",
        "No ears found in ears.ini",             "No noses found in noses.ini",
        "No mouths found in mouths.ini",         "No eyebrows found in eyebrows.ini",
        "No moustaches found in moustaches.ini", "No feet found in feet.ini",
        "No hats found in hats.ini",
    };
    for (int c = 0; c < kCategoryCount; ++c) {
        SCOPED_TRACE(c);
        // Restores the file that the previous round spoiled, so that just catalogue c is bad in
        // this one.
        content->WriteAll(1);
        // Odd categories get a count of zero and even ones an empty file without an [info]
        // section; both must end in the same message.
        content->WriteIni(c, c % 2 ? "[info]\ncount = 0\n" : "");
        EXPECT_FALSE(LoadAllCatalogues(gGame));
        EXPECT_EQ(gGame.loadError, texts[c]);
        // What was loaded before this catalogue stays loaded.
        for (int before = 0; before < c; ++before)
            EXPECT_EQ(gGame.CatalogueSize(static_cast<PartCategory>(before)), 1);
        // This kind of failure leaves the earlier catalogues loaded, unlike an emptied part
        // catalogue, so the test unloads them before the next round.
        UnloadAllCatalogues(gGame);
    }
}

TEST_F(CatalogueTest, MissingInterfaceImagesFailInOrder) {
    const char* const images[] = {"menuback.tga", "none.tga", "connecting.tga"};
    for (const char* image : images) {
        SCOPED_TRACE(image);
        // Puts back the image removed in the previous round, so that exactly one is missing each
        // time.
        content->WriteImages();
        std::filesystem::remove(content->Path(image));
        EXPECT_FALSE(LoadAllCatalogues(gGame));
        EXPECT_EQ(gGame.loadError, std::string("Unable to load bitmap from data\\") + image);
        // None of the three may stay loaded, whichever one was missing, so images loaded before
        // the failure have to be released.
        EXPECT_FALSE(gGame.menuBackground.loaded);
        EXPECT_FALSE(gGame.noneImage.loaded);
        EXPECT_FALSE(gGame.connectingImage.loaded);
        EXPECT_EQ(TotalEntries(), 0);
    }
}

TEST_F(CatalogueTest, PartWithoutThumbnailGetsTheWhiteDefaultPicture) {
    // The two ways of having no picture: nose0 has no thumb key, and nose1 names a file that does
    // not exist.
    content->WriteIni(3, "[info]\ncount = 2\n[nose0]\nmodel = part.ms3d\nname = Plain\n"
                         "[nose1]\nmodel = part.ms3d\nthumb = nothing-here.tga\n");
    ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
    ASSERT_EQ(gGame.noses.size(), 2u);
    ASSERT_EQ(Pickers().bars[CategoryNose].entries.size(), 3u);
    // Position 0 is the "No ..." entry, so nose0 is at 1.
    EXPECT_EQ(Pickers().bars[CategoryNose].entries[1].name, "Plain");
    for (const PartInfo& nose : gGame.noses) {
        EXPECT_TRUE(nose.thumbnail.loaded);
        EXPECT_EQ(nose.thumbnail.width, 32);
        EXPECT_EQ(nose.thumbnail.height, 32);
        // The texture itself is white (read back from GL).
        GLint w = 0, h = 0;
        glBindTexture(GL_TEXTURE_2D, nose.thumbnail.texture);
        // The size is asked of GL because glGetTexImage writes the whole level: the buffer has to
        // hold w * h texels of four bytes, 4096 bytes if the texture is 32 by 32.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        std::vector<uint8_t> texels(static_cast<size_t>(w) * h * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        // A texture without an image has size 0 and leaves texels empty, so the test stops before
        // indexing it.
        ASSERT_GT(w * h, 0);
        // Byte offset of the texel in row 20, column 5: with w = 32 it is (20 * 32 + 5) * 4 =
        // 2580, followed by green and blue.
        const size_t at = (static_cast<size_t>(20) * w + 5) * 4;
        EXPECT_EQ(texels[at], 255);
        EXPECT_EQ(texels[at + 1], 255);
        EXPECT_EQ(texels[at + 2], 255);
    }
    EXPECT_EQ(gGame.loadError, "");  // no message for a missing thumbnail
}

// Entries naming the same picture or texture file (in any case) share one
// texture, freed with its last user whatever order the users go in.
TEST_F(CatalogueTest, PicturesAndTexturesAreSharedByFileAndFreedWithTheirLastUser) {
    // Six hats but four picture files: hat 4 repeats t0, and hat 5 names t1 in capitals. The
    // models repeat in a different pattern, so sharing of pictures and sharing of model textures
    // are tested apart.
    const char* const thumbs[] = {"t0.tga", "t1.tga", "t2.tga", "t3.tga", "t0.tga", "T1.TGA"};
    const char* const models[] = {"m0.ms3d", "m1.ms3d", "m2.ms3d", "m0.ms3d", "m1.ms3d", "m3.ms3d"};
    std::string text = "[info]\ncount = 6\n";
    for (int i = 0; i < 6; ++i)
        text += "[hat" + std::to_string(i) + "]\nmodel = " + models[i] + "\nthumb = " + thumbs[i] + "\n";
    content->WriteIni(8, text);
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        fixture::WriteTga(content->Path("hats/t" + n + ".tga"), 16, 8, 10, 10, 50 * i);
        fixture::WriteTga(content->Path("hats/tex" + n + ".tga"), 8, 8, 50 * i, 10, 10);
        msModel model;
        const fixture::Rgb paint{1, 1, 1};
        fixture::MakeQuad(model, 0, 0, 0, 5, true, &paint);
        // i % 3 gives m0 to m3 the textures tex0, tex1, tex2 and tex0, so two different model
        // files meet in one texture.
        std::snprintf(model.materials[0].texture, sizeof model.materials[0].texture, "tex%d.tga", i % 3);
        fixture::WriteModel(content->Path("hats/m" + n + ".ms3d"), model);  // m3 shares m0's texture
    }
    // The second round loads the same files after a full unload, which would show handles or
    // counts left over from the first.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
        ASSERT_EQ(gGame.hats.size(), 6u);
        // The handles are copied out because the hats that hold them are gone when they are
        // checked after the unload.
        std::vector<GLuint> pictures, textures;
        for (const HatInfo& hat : gGame.hats) {
            pictures.push_back(hat.thumbnail.texture);
            textures.push_back(hat.model.model->materials[0].textureHandle);
        }
        EXPECT_EQ(pictures[0], pictures[4]);
        EXPECT_EQ(pictures[1], pictures[5]) << "T1.TGA is t1.tga";
        EXPECT_EQ(std::set<GLuint>(pictures.begin(), pictures.end()).size(), 4u);
        EXPECT_EQ(textures[0], textures[3]);
        EXPECT_EQ(textures[0], textures[5]) << "m3 names m0's texture";
        EXPECT_EQ(std::set<GLuint>(textures.begin(), textures.end()).size(), 3u);
        // Users are counted per hat, not per file: tex0 serves hats 0 and 3 through m0 and hat 5
        // through m3, tex1 serves hats 1 and 4, and tex2 serves hat 2 alone.
        EXPECT_EQ(ModelTextureUsers(textures[0]), 3);
        EXPECT_EQ(ModelTextureUsers(textures[1]), 2);
        EXPECT_EQ(ModelTextureUsers(textures[2]), 1);
        UnloadAllCatalogues(gGame);
        for (GLuint picture : pictures) EXPECT_FALSE(glIsTexture(picture));
        for (GLuint texture : textures) {
            EXPECT_EQ(ModelTextureUsers(texture), 0);
            EXPECT_FALSE(glIsTexture(texture));
        }
        // The thumbnail store keeps its entries and two lookups, by key and by texture; all three
        // must be empty, or a later load could find a texture that was deleted.
        EXPECT_TRUE(gGame.thumbnails.entries.empty());
        EXPECT_TRUE(gGame.thumbnails.byKey.empty());
        EXPECT_TRUE(gGame.thumbnails.byTexture.empty());
    }
}

TEST_F(CatalogueTest, BadCatalogueFilesNeverCrash) {
    static const char kBinary[] = "\x00\xff[info\x01]\ncount=\xfe\x00\n[[[[\n=\n\x7f";
    // The length is passed because the bytes contain zeros, the first one at the very start: built
    // from the pointer alone, the string would be empty. The 1 taken off is the literal's own
    // terminator.
    const std::string binary(kBinary, sizeof kBinary - 1);
    // In turn: an empty file, binary bytes, numbers beyond the range of a float or not numbers at
    // all, a count too large for 64 bits, a model path that climbs out of the directory, and a
    // name of 5000 characters.
    const std::string cases[] = {
        "",
        binary,
        "[info]\ncount = 1\n[character0]\nmodel = body.ms3d\nscale = 1e999\nCameraX = nan\n"
        "NoseY = -1e40\nLeftEyeX = garbage\n",
        "[info]\ncount = 99999999999999999999\n" + Catalogue::EntryText(0, 0),
        "[info]\ncount = 1\n[character0]\nmodel = ..\\..\\..\\etc\\passwd\n",
        "[info]\ncount = 1\n[character0]\nmodel = " + std::string(5000, 'x') + "\n",
    };
    for (const std::string& text : cases) {
        content->WriteIni(0, text);
        const bool ok = LoadAllCatalogues(gGame);
        // Which of these texts still yield a character is left open; what must hold is that the
        // load succeeds exactly when at least one was loaded.
        EXPECT_EQ(ok, !gGame.characters.empty());
        if (!ok) {
            EXPECT_FALSE(gGame.loadError.empty());
            // The eyes follow the characters, so none may be there when the characters failed.
            EXPECT_EQ(gGame.eyes.size(), 0u);
        }
        UnloadAllCatalogues(gGame);
        EXPECT_EQ(TotalEntries(), 0);
    }
    // A binary part catalogue fails with its own text, not a crash.
    content->WriteIni(0, "[info]\ncount = 1\n" + Catalogue::EntryText(0, 0));
    // The characters were made valid again just above, so the load gets as far as category 5, the
    // eyebrows.
    content->WriteIni(5, binary);
    EXPECT_FALSE(LoadAllCatalogues(gGame));
    EXPECT_EQ(gGame.loadError, "No eyebrows found in eyebrows.ini");
}

TEST_F(CatalogueTest, AByteOrderMarkBeforeTheFirstSectionIsSkipped) {
    // If the three mark bytes stayed in front of "[info]", the section would not be recognised and
    // its count would be lost. The CRLF line ends check as well that the count is read with a
    // carriage return behind it.
    content->WriteIni(0, "\xEF\xBB\xBF[info]\r\ncount = 2\r\n" + Catalogue::EntryText(0, 0) + Catalogue::EntryText(0, 1));
    content->WriteIni(8, "\xEF\xBB\xBF[info]\ncount = 1\n[hat0]\nmodel = part.ms3d\nname = Marked\n");
    ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
    EXPECT_EQ(gGame.characters.size(), 2u);
    ASSERT_EQ(gGame.hats.size(), 1u);
    EXPECT_EQ(gGame.hats[0].name, "Marked");
}

TEST_F(CatalogueTest, ACatalogueTooLongIsRefusedBeforeItIsRead) {
    // Sparse: no disk is used, and reading it would take a gigabyte.
    std::filesystem::resize_file(content->Path("hats.ini"), 1ull << 30);
    EXPECT_FALSE(LoadAllCatalogues(gGame));
    // Looks for a part of the message, so the wording around it may change without breaking the
    // test.
    EXPECT_NE(gGame.loadError.find("hats.ini is too large"), std::string::npos) << gGame.loadError;
    // Hats are the last category, so all the others, feet included, were loaded before the
    // refusal.
    EXPECT_EQ(gGame.feet.size(), 2u) << "what was loaded before it stays";
    UnloadAllCatalogues(gGame);

    // The user's own catalogue too, with a line in the log; the shipped entries load.
    content->WriteAll(2);
    fixture::WriteText(dir + "/extras/hats.ini", "[info]\ncount = 1\n");
    std::filesystem::resize_file(dir + "/extras/hats.ini", 1ull << 30);
    // An oversized file in extras is passed over and the load succeeds, whereas the same size in
    // the main hats.ini makes it fail.
    ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
    EXPECT_EQ(gGame.hats.size(), 2u);
    const auto& lines = ZUX_GetLog().lines;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogLine& l) {
        // rfind with position 0 can match at the start of the line alone, so this is a prefix
        // test; the reason after the prefix is searched for separately.
        return l.text.rfind("Skipped extras/hats.ini: ", 0) == 0 && l.text.find("is too large") != std::string::npos;
    }));
}

TEST_F(CatalogueTest, SoundsLoadOnlyWhenSoundIsAvailable) {
    gGame.sound.available = false;
    ASSERT_TRUE(LoadAllCatalogues(gGame));
    for (SAMPLE* s : gGame.sounds) EXPECT_EQ(s, nullptr);
    UnloadAllCatalogues(gGame);

    gGame.sound.available = true;
    // One sound file is removed to show that a missing sample leaves its own slot null without
    // failing the load.
    std::filesystem::remove(content->Path("sounds/feet.wav"));
    ASSERT_TRUE(LoadAllCatalogues(gGame));
    for (int c = 0; c < kCategoryCount; ++c) {
        // The sounds are indexed by category, so the null slot has to be exactly that of the feet.
        if (c == CategoryFeet)
            EXPECT_EQ(gGame.sounds[c], nullptr);
        else
            EXPECT_NE(gGame.sounds[c], nullptr) << c;
    }
    UnloadAllCatalogues(gGame);
    for (SAMPLE* s : gGame.sounds) EXPECT_EQ(s, nullptr);
}

// The load in pieces: the first piece loads the interface images and nothing
// else, every further one a file or an entry, in the order of a whole load,
// which it ends with the same content and the same log lines.
TEST_F(CatalogueTest, ALoadInPiecesLoadsTheImagesFirstAndThenWhatALoadAtOnceLoads) {
    CatalogueLoad load(gGame);
    EXPECT_FALSE(load.ImagesLoaded());
    // The loop further down records the pieces after this one, so the step for the images is taken
    // on its own.
    ASSERT_TRUE(load.Step());
    EXPECT_TRUE(load.ImagesLoaded());
    EXPECT_TRUE(gGame.menuBackground.loaded);
    EXPECT_TRUE(gGame.noneImage.loaded);
    EXPECT_TRUE(gGame.connectingImage.loaded);
    EXPECT_EQ(TotalEntries(), 0);
    std::vector<int> entriesAfter;  // the number of entries after each piece
    while (load.Step()) entriesAfter.push_back(TotalEntries());
    // Step returns false both at the end and on a failure, so Finished and Failed are both needed
    // to tell how the loop ended.
    EXPECT_TRUE(load.Finished());
    EXPECT_FALSE(load.Failed());
    EXPECT_FALSE(load.Step()) << "nothing is left";
    EXPECT_EQ(TotalEntries(), 18);
    // Each catalogue: its file, two entries, its end, its extras (none).
    ASSERT_EQ(entriesAfter.size(), 9u * 5u);
    // Starts at 1 because each piece is compared with the one before it. A catalogue loaded in one
    // go would show here as a jump of 2.
    for (size_t k = 1; k < entriesAfter.size(); ++k)
        EXPECT_LE(entriesAfter[k] - entriesAfter[k - 1], 1) << "piece " << k << " loaded more than one entry";
    // A copy, because the log is cleared below before the second load writes to it.
    const std::vector<LogLine> pieces = ZUX_GetLog().lines;
    UnloadAllCatalogues(gGame);
    ZUX_GetLog().lines.clear();
    ASSERT_TRUE(LoadAllCatalogues(gGame));
    const std::vector<LogLine>& whole = ZUX_GetLog().lines;
    ASSERT_EQ(pieces.size(), whole.size());
    for (size_t k = 0; k < whole.size(); ++k) EXPECT_EQ(pieces[k].text, whole[k].text);
}

TEST_F(CatalogueTest, ALoadInPiecesFailsAsALoadAtOnceDoes) {
    std::filesystem::remove(content->Path("none.tga"));
    CatalogueLoad images(gGame);
    // The images are the first piece, so a missing one already makes the first call return false.
    EXPECT_FALSE(images.Step());
    EXPECT_FALSE(images.ImagesLoaded());
    EXPECT_TRUE(images.Failed());
    EXPECT_EQ(gGame.loadError, "Unable to load bitmap from data\\none.tga");
    content->WriteImages();
    content->WriteIni(4, "[info]\ncount = 0\n");
    // A new load on the same gGame after the failed one: it starts again from the images, which
    // have been put back.
    CatalogueLoad mouths(gGame);
    // All the work is done by the call in the condition, so the body is empty.
    while (mouths.Step()) {
    }
    // Finished is true after a failure too: it says that no piece is left, not that the load
    // succeeded.
    EXPECT_TRUE(mouths.Finished());
    EXPECT_TRUE(mouths.Failed());
    EXPECT_EQ(gGame.loadError, "No mouths found in mouths.ini");
    EXPECT_EQ(gGame.noses.size(), 2u) << "what was loaded before stays";
}

TEST_F(CatalogueTest, UnloadEmptiesEverythingAndReloadRestores) {
    ASSERT_TRUE(LoadAllCatalogues(gGame));
    UnloadAllCatalogues(gGame);
    EXPECT_EQ(TotalEntries(), 0);
    EXPECT_EQ(TotalPickerEntries(), 0);
    EXPECT_FALSE(gGame.connectingImage.loaded);
    UnloadAllCatalogues(gGame);  // twice is harmless
    ASSERT_TRUE(LoadAllCatalogues(gGame));
    EXPECT_EQ(TotalEntries(), 18);
    // Two characters, and in each of the eight part categories two parts and the "No ..." entry:
    // 26 in all.
    EXPECT_EQ(TotalPickerEntries(), 2 + 8 * 3);
    EXPECT_EQ(Pickers().bars[CategoryEyes].scroll, 0);
}

}  // namespace
