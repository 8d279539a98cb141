// The modal message box: its toolbar, and closing by Enter or by the OK button.
#include <gtest/gtest.h>
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "gui/zux_toolbar.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include "support/panel_pixels.h"
#include <functional>
#include <string>
#include <utility>

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        input->Move(-100, -100);
    }
    // Runs `show`, which opens a box: `read` runs once 60 ms after it opened
    // (the box drawn, its frame waiting), and Enter, held from 100 to 300 ms,
    // closes it. False when the box closed before the read.
    bool ReadWhileOpen(const std::function<void()>& show, const std::function<void()>& read) {
        bool done = false;
        const int64_t start = input->mono;
        input->onIdlePoll = [&](FakeInput& f) {
            const int64_t t = f.mono - start;
            if (t >= 60 && !done) {
                done = true;
                read();
            }
            f.keys[KEY_ENTER] = t >= 100 && t < 300;
        };
        show();
        input->onIdlePoll = nullptr;
        return done;
    }
    ScopedFakeInput input;
};

TEST_F(MessageBoxTest, BoxIsACentredToolbarWithTheLiteralMessage) {
    ToolbarClass box;
    ZUX_BuildMessageBox(box, "Disk 100%d full %s");
    EXPECT_EQ(box.title, "! Message");
    EXPECT_TRUE(box.hasMessage);
    EXPECT_EQ(box.message, "Disk 100%d full %s");
    EXPECT_FALSE(box.notDraggable);
    ASSERT_EQ(box.buttons.size(), 1u);
    EXPECT_EQ(box.buttons[0].caption, "OK");
    EXPECT_EQ(box.buttons[0].hotkey, KEY_ENTER);
    EXPECT_EQ(box.buttons[0].altHotkey, KEY_ESC);
    EXPECT_EQ(box.buttons[0].icon.texture, ZUX_GetIcon("yes").texture);
    EXPECT_EQ(box.x, (SCREEN_W - box.width) / 2);
    EXPECT_EQ(box.y, (SCREEN_H - box.height) / 2);
    EXPECT_EQ(box.width, 4 + 36 + ZUX_TextWidth(ZUX_StandardFont(), "Disk 100%d full %s") + 2);
}

TEST_F(MessageBoxTest, ErrorBoxHasTheWarningSignAndTheSameText) {
    ToolbarClass plain, error;
    ZUX_BuildMessageBox(plain, "Unable to load model from a.ms3d");
    ZUX_BuildMessageBox(error, "Unable to load model from a.ms3d", true);
    const GLuint warning = ZUX_GetIcon("warning").texture;
    EXPECT_NE(warning, ZUX_GetDefaultIcon().texture) << "ZUX.dat has a warning icon";
    EXPECT_EQ(error.buttons[0].icon.texture, warning);
    EXPECT_EQ(plain.buttons[0].icon.texture, ZUX_GetIcon("yes").texture);
    EXPECT_EQ(error.message, plain.message);
    EXPECT_EQ(error.title, plain.title);
    EXPECT_EQ(error.buttons[0].caption, "OK");
    EXPECT_EQ(error.width, plain.width);
}

// "Error reading ..." is an error: its OK button is drawn with the yellow sign.
TEST_F(MessageBoxTest, ReadErrorShowsTheWarningSign) {
    ToolbarClass layout;
    ZUX_BuildMessageBox(layout, "Error reading Gimbly3D.txt", true);
    layout.Layout();
    const ButtonClass& ok = layout.buttons[0];
    Pixel sign{};
    ASSERT_TRUE(ReadWhileOpen([] { ZUX_ReadError("Gimbly3D.txt"); },
                              [&] { sign = ReadPixel(ok.x + 8, ok.y + 21); }));  // inside the triangle's fill
    EXPECT_GT(sign.r, 200);
    EXPECT_GT(sign.g, 150);
    EXPECT_LT(sign.b, 100) << "yellow, not the green tick";
}

TEST_F(MessageBoxTest, EnterClosesTheBoxOnceReleased) {
    // The clock runs 1 ms per read; Enter is down from 100 ms to 300 ms after
    // opening. A mouse click on OK after 5 s would end a box that ignored Enter.
    const int64_t start = input->mono;
    input->onIdlePoll = [start](FakeInput& f) {
        const int64_t t = f.mono - start;
        f.keys[KEY_ENTER] = t >= 100 && t < 300;
        if (t > 5000) {
            f.Move(SCREEN_W / 2 - 20, SCREEN_H / 2 + 10);
            f.mb = (t / 50) % 2;
        }
    };
    ZUX_MessageBox("Saved %d%% %s", 100, "%s");
    const int64_t closedAfter = input->mono - start;
    EXPECT_GE(closedAfter, 300);
    EXPECT_LT(closedAfter, 400) << "closes in the frame after the release";
    EXPECT_EQ(input->clearKeybufCalls, 1);
    EXPECT_FALSE(ZUX_Context().in2D);
}

TEST_F(MessageBoxTest, EscapeClosesTheBoxOnceReleased) {
    const int64_t start = input->mono;
    input->onIdlePoll = [start](FakeInput& f) {
        const int64_t t = f.mono - start;
        f.keys[KEY_ESC] = t >= 100 && t < 300;
        if (t > 5000) {
            f.Move(SCREEN_W / 2 - 20, SCREEN_H / 2 + 10);
            f.mb = (t / 50) % 2;
        }
    };
    ZUX_MessageBox("Unable to load model from %s", "x.ms3d");
    const int64_t closedAfter = input->mono - start;
    EXPECT_GE(closedAfter, 300);
    EXPECT_LT(closedAfter, 400) << "closes in the frame after the release";
}

TEST_F(MessageBoxTest, ClickingOkClosesTheBox) {
    ToolbarClass layout;
    ZUX_BuildMessageBox(layout, "Error reading thing");
    layout.Layout();
    const ButtonClass& ok = layout.buttons[0];
    const int64_t start = input->mono;
    input->onIdlePoll = [&](FakeInput& f) {
        ++f.mono;  // time passes in the button's click wait too
        const int64_t t = f.mono - start;
        f.Move(ok.x + 10, ok.y + 10);
        f.mb = t >= 200 && t < 260 ? 1 : 0;
    };
    ZUX_ReadError("thing");
    const int64_t closedAfter = input->mono - start;
    EXPECT_GE(closedAfter, 200);
    EXPECT_LT(closedAfter, 300);
}

// Long names made boxes wider than the screen, with the OK button out of reach.
TEST_F(MessageBoxTest, LongTextsKeepTheBoxAndItsButtonOnScreen) {
    const std::string longName = "Unable to load model from " + std::string(20000, 'x') + ".ms3d";
    const std::string version =
        "The server runs version " + std::string(255, '7') + ", this program version 1.0";
    std::string words;
    for (int i = 0; i < 400; ++i) words += "word ";
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        ASSERT_TRUE(RestartToolkit(w, h));
        ASSERT_EQ(SCREEN_W, w);
        for (const std::string& text : {longName, version, words}) {
            ToolbarClass box;
            ZUX_BuildMessageBox(box, text.c_str());
            box.Layout();
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + text.substr(0, 30));
            EXPECT_GE(box.x, 0);
            EXPECT_GE(box.y, 0);
            EXPECT_LE(box.x + box.width, SCREEN_W);
            EXPECT_LE(box.y + box.height, SCREEN_H);
            ASSERT_EQ(box.buttons.size(), 1u);
            const ButtonClass& ok = box.buttons[0];
            EXPECT_GE(ok.x, 0);
            EXPECT_LE(ok.x + ok.width, SCREEN_W);
            EXPECT_LE(ok.y + ok.height, SCREEN_H);
            EXPECT_GT(box.message.find('\n'), 0u) << "wrapped";
        }
        ToolbarClass cut;
        ZUX_BuildMessageBox(cut, longName.c_str());
        EXPECT_EQ(cut.message.substr(cut.message.size() - 3), "...");
        ToolbarClass whole;
        ZUX_BuildMessageBox(whole, version.c_str());
        EXPECT_EQ(whole.message.find("..."), std::string::npos) << "a version line fits whole";

        // Drawn: the OK button's face is where the layout puts it, inside the window.
        ToolbarClass box;
        ZUX_BuildMessageBox(box, longName.c_str());
        glClearColor(0, 0, 0, 1);
        ZUX_BeginFrame();
        box.Update();
        box.Layout();
        const ButtonClass& ok = box.buttons[0];
        EXPECT_EQ(ReadPixel(ok.x + 2, ok.y + 2), (Pixel{147, 147, 147}));
        EXPECT_EQ(ReadPixel(box.x + box.width + 2, box.y + box.height / 2), (Pixel{0, 0, 0}))
            << "nothing drawn right of the box";
        ZUX_EndFrame();
    }
    ASSERT_TRUE(RestartToolkit(640, 480));
}

// A message far longer than the screen is wide and tall still makes a box
// that lies whole on the 640 x 480 screen.
TEST_F(MessageBoxTest, ALongMessageStillLiesWholeOnA640x480Screen) {
    ASSERT_EQ(SCREEN_W, 640);
    std::string text;
    for (int i = 0; i < 80; ++i) text += "A long line of a message that goes on and on. ";
    PanelPixels panel;
    ASSERT_TRUE(ReadWhileOpen([&] { ZUX_MessageBox("%s", text.c_str()); }, [&] { panel = FindPanelPixels(); }));
    EXPECT_TRUE(panel.found) << panel.why;
    EXPECT_GE(panel.left, 0);
    EXPECT_GE(panel.top, 0);
    EXPECT_LT(panel.right, SCREEN_W);
    EXPECT_LT(panel.bottom, SCREEN_H);
}

}  // namespace
