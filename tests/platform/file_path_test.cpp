// Reading files whole under a limit: the size is checked before anything is
// read, and what is not a plain file is refused instead of waited on.
#include <gtest/gtest.h>
#include "platform/file_path.h"
#include "support/gl_env.h"
#include "support/peak_memory.h"
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(ReadWholeFileAtMost, ReadsUpToTheLimitAndRefusesMore) {
    const std::string dir = MakeTempDir();
    struct Case {
        const char* what;
        size_t size;
        size_t limit;
        FileReadResult result;
    };
    // The limit is inclusive: 10 bytes pass a limit of 10 and 11 do not.
    const Case cases[] = {
        {"empty", 0, 10, FileReadResult::Read},
        {"just under", 9, 10, FileReadResult::Read},
        {"at the limit", 10, 10, FileReadResult::Read},
        {"one past", 11, 10, FileReadResult::TooLarge},
        {"larger than the first buffer", 100000, 100000, FileReadResult::Read},
        {"a gigabyte (sparse)", size_t(1) << 30, 64 * 1024, FileReadResult::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "/file";
        // At most 100000 bytes are really written and resize_file then stretches the file, so the
        // gigabyte is nearly all hole. The stream is a temporary that closes at the end of this
        // line, so its bytes are in the file before the size is set.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(std::min<size_t>(c.size, 100000), 'x');
        fs::resize_file(path, c.size);
        // Text left over from before shows that the call replaces or clears the buffer, even for
        // an empty file or a refusal.
        std::string bytes = "stale", error;
        const long peakBefore = PeakMemoryKb();
        EXPECT_EQ(ReadWholeFileAtMost(path, c.limit, bytes, error), c.result) << error;
        // The peak never falls, so the difference is what this case added: reading the gigabyte
        // would raise it far past the 64 MB allowed here.
        EXPECT_LT(PeakMemoryKb() - peakBefore, 64 * 1024) << "no more is read than the limit";
        if (c.result == FileReadResult::Read) {
            EXPECT_EQ(bytes.size(), c.size);
        } else {
            EXPECT_TRUE(bytes.empty());
            EXPECT_EQ(error, path + " is too large (more than " + std::to_string(c.limit) + " bytes)");
        }
    }
}

TEST(ReadWholeFileAtMost, WhatIsNoPlainFileIsRefused) {
    const std::string dir = MakeTempDir();
    std::string bytes, error;
    EXPECT_EQ(ReadWholeFileAtMost(dir + "/missing", 100, bytes, error), FileReadResult::Missing);
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFileAtMost(dir + "/missing/below", 100, bytes, error), FileReadResult::Missing);
    // The folder exists, so the result is Failed and not Missing.
    EXPECT_EQ(ReadWholeFileAtMost(dir, 100, bytes, error), FileReadResult::Failed);
    EXPECT_EQ(error, "Not a file: " + dir);
    // A pipe with no writer would hold a plain open up for ever.
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
    EXPECT_EQ(ReadWholeFileAtMost(dir + "/pipe", 100, bytes, error), FileReadResult::Failed);
    // A device never ends.
    EXPECT_EQ(ReadWholeFileAtMost("/dev/zero", 100, bytes, error), FileReadResult::Failed);
    EXPECT_TRUE(bytes.empty());
}

TEST(ReadWholeFileAtMost, AFileThatGrowsPastItsSizeIsStillBounded) {
    // The kernel's files say they are empty and hold more.
    std::string bytes, error;
    ASSERT_EQ(ReadWholeFileAtMost("/proc/self/status", 1 << 20, bytes, error), FileReadResult::Read) << error;
    EXPECT_NE(bytes.find("Name:"), std::string::npos);
    // The reported size of 0 passes a check against 8, so the limit must be enforced again while
    // reading, and what was read by then is dropped.
    EXPECT_EQ(ReadWholeFileAtMost("/proc/self/status", 8, bytes, error), FileReadResult::TooLarge);
    EXPECT_TRUE(bytes.empty());
}

TEST(ReadWholeFileAtMost, PathsAreResolvedAsForOpening) {
    const std::string dir = MakeTempDir();
    ASSERT_TRUE(fs::create_directory(dir + "/Data"));
    std::ofstream(dir + "/Data/Eyes.INI", std::ios::binary) << "[info]";
    std::string bytes, error;
    // The separators and the case of both folder and file differ from what is on disk, so a plain
    // open on a case-sensitive system would find nothing.
    EXPECT_EQ(ReadWholeFileAtMost(dir + "\\data\\eyes.ini", 100, bytes, error), FileReadResult::Read) << error;
    EXPECT_EQ(bytes, "[info]");
}

}  // namespace
