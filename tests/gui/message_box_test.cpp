// The modal message box: its toolbar, and closing by Enter or by the OK button.
#include <gtest/gtest.h>
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "gui/zux_toolbar.h"
#include "support/fake_input.h"
#include "support/gl_env.h"

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        input->Move(-100, -100);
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

}  // namespace
