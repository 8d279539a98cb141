// Runs gimbly3d-modelinfo from the runnable tree, without a display, on
// written models and bad files, and checks its report and exit status.
#include <gtest/gtest.h>
#include "support/ms3d_fixtures.h"
#include "support/gl_env.h"
#include "support/image_files.h"
#include <sys/wait.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// What one run of the tool left behind. The status stays -1 unless a process started and exited
// normally, so a failed start cannot pass for one of the codes 0, 1 or 2 that the tests expect.
struct ToolRun {
    std::string out;
    int status = -1;
};

// The tool with the test's arguments, its standard output, and no display at all.
ToolRun RunModelInfo(const std::string& args) {
    // The command goes through the shell, so spaces in args separate arguments, an empty string
    // gives none, and a path that itself holds a space would be split. Standard error is thrown
    // away: whatever a test finds in out was written to standard output.
    ToolRun run;
    // Under AddressSanitizer the libraries' own leaks at exit would change the
    // tool's status; they are not the tool's to report.
    std::string cmd = "env -u DISPLAY ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " + DistDir() +
                      "/gimbly3d-modelinfo " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    // The pipe is drained to its end before pclose, since closing it early could stop the tool in
    // mid-write with SIGPIPE and change its status.
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
    int rc = pclose(p);
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return run;
}

// A 4x4 picture in the format the name's extension gives.
bool SaveImage(const std::string& path) {
    return image_files::WritePictureFile(path, image_files::Plain(4, 4, {200, 40, 40, 255}));
}

// Gives each test a folder with one intact model and one damaged one, next to images that load and
// images that do not. A failed assertion in SetUp keeps the test body from running.
class ModelInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::ifstream(DistDir() + "/gimbly3d-modelinfo").good())
            << "gimbly3d-modelinfo is not built in " << DistDir();
        dir = MakeTempDir();
        ASSERT_TRUE(WriteBytes(dir + "/skin.bmp", BmpBytes(4, 4)));
        // 65535 x 16385 pixels at 4 bytes each come to 4,295,163,900 bytes, a little over 2^32, so
        // a size worked out in 32 bits would wrap round to 196,604.
        ASSERT_TRUE(WriteBytes(dir + "/huge.tga", TgaBytesOfDepth(65535, 16385, 32)));
        // Twenty bytes hold the 14-byte BMP file header and only the start of the header that
        // follows it.
        std::vector<uint8_t> shortBmp = BmpBytes(4, 4);
        shortBmp.resize(20);
        ASSERT_TRUE(WriteBytes(dir + "/short.bmp", shortBmp));
        ASSERT_TRUE(SaveImage(dir + "/paint.png"));
        ASSERT_TRUE(SaveImage(dir + "/photo.jpg"));

        // The second quad lies within the first, so the bounds come from the first alone: x 10 to
        // 30, y 0 to 4, z 2. That gives the reported size 20 4 0 and the centre 20 2 2, whose
        // negation is the centre offset. No test writes gone.tga, which makes the second material
        // the missing one.
        msModel m;
        m.materials = {MakeMaterial("skin", "skin.bmp"), MakeMaterial("cloth", "gone.tga")};
        AddQuad(m, 10, 0, 30, 4, 2, 0, 0);
        AddQuad(m, 10, 0, 12, 2, 2, 1, 0);
        m.joints = {MakeJoint("root", "")};
        m.totalFrames = 12;
        m.animationRate = 8;
        model = dir + "/bob.ms3d";
        ASSERT_TRUE(WriteMs3dFile(model, m));
        bad = dir + "/bad.ms3d";
        // Half of the bytes reach past the groups but not to the end of the materials. The
        // bad-file test expects an error that names that section, so a change to the model above
        // can move the cut and break it.
        std::vector<uint8_t> bytes = WriteMs3d(m);
        bytes.resize(bytes.size() / 2);
        ASSERT_TRUE(WriteBytes(bad, bytes));
    }
    std::string dir, model, bad;
};

TEST_F(ModelInfoTest, ReportsALoadedModel) {
    ToolRun run = RunModelInfo(model);
    EXPECT_EQ(run.status, 0);
    // Comparing the whole output also proves that no other line, such as a note, is added. The 24
    // display lists are 12 frames times 2 groups.
    EXPECT_EQ(run.out, "file: " + model + "\n"
                       "vertices: 8\n"
                       "triangles: 4\n"
                       "groups: 2\n"
                       "materials: 2\n"
                       "joints: 1\n"
                       "animation rate: 8\n"
                       "total frames: 12\n"
                       "display lists: 24\n"
                       "size: 20 4 0\n"
                       "centre offset: -20 -2 -2\n"
                       "material: skin, skin.bmp, loaded\n"
                       "material: cloth, gone.tga, missing (looked for " + dir + "/gone.tga)\n");
}

TEST_F(ModelInfoTest, TellsEveryKindOfTextureApart) {
    msModel m;
    m.materials = {MakeMaterial("plain"),
                   MakeMaterial("paint", "paint.png"),
                   MakeMaterial("photo", ".\\PHOTO.JPG"),
                   MakeMaterial("huge", "huge.tga"),
                   MakeMaterial("short", "short.bmp"),
                   MakeMaterial("gone", "gone.png"),
                   MakeMaterial("elsewhere", "..\\maps\\Gone.PNG")};
    AddQuad(m, 0, 0, 1, 1, 0, 0);
    const std::string path = dir + "/kinds.ms3d";
    ASSERT_TRUE(WriteMs3dFile(path, m));
    ToolRun run = RunModelInfo(path);
    EXPECT_EQ(run.status, 0);
    // Only the end of the output is compared. This model has no joints, and its single group gives
    // one display list rather than one for each frame.
    const std::string tail = "display lists: 1\n"
                             "size: 1 1 0\n"
                             "centre offset: -0.5 -0.5 0\n"
                             "material: plain, , no texture\n"
                             "material: paint, paint.png, loaded\n"
                             "material: photo, .\\PHOTO.JPG, loaded\n"
                             "material: huge, huge.tga, unreadable image\n"
                             "material: short, short.bmp, unreadable image\n"
                             "material: gone, gone.png, missing (looked for " + dir + "/gone.png)\n"
                             "material: elsewhere, ..\\maps\\Gone.PNG, outside the model's folder\n";
    // The subtraction below is unsigned: with output shorter than tail it would wrap round and
    // substr would throw, so the length is asserted first.
    ASSERT_GE(run.out.size(), tail.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);

    // A texture whose path would be too long is not looked for at all.
    const std::string deep = dir + "/" + std::string(150, 'd');
    ASSERT_TRUE(std::filesystem::create_directory(deep));
    msModel far;
    far.materials = {MakeMaterial("long", std::string(120, 'x') + ".png")};
    AddQuad(far, 0, 0, 1, 1, 0, 0);
    ASSERT_TRUE(WriteMs3dFile(deep + "/far.ms3d", far));
    const std::string line = "material: long, " + std::string(120, 'x') +
                             ".png, missing (its path is longer than 259 characters)\n";
    run = RunModelInfo(deep + "/far.ms3d");
    ASSERT_GE(run.out.size(), line.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - line.size()), line);
}

// The first six files exist, so they must be reported as unreadable and not as missing. The last
// three materials test the folder rule: ../skin.bmp leaves the folder, an absolute path is refused
// even though it names a file in that very folder, and sub/../skin.bmp ends up inside again and
// loads.
TEST_F(ModelInfoTest, CraftedTexturesAreUnreadableAndNamesOutsideTheFolderAreNotFollowed) {
    ASSERT_TRUE(WriteBytes(dir + "/overrun.tga", image_files::OverrunningTga()));
    ASSERT_TRUE(WriteBytes(dir + "/overrun4.bmp", image_files::OverrunningBmp(true)));
    ASSERT_TRUE(WriteBytes(dir + "/overrun8.bmp", image_files::OverrunningBmp(false)));
    ASSERT_TRUE(WriteBytes(dir + "/broken.jpg", image_files::BrokenJpeg(false)));
    // 65535 is the largest side that the 16-bit fields of a JPEG header can state.
    ASSERT_TRUE(WriteBytes(dir + "/huge.jpg", JpegHeader(65535, 65535)));
    ASSERT_TRUE(WriteBytes(dir + "/cut.bmp", image_files::CutShortHuge("bmp")));
    // On a POSIX system sub/.. resolves only if sub exists, so without this folder the last
    // material's file could not be opened by its stored name.
    const std::string sub = dir + "/sub";
    ASSERT_EQ(system(("mkdir -p " + sub).c_str()), 0);
    msModel m;
    m.materials = {MakeMaterial("a", "overrun.tga"),   MakeMaterial("b", "overrun4.bmp"),
                   MakeMaterial("c", "overrun8.bmp"),  MakeMaterial("d", "broken.jpg"),
                   MakeMaterial("e", "huge.jpg"),      MakeMaterial("f", "cut.bmp"),
                   MakeMaterial("g", "../skin.bmp"),   MakeMaterial("h", dir + "/skin.bmp"),
                   MakeMaterial("i", "sub/../skin.bmp")};
    AddQuad(m, 0, 0, 1, 1, 0, 0);
    const std::string path = dir + "/crafted.ms3d";
    ASSERT_TRUE(WriteMs3dFile(path, m));
    ToolRun run = RunModelInfo(path);
    EXPECT_EQ(run.status, 0) << "a texture that does not load leaves the model loading";
    const std::string tail = "material: a, overrun.tga, unreadable image\n"
                             "material: b, overrun4.bmp, unreadable image\n"
                             "material: c, overrun8.bmp, unreadable image\n"
                             "material: d, broken.jpg, unreadable image\n"
                             "material: e, huge.jpg, unreadable image\n"
                             "material: f, cut.bmp, unreadable image\n"
                             "material: g, ../skin.bmp, outside the model's folder\n"
                             "material: h, " + dir + "/skin.bmp, outside the model's folder\n"
                             "material: i, sub/../skin.bmp, loaded\n";
    ASSERT_GE(run.out.size(), tail.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
}

// Five paths go to one run: the first loads and the other four fail, each for its own reason. One
// failure is enough for status 1, but it must not keep the later files from being tried or remove
// the report of the one that loaded.
TEST_F(ModelInfoTest, BadFileGivesAnErrorBlockAndStatusOne) {
    msModel m;
    AddQuad(m, 0, 0, 1, 1, 0, -1);
    m.triangles[1].t[2] = INFINITY;
    const std::string infinite = dir + "/infinite.ms3d";
    ASSERT_TRUE(WriteMs3dFile(infinite, m));
    ToolRun run = RunModelInfo(model + " " + bad + " " + dir + "/absent.ms3d " + infinite + " " + dir);
    EXPECT_EQ(run.status, 1);
    // The error text is expected on standard output, and a blank line sets each block apart from
    // the one before it.
    std::string tail = "\nfile: " + bad + "\nerror: Unable to load model from " + bad +
                       ": the file ends inside the materials\n" +
                       "\nfile: " + dir + "/absent.ms3d\nerror: Unable to load model from " + dir +
                       "/absent.ms3d: no such file\n" +
                       "\nfile: " + infinite + "\nerror: Unable to load model from " + infinite +
                       ": triangle 1 has a texture coordinate that is not a finite number\n" +
                       "\nfile: " + dir + "\nerror: Unable to load model from " + dir + ": not a file\n";
    ASSERT_GE(run.out.size(), tail.size());
    EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
    EXPECT_NE(run.out.find("display lists: 24\n"), std::string::npos);
}

TEST_F(ModelInfoTest, CutShortOptionalSectionIsNoted) {
    msModel m;
    AddQuad(m, 0, 0, 2, 2, 0, -1);
    std::vector<uint8_t> bytes = WriteMs3d(m);
    bytes.resize(bytes.size() - 5);  // into the model extras
    const std::string cut = dir + "/cut.ms3d";
    ASSERT_TRUE(WriteBytes(cut, bytes));
    ToolRun run = RunModelInfo(cut);
    EXPECT_EQ(run.status, 0);
    // The newlines on both sides force a match on a whole line, so a count such as 40 could not
    // pass for 4.
    EXPECT_NE(run.out.find("\nvertices: 4\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nnote: optional section cut short\n"), std::string::npos) << run.out;
    EXPECT_EQ(RunModelInfo(model).out.find("note:"), std::string::npos);
}

TEST(ModelInfoUsage, HelpGoesToStandardOutputWithStatusZero) {
    for (const char* flag : {"--help", "-h"}) {
        ToolRun run = RunModelInfo(flag);
        EXPECT_EQ(run.status, 0) << flag;
        // With position 0, rfind can match only at the very start, which makes this a starts-with
        // check.
        EXPECT_EQ(run.out.rfind("usage: gimbly3d-modelinfo FILE...\n", 0), 0u) << run.out;
        EXPECT_EQ(run.out.find("file: "), std::string::npos) << "not taken for a file name";
    }
    // Status 2 sets a call without files apart from status 1, which means that a file failed to
    // load.
    ToolRun none = RunModelInfo("");
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "") << "without arguments the usage goes to standard error";
}

}  // namespace
