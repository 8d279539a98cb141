// The default content that ships in data/ loads completely with the program's
// own loader: every entry, thumbnail, texture and sound, with attach points
// that put each part where it belongs on every body, paint that names the
// entry's own materials, models within their budget, bodies that animate
// without moving their parts, and example figures that load.
#include <gtest/gtest.h>
#include "game/catalogue.h"
#include "game/categories.h"
#include "game/figure_store.h"
#include "game/game_data.h"
#include "platform/file_path.h"
#include "platform/image_file.h"
#include "gui/zux_core.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One row per category: where its catalogue file is and what the tests ask of it.
struct CatalogueFile {
    PartCategory category;
    const char* file;
    int thumbHeight;
    int least;  // entries the wardrobe offers at least
};
// The paths are written with backslashes and go through ResolvePath before Allegro opens them.
// Bodies have taller thumbnails than parts and a lower least count.
const CatalogueFile kCatalogues[] = {
    {CategoryCharacter, "data\\characters.ini", 128, 8}, {CategoryEyes, "data\\eyes.ini", 96, 12},
    {CategoryEars, "data\\ears.ini", 96, 12},             {CategoryNose, "data\\noses.ini", 96, 12},
    {CategoryMouth, "data\\mouths.ini", 96, 12},          {CategoryEyebrows, "data\\eyebrows.ini", 96, 12},
    {CategoryMoustache, "data\\moustaches.ini", 96, 12},  {CategoryFeet, "data\\feet.ini", 96, 12},
    {CategoryHat, "data\\hats.ini", 96, 12},
};
// The most triangles a shipped model may have.
constexpr size_t kMostTriangles = 3000;
// Stems of the sound files; "eyes" stands for data\sounds\eyes.wav.
const char* const kSounds[] = {"character", "eyes", "ears", "nose", "mouth",
                               "eyebrows", "moustache", "feet", "hat"};

// Every thumbnail and model of one category, whatever its record type.
struct EntryView {
    // Points into gGame's catalogues and owns nothing, so a view is good only while the catalogues
    // stay loaded and their vectors unchanged.
    const TextureClass* thumbnail;
    // One model for a single part, two for a paired one with the left side first, so models[0] is
    // there for every entry.
    std::vector<const ModelResource*> models;
    std::string name;
};
// Entries come out in catalogue order. EveryEntryNamesItsPaintableMaterials relies on this: it
// uses the position in this list as the entry number for the section in the ini file.
std::vector<EntryView> EntriesOf(PartCategory c) {
    std::vector<EntryView> out;
    auto paired = [&](const std::vector<PairedPartInfo>& v) {
        for (const auto& e : v) out.push_back({&e.thumbnail, {&e.leftModel, &e.rightModel}, e.name});
    };
    auto single = [&](const std::vector<PartInfo>& v) {
        for (const auto& e : v) out.push_back({&e.thumbnail, {&e.model}, e.name});
    };
    switch (c) {
        // Bodies and hats have record types of their own, so neither lambda fits them.
        case CategoryCharacter:
            for (const auto& e : gGame.characters) out.push_back({&e.thumbnail, {&e.model}, e.name});
            break;
        case CategoryEyes: paired(gGame.eyes); break;
        case CategoryEars: paired(gGame.ears); break;
        case CategoryNose: single(gGame.noses); break;
        case CategoryMouth: single(gGame.mouths); break;
        case CategoryEyebrows: paired(gGame.eyebrows); break;
        case CategoryMoustache: single(gGame.moustaches); break;
        case CategoryFeet: paired(gGame.feet); break;
        case CategoryHat:
            for (const auto& e : gGame.hats) out.push_back({&e.thumbnail, {&e.model}, e.name});
            break;
    }
    return out;
}

// Loading all the content is slow work to repeat, so it is done once for the suite and the tests
// share it through gGame. They must leave the catalogues as they found them.
class ShippedContent : public ::testing::Test {
protected:
    static bool loaded;
    static std::string cwd;

    static void SetUpTestSuite() {
        // Without a display "loaded" stays false, and SetUp then skips each test instead of
        // failing it.
        if (!EnsureToolkit()) return;
        char buf[4096];
        cwd = getcwd(buf, sizeof buf) ? buf : ".";
        // The content is named by relative paths such as data/figures, so the working directory
        // has to change before anything is loaded. The old one is kept in cwd for the teardown.
        if (chdir(DistDir().c_str()) != 0) return;
        loaded = LoadAllCatalogues(gGame);
    }
    static void TearDownTestSuite() {
        if (!loaded) return;
        UnloadAllCatalogues(gGame);
        if (chdir(cwd.c_str()) != 0) perror("chdir");
    }
    // A missing display is a skip, but a failed load with a display present is a failure that
    // shows the loader's own message.
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        ASSERT_TRUE(loaded) << gGame.loadError;
    }
};
bool ShippedContent::loaded = false;
std::string ShippedContent::cwd;

// The count written in each ini file is compared with the number of entries the loader kept, so an
// entry dropped on the way shows up here.
TEST_F(ShippedContent, EveryCatalogueLoadsAllItsEntries) {
    for (const auto& cat : kCatalogues) {
        // Makes this file Allegro's current configuration, which the get_config calls read from. A
        // missing count reads as 0 and fails the check against the least number.
        set_config_file(ResolvePath(cat.file).c_str());
        int count = get_config_int("info", "count", 0);
        EXPECT_GE(count, cat.least) << cat.file;
        EXPECT_EQ(gGame.CatalogueSize(cat.category), count) << cat.file;
    }
    EXPECT_EQ(gGame.loadError, "");
}

// The names a catalogue entry's paint key lists ("skin, belly").
std::vector<std::string> PaintOf(const CatalogueFile& cat, int entry) {
    set_config_file(ResolvePath(cat.file).c_str());
    char section[64];
    // The category's section pattern is a printf format that takes the entry number, counted from
    // 0.
    snprintf(section, sizeof section, CategoryOf(cat.category).sectionPattern, entry);
    std::string list = get_config_string(section, "paint", "");
    std::vector<std::string> names;
    // Traced with "skin, belly": the comma at 4 ends "skin", the next search starts at 5 and finds
    // no comma, so the rest up to 11 is taken and trimmed to "belly". An empty list gives no
    // names. A blank between two commas gives an empty name, which the material check then
    // reports.
    for (size_t start = 0; start < list.size();) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string name = list.substr(start, comma - start);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
        start = comma + 1;
    }
    return names;
}

// The match is exact, including case. The model must have its geometry, since m.model is followed
// without a test.
bool HasMaterial(const ModelResource& m, const std::string& name) {
    for (const auto& mat : m.model->materials)
        if (name == mat.name) return true;
    return false;
}

TEST_F(ShippedContent, EveryEntryNamesItsPaintableMaterials) {
    // What colouring must leave alone: it would look wrong painted.
    const std::set<std::string> neverPainted = {"pupil", "highlight", "teeth", "band", "sole"};
    for (const auto& cat : kCatalogues) {
        const std::vector<EntryView> entries = EntriesOf(cat.category);
        for (size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(std::string(cat.file) + ": " + entries[i].name);
            const std::vector<std::string> paint = PaintOf(cat, static_cast<int>(i));
            // Stops the whole test at the first entry without a paint key, as the checks below
            // would have nothing to go through.
            ASSERT_FALSE(paint.empty()) << "no paint key";
            for (const std::string& name : paint) {
                // A paired part's colour goes on both sides.
                for (const ModelResource* m : entries[i].models) EXPECT_TRUE(HasMaterial(*m, name)) << name;
                EXPECT_EQ(neverPainted.count(name), 0u) << name;
            }
            // The loader resolved every name: the model and its far model paint them.
            for (const ModelResource* m : entries[i].models) {
                EXPECT_EQ(m->paintError, "");
                // Comparing the counts shows that each listed name was resolved to one material
                // and none was left out.
                EXPECT_EQ(m->paintMaterials.size(), paint.size());
                EXPECT_GT(m->split.perPose, 0);
                // A far model is optional, but where there is one it must paint as many materials
                // as the near one, or a coloured part would lose some of its colour at a distance.
                if (m->farList) {
                    EXPECT_EQ(m->farPaintMaterials.size(), paint.size()) << "far model";
                }
            }
        }
    }
}

TEST_F(ShippedContent, NoEntryIsAnotherRecoloured) {
    // Entries of one category differ in shape: no two have models of the same
    // size made of the same number of triangles.
    for (const auto& cat : kCatalogues) {
        const std::vector<EntryView> entries = EntriesOf(cat.category);
        std::set<std::string> names;
        for (size_t i = 0; i < entries.size(); ++i) {
            // insert() returns false in "second" when the name is already in the set, so a
            // repeated name is caught at its second entry.
            EXPECT_TRUE(names.insert(entries[i].name).second) << cat.file << ": " << entries[i].name << " twice";
            // Looking only at earlier entries compares each pair once: twelve entries make 66
            // pairs.
            for (size_t j = 0; j < i; ++j) {
                const ModelResource& a = *entries[i].models[0];
                // For paired parts the left model stands for the entry.
                const ModelResource& b = *entries[j].models[0];
                const bool sameSize = std::fabs(a.size.x - b.size.x) < 0.01f && std::fabs(a.size.y - b.size.y) < 0.01f &&
                                      std::fabs(a.size.z - b.size.z) < 0.01f;
                // Both signs must agree before two entries count as the same shape. Equal boxes
                // with different triangle counts pass, and so do equal counts in boxes that differ
                // by 0.01 or more on some axis.
                EXPECT_FALSE(sameSize && a.loadedCounts.triangles == b.loadedCounts.triangles)
                    << cat.file << ": " << entries[i].name << " is shaped as " << entries[j].name;
            }
        }
    }
}

TEST_F(ShippedContent, ModelsKeepToTheirBudget) {
    int farModels = 0, staticParts = 0;
    for (const auto& cat : kCatalogues) {
        for (const auto& entry : EntriesOf(cat.category)) {
            for (const ModelResource* m : entry.models) {
                SCOPED_TRACE(m->sourcePath);
                EXPECT_LE(m->loadedCounts.triangles, kMostTriangles);
                EXPECT_GT(m->loadedCounts.triangles, 50u) << "a model of its own, not a placeholder";
                // Animated models must do without a far model, so bodies of this kind are drawn in
                // full at every distance.
                if (m->animated) {
                    EXPECT_EQ(m->farList, 0u) << "animated models have no lighter twin";
                }
                if (m->farList) {
                    EXPECT_LT(m->farTriangles, m->loadedCounts.triangles);
                }
                // Bodies leave here, after the triangle checks, so they do not weigh on the share
                // of parts with a far model. Each side of a paired part is counted by itself.
                if (cat.category == CategoryCharacter) continue;
                ++staticParts;
                farModels += m->farList ? 1 : 0;
            }
        }
    }
    // Nearly every part has a lighter model for the row of a network game.
    EXPECT_GE(farModels * 10, staticParts * 9) << farModels << " of " << staticParts;
}

// The animated bodies move, each in its own way, and never where a part sits.
TEST_F(ShippedContent, AnimatedBodiesMoveTheirLimbsAndNotTheirParts) {
    // Eight moments are enough to tell two loops apart without posing every frame.
    constexpr int kPhases = 8;
    // Per animated body: how far it has moved from its rest pose at eight
    // moments of its loop, as a share of the farthest.
    std::vector<std::array<float, kPhases>> motions;
    for (const auto& body : gGame.characters) {
        if (!body.model.animated) continue;
        SCOPED_TRACE(body.name);
        // The poses are set on a second copy of the geometry, so the loaded body that the other
        // tests share stays as it is. The copy is freed at the end of the round.
        ModelResource twin;
        std::string why;
        ASSERT_TRUE(body.model.ReadGeometryAgain(twin, why)) << why;
        msModel& m = *twin.model;
        const int frames = m.totalFrames;
        // At least twelve frames also keep the eight sampled frames distinct.
        EXPECT_GE(frames, 12);
        EXPECT_LE(frames, 48) << "every frame is a display list: keep animations short";
        // Frame -1 is the rest pose. The distances below are measured from the skinned rest
        // positions, not from the raw vertices.
        m.PoseAtFrame(-1);
        std::vector<std::array<float, 3>> rest(m.vertices.size());
        for (size_t v = 0; v < m.vertices.size(); ++v) m.SkinPosition(m.vertices[v], rest[v].data());
        float moved = 0;
        std::array<float, kPhases> motion{};
        for (int k = 0; k < kPhases; ++k) {
            // Whole-number division spreads the moments over the loop: 12 frames give 0, 1, 3, 4,
            // 6, 7, 9 and 10. The result stays below the frame count.
            const int f = k * frames / kPhases;
            m.PoseAtFrame(static_cast<float>(f));
            for (size_t v = 0; v < m.vertices.size(); ++v) {
                float p[3];
                m.SkinPosition(m.vertices[v], p);
                const float d = std::hypot(p[0] - rest[v][0], p[1] - rest[v][1], p[2] - rest[v][2]);
                moved = std::max(moved, d);
                // Keeps the farthest any vertex is from rest at this moment, while "moved" keeps
                // the farthest over the whole loop.
                motion[static_cast<size_t>(k)] = std::max(motion[static_cast<size_t>(k)], d);
                // Near an attach point the body stays still, so the parts stay on it.
                for (const Vector3& a : body.attach) {
                    // Nearness is measured in the rest pose, so a vertex that swings away from a
                    // part is still held to account for it. Attach points are in the model's own
                    // units, as the vertices are, and need no scaling.
                    const float near = std::hypot(rest[v][0] - a.x, rest[v][1] - a.y, rest[v][2] - a.z);
                    if (near < 12.0f) {
                        EXPECT_LT(d, 0.05f) << "vertex " << v << " by a part, frame " << f;
                    }
                }
            }
        }
        EXPECT_GT(moved, 3.0f) << "the animation shows";
        // Dividing by the farthest distance leaves only the rhythm: peaks of 2 and 8 units become
        // 0.25 and 1, so a larger swing alone does not make a body different. The small floor
        // avoids dividing by zero for a body that does not move, since the check above lets the
        // test go on.
        for (float& share : motion) share /= std::max(moved, 1e-6f);
        motions.push_back(motion);
        twin.Free();
    }
    ASSERT_GE(motions.size(), 2u) << "two animated bodies at least";
    for (size_t i = 0; i < motions.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            float apart = 0;
            // Two bodies differ if they are far enough apart at any one moment: shares of 0.25 and
            // 0.5 at the same moment give 0.25, which passes the 0.2 below.
            for (int k = 0; k < kPhases; ++k) apart = std::max(apart, std::fabs(motions[i][size_t(k)] - motions[j][size_t(k)]));
            EXPECT_GT(apart, 0.2f) << "animated bodies " << j << " and " << i << " move alike";
        }
}

// Takes each example figure full circle: file to record, record to catalogue indices, indices back
// to names. It also checks the picture beside the file and that the figures together use every
// body.
TEST_F(ShippedContent, ExampleFiguresLoadWithTheirPictures) {
    const std::vector<SavedFigure> figures = ListSavedFigures("data/figures");
    EXPECT_GE(figures.size(), 8u);
    std::set<int> bodies;
    for (const SavedFigure& saved : figures) {
        SCOPED_TRACE(saved.iniPath);
        FigureRecord record;
        std::string error, text;
        ASSERT_TRUE(ReadSavedFigure(saved.iniPath, record, error)) << error;
        ASSERT_TRUE(ReadWholeFile(saved.iniPath, text));
        // The file is compared as a whole with the text made from its own record, so a different
        // order of keys or a stray space fails even if the figure still loads.
        EXPECT_EQ(text, FigureText(record)) << "written exactly as the program writes figures";
        EXPECT_EQ(saved.stem.find(' '), std::string::npos) << "file names of one word";
        EXPECT_EQ(saved.name, record.name);
        EXPECT_TRUE(IsDateText(record.date)) << record.date;
        const ResolvedFigure resolved = ResolveFigure(gGame, record);
        // The message after << is only evaluated when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(resolved.missing.empty()) << resolved.missing.front();
        PlayerInfo player;
        player.bodyIndex = resolved.index[CategoryCharacter];
        // The resolved indices hold the body and the parts in one array, while PlayerInfo keeps
        // the body apart. Part c is therefore found at c + 1.
        for (int c = 0; c < kPartCount; ++c) player.partIndex[c] = resolved.index[c + 1];
        const FigureRecord described = DescribeFigure(gGame, player);
        for (int c = 0; c < kCategoryCount; ++c) {
            // The record's model and name must both come back from the index, or saving the figure
            // again would change it.
            EXPECT_EQ(described.choices[c].model, record.choices[c].model) << FigureKey(PartCategory(c));
            EXPECT_EQ(described.choices[c].name, record.choices[c].name) << FigureKey(PartCategory(c));
        }
        bodies.insert(player.bodyIndex);
        EXPECT_EQ(ImageKindOfName(saved.pngPath), ImageKind::Png);
        DecodedPicture picture;
        std::string reason;
        EXPECT_TRUE(LoadImageFile(saved.pngPath, picture, reason)) << reason;
        EXPECT_EQ(picture.image.width, kFigurePictureSize);
        EXPECT_EQ(picture.image.height, kFigurePictureSize);
    }
    // The set holds each body index once, so its size equals the catalogue's only when each body
    // appears in some figure.
    EXPECT_EQ(static_cast<int>(bodies.size()), gGame.CatalogueSize(CategoryCharacter)) << "every body is shown";
}

TEST_F(ShippedContent, EveryEntryHasItsOwnRenderedThumbnail) {
    TextureClass fallback = ZUX_GetDefaultIcon();
    for (const auto& cat : kCatalogues) {
        for (const auto& entry : EntriesOf(cat.category)) {
            // An entry that shares the default icon's texture has no picture of its own.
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
    // The picture for "none" has the size of a part's thumbnail.
    EXPECT_EQ(gGame.noneImage.width, 128);
    EXPECT_EQ(gGame.noneImage.height, 96);
    EXPECT_TRUE(gGame.connectingImage.loaded);
}

// The counts run over all the content together: each kind of material has to occur somewhere, not
// in every category.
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
                    // A material counts only if the mode bit is set and its texture did load.
                    sphereMapped += (mat.mode & 0x80) && mat.textureHandle ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GE(textured, 6);
    EXPECT_GE(transparent, 1);
    EXPECT_GE(sphereMapped, 1);
    EXPECT_GE(animated, 2);
    // At least one hat must ask for its back faces, so that this way of drawing is used by the
    // shipped content.
    bool openHat = false;
    for (const auto& hat : gGame.hats) openHat = openHat || hat.backfaces;
    EXPECT_TRUE(openHat);
}

// The checks fix the axes: left is towards -X, up is +Y and the face looks towards -Z. From top to
// bottom come hat, eyebrows, eyes, nose, moustache, mouth and feet.
TEST_F(ShippedContent, AttachPointsPutThePartsWhereTheyBelong) {
    for (const auto& body : gGame.characters) {
        const Vector3* a = body.attach;
        const ModelResource& m = body.model;
        SCOPED_TRACE(body.name);
        EXPECT_LT(a[LeftEye].x, 0.0f);
        EXPECT_GT(a[RightEye].x, 0.0f);
        // The ears lie farther out than the eyes on both sides.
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
        // Limits are shares of the body's own box: for one that reaches from 0 to 100 in height,
        // the feet must be below 12 and the hat above 95.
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
        // Allegro counts the length in samples, so dividing by the rate gives seconds: 22050
        // samples at 44100 Hz last 0.5 s.
        EXPECT_LT(double(s->len) / s->freq, 1.0);
        destroy_sample(s);

        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes));
        // The checks below read at fixed places: the data chunk's name at 36, its length at 40 and
        // the samples from 44. A file with another chunk before the data fails at the name.
        ASSERT_GE(bytes.size(), 44u);
        ASSERT_EQ(bytes.compare(0, 4, "RIFF"), 0);
        ASSERT_EQ(bytes.compare(36, 4, "data"), 0);
        size_t length = Le(bytes, 40, 4);
        // The stated length must fit in the file, or the loop below would read past its end.
        ASSERT_LE(44 + length, bytes.size());
        int peak = 0;
        // Goes by two bytes for 16-bit mono samples; an odd last byte is left out. Widening to int
        // before abs() keeps -32768 from overflowing.
        for (size_t i = 44; i + 1 < 44 + length; i += 2)
            peak = std::max(peak, std::abs(int(int16_t(Le(bytes, i, 2)))));
        // The loudest sample must be clearly audible and still stay short of the 16-bit limit of
        // 32767.
        EXPECT_GT(peak, 3000);
        EXPECT_LT(peak, 32000);
    }
}

}  // namespace
