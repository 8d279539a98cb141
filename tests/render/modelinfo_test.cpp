// Runs gimbly3d-modelinfo from the runnable tree on a written model and a bad
// file, under the test's display, and checks its report and exit status.
#include <gtest/gtest.h>
#include "ms3d_fixtures.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <sys/wait.h>
#include <cstdio>
#include <fstream>

namespace {

// Runs the gimbly3d-modelinfo program through a shell and compares its standard output and exit
// status with what known files should give. The ModelInfoTest fixture writes a good model, its one
// existing texture and a truncated copy of the model; RunModelInfo then starts the tool on them
// and returns a ToolRun, whose status stays -1 if the command could not be started or did not exit
// normally. The display test stands outside the fixture, because it must not depend on the setup
// that needs a display.
struct ToolRun {
    std::string out;
    int status = -1;
};

// The shell splits args, so a caller passes two files by joining their paths with a space, and a
// path must not contain one itself.
ToolRun RunModelInfo(const std::string& args) {
    ToolRun run;
    // Under AddressSanitizer the GL driver's own leaks at exit would change the
    // tool's status; they are not the tool's to report.
    std::string cmd = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " + DistDir() +
                      "/gimbly3d-modelinfo " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
    // pclose waits for the command and returns a wait status, not the exit code, so it has to be
    // decoded.
    int rc = pclose(p);
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return run;
}

class ModelInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The toolkit starts Allegro for save_bitmap and proves a display exists.
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        ASSERT_TRUE(std::ifstream(DistDir() + "/gimbly3d-modelinfo").good())
            << "gimbly3d-modelinfo is not built in " << DistDir();
        dir = MakeTempDir();
        BITMAP* bmp = create_bitmap_ex(24, 4, 4);
        clear_to_color(bmp, makecol24(0, 255, 0));
        ASSERT_EQ(save_bitmap((dir + "/skin.bmp").c_str(), bmp, nullptr), 0);
        destroy_bitmap(bmp);

        msModel m;
        // skin.bmp was written above and gone.tga never is, so the report must show one texture as
        // loaded and one as missing.
        m.materials = {MakeMaterial("skin", "skin.bmp"), MakeMaterial("cloth", "gone.tga")};
        AddQuad(m, 10, 0, 30, 4, 2, 0, 0);
        AddQuad(m, 10, 0, 12, 2, 2, 1, 0);
        m.joints = {MakeJoint("root", "")};
        m.totalFrames = 12;
        m.animationRate = 8;
        model = dir + "/bob.ms3d";
        ASSERT_TRUE(WriteMs3dFile(model, m));
        bad = dir + "/bad.ms3d";
        // Half of the file is gone, which cuts into the required data and makes loading fail.
        std::vector<uint8_t> bytes = WriteMs3d(m);
        bytes.resize(bytes.size() / 2);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the tool opens it.
        std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    }
    std::string dir, model, bad;
};

TEST_F(ModelInfoTest, ReportsALoadedModel) {
    ToolRun run = RunModelInfo(model);
    EXPECT_EQ(run.status, 0);
    // Two quads give 8 vertices and 4 triangles. The second lies within the first, which spans x
    // 10 to 30 and y 0 to 4 at z 2; hence the size 20 4 0, and an offset that is the negated
    // centre (20, 2, 2).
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
                       "material: cloth, gone.tga, missing\n");
}

TEST_F(ModelInfoTest, BadFileGivesAnErrorBlockAndStatusOne) {
    ToolRun run = RunModelInfo(model + " " + bad);
    EXPECT_EQ(run.status, 1);
    std::string tail = "\nfile: " + bad + "\nerror: Unable to load model from " + bad + "\n";
    // The subtraction below is unsigned and would wrap round if the output were shorter than the
    // expected tail.
    ASSERT_GE(run.out.size(), tail.size());
    EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
    // The good model must still be reported in full, although the bad one sets the exit status.
    EXPECT_NE(run.out.find("display lists: 24\n"), std::string::npos);
}

TEST_F(ModelInfoTest, CutShortOptionalSectionIsNoted) {
    msModel m;
    AddQuad(m, 0, 0, 2, 2, 0, -1);
    std::vector<uint8_t> bytes = WriteMs3d(m);
    bytes.resize(bytes.size() - 5);  // into the model extras
    const std::string cut = dir + "/cut.ms3d";
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    ToolRun run = RunModelInfo(cut);
    // Losing optional data is not an error: the model is reported with a note and status 0, unlike
    // the half file.
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\nvertices: 4\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nnote: optional section cut short\n"), std::string::npos) << run.out;
    // The uncut model must give no note, so the note above comes from the cut.
    EXPECT_EQ(RunModelInfo(model).out.find("note:"), std::string::npos);
}

TEST(ModelInfoDisplay, NoDisplayExitsWithTwo) {
    std::string cmd = "env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 " + DistDir() +
                      "/gimbly3d-modelinfo x.ms3d >/dev/null 2>&1";
    int rc = system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    // Status 2 sets a missing display apart from status 1, which a bad file gives.
    EXPECT_EQ(WEXITSTATUS(rc), 2);
}

}  // namespace
