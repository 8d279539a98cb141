// The MS3D reader on files made by the writer: sections, optional data,
// key-time scaling, comment and weight sub-versions, index checks.
#include "support/ms3d_fixtures.h"
#include "support/gl_env.h"
#include "support/image_bytes.h"
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>

namespace {

// Two joints (root "hip", child "knee"), one quad bound to both, one material.
void BuildRigged(msModel& m) {
    m.materials.push_back(MakeMaterial("skin"));
    AddQuad(m, 0, 0, 1, 1, 0, 0, 0);
    m.vertices[1].bone = 1;
    // Only vertex 2 gets weights and an extra number, so the weight tests look there.
    m.vertices[2].extraBones[0] = 0;
    m.vertices[2].weights[0] = 70;
    m.vertices[2].weights[1] = 30;
    m.vertices[2].extra = 0xdeadbeef;
    m.joints.push_back(MakeJoint("hip", "", 1, 2, 3));
    m.joints.push_back(MakeJoint("knee", "hip", 0, -1, 0));
    m.joints[1].positionKeys.push_back(Key(12, 0, 1, 0));
    m.joints[1].rotationKeys.push_back(Key(6, 0.5f, 0, 0));
    m.joints[0].colour[1] = 0.25f;
    // The explicit length of 10 keeps the zero byte in the middle; built from the plain literal,
    // the string would end after "group". The reader has to go by the stored length and not by a
    // terminator.
    m.groups[0].comment = std::string("group\0note", 10);
    m.materials[0].comment = "shiny";
    m.joints[1].comment = "bends";
    m.comment = "model comment";
    // Joint size, transparency mode, alpha reference and total frames differ from their defaults
    // of 1, 0, 0.5 and 30, so a value that was read can be told from one that was left alone.
    m.jointSize = 2.5f;
    m.transparencyMode = 2;
    m.alphaRef = 0.75f;
    m.totalFrames = 40;
    // At this rate the knee's keys at frames 12 and 6 are stored as 0.5 and 0.25 seconds.
    m.animationRate = 24.0f;
}

// The sections follow one another without markers, so one misread length would shift all that
// comes after it. Checking values from the first section to the last shows that the reader stayed
// in step.
TEST(Ms3dLoader, RoundTripsEverySection) {
    msModel src;
    BuildRigged(src);
    msModel m;
    ASSERT_TRUE(LoadBytes(m, WriteMs3d(src)));
    ASSERT_EQ(m.vertices.size(), 4u);
    ASSERT_EQ(m.triangles.size(), 2u);
    ASSERT_EQ(m.groups.size(), 1u);
    ASSERT_EQ(m.materials.size(), 1u);
    ASSERT_EQ(m.joints.size(), 2u);
    EXPECT_EQ(m.vertices[1].bone, 1);
    EXPECT_FLOAT_EQ(m.vertices[2].position[0], 1.0f);
    EXPECT_EQ(m.vertices[2].weights[0], 70);
    EXPECT_EQ(m.vertices[2].extra, 0xdeadbeefu);
    EXPECT_EQ(m.triangles[1].vertexIndices[2], 3);
    EXPECT_EQ(Ms3dFieldText(m.groups[0].name), "quad0");
    EXPECT_EQ(m.groups[0].comment, std::string("group\0note", 10));
    EXPECT_EQ(m.materials[0].comment, "shiny");
    EXPECT_FLOAT_EQ(m.materials[0].diffuse[3], 1.0f);  // transparency copied into alpha
    EXPECT_EQ(m.joints[1].comment, "bends");
    EXPECT_EQ(m.comment, "model comment");
    EXPECT_EQ(Ms3dFieldText(m.joints[1].parentName), "hip");
    EXPECT_FLOAT_EQ(m.joints[1].positionKeys[0].time, 12.0f);
    EXPECT_FLOAT_EQ(m.joints[1].rotationKeys[0].value[0], 0.5f);
    EXPECT_FLOAT_EQ(m.joints[0].colour[1], 0.25f);
    EXPECT_FLOAT_EQ(m.jointSize, 2.5f);
    EXPECT_EQ(m.transparencyMode, 2);
    EXPECT_FLOAT_EQ(m.alphaRef, 0.75f);
    EXPECT_EQ(m.totalFrames, 40);
}

TEST(Ms3dLoader, FileEndingAfterJointsKeepsOptionalDefaults) {
    msModel src;
    BuildRigged(src);
    // Turning the comments off ends the file after the joints, so the weights, colours and extras
    // that the source sets are not written either, and the defaults must show instead.
    Ms3dWriteOptions opts;
    opts.comments = false;
    msModel m;
    ASSERT_TRUE(LoadBytes(m, WriteMs3d(src, opts)));
    ASSERT_EQ(m.joints.size(), 2u);
    for (const msVertex& v : m.vertices) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(v.extraBones[k], 0);
            EXPECT_EQ(v.weights[k], 0);
        }
        EXPECT_EQ(v.extra, 0u);
    }
    EXPECT_FLOAT_EQ(m.jointSize, 1.0f);
    EXPECT_EQ(m.transparencyMode, 0);
    EXPECT_FLOAT_EQ(m.alphaRef, 0.5f);
    EXPECT_TRUE(m.comment.empty());
    EXPECT_TRUE(m.groups[0].comment.empty());
    EXPECT_FLOAT_EQ(m.joints[0].colour[1], 0.0f);
}

// storedSeconds goes into the file as it is. The expected frame is storedSeconds times keptRate,
// not times the rate that the file states.
struct RateCase {
    float rate;
    float storedSeconds;
    float keptRate;
    float frame;
};

TEST(Ms3dLoader, KeyTimesBecomeFramesAtTheKeptRate) {
    // The rates 0.5, 0, NaN and infinity are all kept as 1: 3 seconds at 0.5 become frame 3 and
    // not 1.5, while 2 seconds at 24 become frame 48.
    const RateCase cases[] = {
        {24.0f, 2.0f, 24.0f, 48.0f},
        {0.5f, 3.0f, 1.0f, 3.0f},
        {0.0f, 2.0f, 1.0f, 2.0f},
        {NAN, 2.0f, 1.0f, 2.0f},
        {INFINITY, 2.0f, 1.0f, 2.0f},
    };
    for (const RateCase& c : cases) {
        msModel src;
        src.animationRate = c.rate;
        src.joints.push_back(MakeJoint("root", ""));
        src.joints[0].positionKeys.push_back(Key(c.storedSeconds, 1, 2, 3));
        src.joints[0].rotationKeys.push_back(Key(c.storedSeconds, 0, 0, 0));
        Ms3dWriteOptions opts;
        // Keeps the writer from converting the times with the source's rate, which is 0, NaN or
        // infinite in some of the cases.
        opts.keyTimesAsStored = true;
        msModel m;
        ASSERT_TRUE(LoadBytes(m, WriteMs3d(src, opts))) << c.rate;
        EXPECT_FLOAT_EQ(m.animationRate, c.keptRate) << c.rate;
        EXPECT_FLOAT_EQ(m.joints[0].positionKeys[0].time, c.frame) << c.rate;
        EXPECT_FLOAT_EQ(m.joints[0].rotationKeys[0].time, c.frame) << c.rate;
    }
}

// The section does not state its length, so with an unknown sub-version the reader may take those
// 4 bytes and no more. Reading comment counts after them would eat into the weights; the weight of
// 30 and the joint size of 2.5 show that it did not.
TEST(Ms3dLoader, CommentSubVersionOtherThanOneConsumesOnlyItself) {
    msModel src;
    BuildRigged(src);
    Ms3dWriteOptions opts;
    opts.commentSubVersion = 2;  // the writer then writes no comment data
    msModel m;
    ASSERT_TRUE(LoadBytes(m, WriteMs3d(src, opts)));
    EXPECT_TRUE(m.groups[0].comment.empty());
    EXPECT_TRUE(m.comment.empty());
    // The next int32 was taken as the weights sub-version: weights and extras follow.
    EXPECT_EQ(m.vertices[2].weights[1], 30);
    EXPECT_FLOAT_EQ(m.jointSize, 2.5f);
}

TEST(Ms3dLoader, GroupCommentsOutsideTheGroupsAreDropped) {
    msModel src;
    BuildRigged(src);
    Ms3dWriteOptions opts;
    // With one group, only index 0 is valid. The reader has to drop these three texts and still
    // step over their bytes, or it would misread the material and model comments that come later.
    opts.extraGroupComments = {{-1, "before"}, {1, "past the end"}, {0x7fffffff, "far"}};
    msModel m;
    ASSERT_TRUE(LoadBytes(m, WriteMs3d(src, opts)));
    ASSERT_EQ(m.groups.size(), 1u);
    EXPECT_EQ(m.groups[0].comment, std::string("group\0note", 10));
    EXPECT_EQ(m.materials[0].comment, "shiny");  // reading went on in step
    EXPECT_EQ(m.comment, "model comment");
}

// What must arrive for one sub-version of the weights section. A value that the sub-version does
// not carry is expected as 0, even though the source sets it.
struct WeightCase {
    int32_t subVersion;
    uint8_t weight1;
    uint32_t extra;
    float colour;  // joint colours follow the section in every case
};

TEST(Ms3dLoader, VertexWeightSubVersions) {
    // Sub-version 2 holds the weights and the extra number, 1 holds the weights without it, and 3
    // is unknown, so no vertex data is taken. The joint colour read next shows that the right
    // number of bytes was consumed.
    const WeightCase cases[] = {
        {2, 30, 0xdeadbeef, 0.25f},
        {1, 30, 0, 0.25f},
        {3, 0, 0, 0.25f},
    };
    for (const WeightCase& c : cases) {
        msModel src;
        BuildRigged(src);
        Ms3dWriteOptions opts;
        opts.vertexWeightSubVersion = c.subVersion;
        msModel m;
        ASSERT_TRUE(LoadBytes(m, WriteMs3d(src, opts))) << c.subVersion;
        EXPECT_EQ(m.vertices[2].weights[1], c.weight1) << c.subVersion;
        EXPECT_EQ(m.vertices[2].extra, c.extra) << c.subVersion;
        EXPECT_FLOAT_EQ(m.joints[0].colour[1], c.colour) << c.subVersion;
    }
}

TEST(Ms3dLoader, OtherVersionsAreRefusedAndLeaveTheModelEmpty) {
    msModel src;
    BuildRigged(src);
    for (int32_t version : {3, 5, -1}) {
        msModel m;
        // A good load first gives the refusal something to clear. The source has 40 total frames
        // and 30 are expected afterwards, so the numbers go back to their defaults along with the
        // lists.
        ASSERT_TRUE(LoadBytes(m, WriteMs3d(src)));
        Ms3dWriteOptions opts;
        opts.version = version;
        EXPECT_FALSE(LoadBytes(m, WriteMs3d(src, opts))) << version;
        EXPECT_EQ(m.error, "MS3D version " + std::to_string(version) + "; only version 4 is read");
        EXPECT_TRUE(m.vertices.empty());
        EXPECT_TRUE(m.joints.empty());
        EXPECT_TRUE(m.materials.empty());
        EXPECT_EQ(m.totalFrames, 30);
        EXPECT_FLOAT_EQ(m.animationRate, 24.0f);
    }
}

// Unlike a file that is read and refused, a path that cannot be opened must not touch the model
// loaded before, and it sets no reason.
TEST(Ms3dLoader, MissingFileLeavesTheModelAsItWas) {
    msModel src;
    BuildRigged(src);
    msModel m;
    ASSERT_TRUE(LoadBytes(m, WriteMs3d(src)));
    EXPECT_FALSE(m.LoadFromFile("/nonexistent/dir/model.ms3d"));
    EXPECT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.error, "") << "the path says enough";
}

TEST(Ms3dLoader, AFileTooLargeToBeAModelIsRefusedUnread) {
    const std::string path = MakeTempDir() + "/huge.ms3d";
    msModel empty;
    ASSERT_TRUE(WriteBytes(path, WriteMs3d(empty)));
    // Zeros after the sections, which the reader ignores (a sparse file: quick to make).
    std::filesystem::resize_file(path, kMs3dMaxFileBytes + 1);
    msModel m;
    // One byte over the limit is refused, while a file of exactly the limit loads, so the bound is
    // inclusive.
    EXPECT_FALSE(m.LoadFromFile(path.c_str()));
    EXPECT_EQ(m.error, "the file is larger than 64 MiB");
    std::filesystem::resize_file(path, kMs3dMaxFileBytes);
    EXPECT_TRUE(m.ReadFromFile(path.c_str())) << m.error;
}

// A bad material or bone costs only that link and becomes -1, whereas a triangle corner that names
// no vertex refuses the whole file. The second quad adds vertices 4 to 7 and group 1, the third
// adds group 2.
TEST(Ms3dLoader, HarmlessIndicesOutOfRangeBecomeNone) {
    msModel src;
    BuildRigged(src);
    AddQuad(src, 2, 2, 3, 3, 0, 5);        // material 5 of 1
    AddQuad(src, 4, 4, 5, 5, 0, -7);       // below -1
    src.vertices[4].bone = 2;              // joint 2 of 2
    src.vertices[5].bone = -3;
    src.vertices[6].extraBones[1] = 9;
    src.vertices[6].weights[0] = 50;
    msModel m;
    ASSERT_TRUE(LoadBytes(m, WriteMs3d(src)));
    EXPECT_EQ(m.groups[0].materialIndex, 0);
    EXPECT_EQ(m.groups[1].materialIndex, -1);
    EXPECT_EQ(m.groups[2].materialIndex, -1);
    EXPECT_EQ(m.vertices[0].bone, 0);
    EXPECT_EQ(m.vertices[4].bone, -1);
    EXPECT_EQ(m.vertices[5].bone, -1);
    EXPECT_EQ(m.vertices[6].extraBones[1], -1);
    // A valid extra bone 0 must stay 0 and not be mistaken for none.
    EXPECT_EQ(m.vertices[2].extraBones[0], 0);
}

TEST(Ms3dLoader, TotalFramesMustBeReasonable) {
    // Both ends of the range are allowed, and a model without any geometry still loads. The
    // expected text spells out 10000, so it has to change together with kMs3dMaxTotalFrames.
    const struct {
        int32_t frames;
        bool loads;
    } cases[] = {{0, true}, {kMs3dMaxTotalFrames, true}, {kMs3dMaxTotalFrames + 1, false},
                 {-1, false}, {INT32_MIN, false}};
    for (const auto& c : cases) {
        msModel src;
        src.totalFrames = c.frames;
        msModel m;
        EXPECT_EQ(LoadBytes(m, WriteMs3d(src)), c.loads) << c.frames;
        if (!c.loads) {
            EXPECT_EQ(m.error, "its " + std::to_string(c.frames) + " total frames are not between 0 and 10000");
        }
    }
}

TEST(Ms3dLoader, TexturePathIsTheModelFolderPlusTheStoredName) {
    const struct {
        const char* model;
        const char* texture;
        const char* path;
    } cases[] = {
        {"data\\characters\\bob.ms3d", "skin.bmp", "data\\characters/skin.bmp"},
        {"data\\characters\\bob.ms3d", ".\\skin.bmp", "data\\characters/.\\skin.bmp"},
        {"data/characters//bob.ms3d", "skin.bmp", "data/characters/skin.bmp"},
        {"data\\characters\\\\bob.ms3d", "skin.bmp", "data\\characters/skin.bmp"},
        {"bob.ms3d", "skin.bmp", "skin.bmp"},
        {"data\\bob.ms3d", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ms3dTexturePath(c.model, c.texture), c.path) << c.model << " " << c.texture;
}

TEST(Ms3dLoader, TexturePathLongerThan259IsRefused) {
    std::string name(100, 'n');
    // 158 for the folder, 1 for the slash and 100 for the name make exactly 259; the model's own
    // file name does not count. One more letter in the folder makes 260, and the result is empty.
    std::string fits(259 - 101, 'd');
    EXPECT_EQ(Ms3dTexturePath(fits + "\\m.ms3d", name).size(), 259u);
    EXPECT_EQ(Ms3dTexturePath(fits + "d\\m.ms3d", name), "");
}

TEST(Ms3dLoader, TextureNameWithoutTerminatorStaysInsideItsField) {
    msModel src;
    msMaterial mat = MakeMaterial("m");
    // Both fields are filled to the last byte with no zero, so only the field's size can end the
    // text. Different letters would make a read that strays from one field into the other visible.
    memset(mat.texture, 'a', sizeof mat.texture);
    memset(mat.alphaMap, 'b', sizeof mat.alphaMap);
    src.materials.push_back(mat);
    EXPECT_EQ(Ms3dFieldText(src.materials[0].texture), std::string(128, 'a'));
    // A folder long enough that the composed path cannot fit: refused without a lookup.
    std::string folder(200, 'f');
    std::vector<uint8_t> bytes = WriteMs3d(src);
    msModel m;
    // The bytes come from memory; the path is passed to give the folder from which texture paths
    // are built.
    ASSERT_TRUE(m.LoadFromMemory(bytes.data(), bytes.size(), (folder + "/x.ms3d").c_str()));
    // A refused path costs only the texture: its name is cleared and its handle is 0, but the load
    // succeeds and the material keeps its alpha map name.
    EXPECT_EQ(Ms3dFieldText(m.materials[0].texture), "");
    EXPECT_EQ(m.materials[0].textureHandle, 0u);
    EXPECT_EQ(Ms3dFieldText(m.materials[0].alphaMap), std::string(128, 'b'));
}

}  // namespace
