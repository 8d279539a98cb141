// The error log file: entries appended with their time, never truncated.
#include <gtest/gtest.h>
#include "platform/file_path.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Runs each test in a fresh temporary directory, because the log's name is relative and entries
// are appended to whatever file is there. The epoch is fixed so that the time line can be
// predicted, and LogText reads the whole file back for comparison. TearDown returns to the old
// directory.
class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        old = std::filesystem::current_path();
        ASSERT_EQ(chdir(MakeTempDir().c_str()), 0);
        input->epoch = 1700000000000LL;
        ZUX_Context().errorLogged = false;
    }
    void TearDown() override {
        // Shutdown must not pop up the "errors logged" notice in a test.
        ZUX_Context().errorLogged = false;
        std::filesystem::current_path(old);
    }
    std::string LogText() {
        std::string text;
        ReadWholeFile(ZUX_ERROR_LOG, text);
        return text;
    }
    std::filesystem::path old;
    ScopedFakeInput input;
};

TEST_F(ErrorLogTest, AppendsTimeLineMessageAndBlankLine) {
    EXPECT_STREQ(ZUX_ERROR_LOG, "ZUX Error Log.txt");
    ZUX_LogError("first %d", 1);
    EXPECT_TRUE(ZUX_Context().errorLogged);
    const time_t t = 1700000000;
    char stamp[64];
    ctime_r(&t, stamp);
    // ctime_r ends its text with a newline, so the message starts on a line of its own.
    EXPECT_EQ(LogText(), std::string(stamp) + ">first 1\n\n");

    ZUX_LogError("%s", "second 100%");
    EXPECT_EQ(LogText(), std::string(stamp) + ">first 1\n\n" + stamp + ">second 100%\n\n");
}

TEST_F(ErrorLogTest, LongMessagesAreCutTo255Characters) {
    const std::string longText(1000, 'e');
    ZUX_LogError("%s", longText.c_str());
    const std::string text = LogText();
    // The time line holds no '>', so the first one found marks the start of the message.
    const size_t start = text.find('>') + 1;
    EXPECT_EQ(text.substr(start), std::string(255, 'e') + "\n\n");
}

}  // namespace
