// ZUX_ViewText: Enter closes the viewer; a missing file is reported and the
// viewer does not open.
#include <gtest/gtest.h>  // before the toolkit: X11 defines None
#include "gui/zux.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Holds a key down for a while and lets it go, counted in busy-wait turns
// (a frame spins a couple of dozen turns), and gives up on a screen that never closes.
void TapKeyLater(FakeInput& f, int code, int downAt, int upAt) {
    f.onIdlePoll = [=](FakeInput& in) {
        if (in.polls == downAt) in.KeyDown(code);
        if (in.polls == upAt) in.KeyUp(code);
        if (in.polls > 2000000) {
            ADD_FAILURE() << "the screen never closed";
            std::abort();
        }
    };
}

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    }
    ScopedFakeInput input;
};

TEST_F(ViewerTest, EnterClosesTheViewerOnceReleased) {
    TapKeyLater(input.fake, KEY_ENTER, 200, 400);
    ZUX_ViewText("Some text\n\nand a second paragraph", false, "Title %d", 7);
    EXPECT_GT(input->polls, 400) << "returned before the key was released";
    EXPECT_FALSE(input->keys[KEY_ENTER]);
}

TEST_F(ViewerTest, MissingFileIsReportedWithoutOpening) {
    const std::string dir = MakeTempDir();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // The report's OK button takes Enter; the viewer itself would need a second press.
    TapKeyLater(input.fake, KEY_ENTER, 200, 400);
    ZUX_ViewText("Gimbly3D.txt", true, "Readme File");
    const int polls = input->polls;
    std::ifstream logFile(ZUX_ERROR_LOG);
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_GT(polls, 400);
    EXPECT_NE(log.find("\"Gimbly3D.txt\" could not be opened"), std::string::npos) << log;
}

}  // namespace
