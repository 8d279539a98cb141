// LogFile: lines with the local time, held until a flush (one write, no
// sync), kept across runs, rotated past the limit, and a failure told once.
#include <gtest/gtest.h>
#include "platform/file_path.h"
#include "platform/log_file.h"
#include "support/file_faults.h"
#include "support/gl_env.h"
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int64_t kTenOClockUtc = 1700042400000LL;  // 2023-11-15 10:00:00 UTC

// The time zone belongs to the whole process, so TearDown puts back what SetUp found, including a
// TZ that was not set at all; otherwise later tests would run in the wrong zone.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = getenv("TZ");
        hadZone = zone != nullptr;
        // Copied at once, because a later setenv may make the pointer from getenv invalid.
        savedZone = zone ? zone : "";
        SetZone("UTC0");
        dir = std::filesystem::canonical(MakeTempDir()).string();  // as the file-system calls name it
        path = dir + "/gimbly3d.log";
    }
    void TearDown() override {
        if (hadZone)
            setenv("TZ", savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    std::string Text(const std::string& file) const {
        std::string text;
        ReadWholeFile(file, text);
        return text;
    }
    static int Calls(const FileFaults& faults, const std::string& kind) {
        return static_cast<int>(std::count_if(faults.log.begin(), faults.log.end(), [&](const std::string& entry) {
            // The space is part of the comparison, so the kind "sync" would not count a
            // "sync-file" entry.
            return entry.compare(0, kind.size() + 1, kind + " ") == 0;
        }));
    }

    bool hadZone = false;
    std::string savedZone, dir, path;
};

TEST_F(LogFileTest, LinesCarryTheLocalTimeAndOneLineEach) {
    LogFile log(path);
    log.Append("first", kTenOClockUtc);
    // 61999 ms is 1 minute and 1.999 seconds: the time is cut to 10:01:01, not rounded up.
    log.Append("two\nlines", kTenOClockUtc + 61999);
    // The zone changes before the flush, yet the first two lines are expected in UTC, so the time
    // has to be put into the text by Append.
    SetZone("XXX-2");  // two hours east of UTC
    log.Append("east", kTenOClockUtc);
    ASSERT_TRUE(log.Flush());
    EXPECT_EQ(Text(path), "10:00:00 first\n10:01:01 two lines\n12:00:00 east\n");
}

TEST_F(LogFileTest, HeldUntilTheFlushThenWrittenAtOnceWithoutASync) {
    // Lives outside the block below, so that it still counts the write made when the log is
    // destroyed.
    FileFaults faults;
    {
        LogFile log(path);
        // The 200 lines come to 3490 bytes, which must fit into the buffer, or a write would come
        // before the flush.
        for (int i = 0; i < 200; ++i) log.Append("line " + std::to_string(i), kTenOClockUtc);
        EXPECT_EQ(Calls(faults, "write"), 0);
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is opened before the first flush";
        ASSERT_TRUE(log.Flush());
        EXPECT_EQ(Calls(faults, "write"), 1);
        ASSERT_TRUE(log.Flush());  // nothing held: nothing written
        EXPECT_EQ(Calls(faults, "write"), 1);
        log.Append("last", kTenOClockUtc);
    }  // and what is held at the end is written too
    EXPECT_EQ(Calls(faults, "write"), 2);
    EXPECT_EQ(Calls(faults, "sync-file"), 0);
    const std::string text = Text(path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 201);
    EXPECT_EQ(text.substr(text.size() - 14), "10:00:00 last\n");
}

TEST_F(LogFileTest, AFullBufferIsWrittenWithoutWaitingForTheFlush) {
    FileFaults faults;
    LogFile log(path);
    const std::string line(1000, 'x');
    int appended = 0;
    while (Calls(faults, "write") == 0 && appended < 100) {
        log.Append(line, kTenOClockUtc);
        ++appended;
    }
    EXPECT_EQ(Calls(faults, "write"), 1);
    // A line takes 1010 bytes with its time and line break, and the append that goes past the
    // buffer causes the write. With a buffer of 10100 bytes, ten lines would fill it and the
    // eleventh would write.
    EXPECT_EQ(static_cast<size_t>(appended), LogFile::kBufferBytes / (line.size() + 10) + 1);
}

// Both logs are temporaries without a flush, so the destructor writes the line at the end of each
// statement.
TEST_F(LogFileTest, AppendsToTheFileOfAnEarlierRun) {
    { LogFile(path).Append("run one", kTenOClockUtc); }
    { LogFile(path).Append("run two", kTenOClockUtc); }
    EXPECT_EQ(Text(path), "10:00:00 run one\n10:00:00 run two\n");
}

TEST_F(LogFileTest, PastTheLimitTheFileBecomesDotOneAndANewOneStarts) {
    LogFile log(path, 100);
    const std::string line(40, 'a');  // 50 bytes with the time and the line break
    log.Append(line, kTenOClockUtc);
    log.Append(line, kTenOClockUtc);
    ASSERT_TRUE(log.Flush());
    EXPECT_FALSE(std::filesystem::exists(log.RotatedPath())) << "exactly at the limit is not past it";
    // Takes the file from 100 to 111 bytes. The line is written first and the file renamed after,
    // so the line that crosses the limit ends up in .1.
    log.Append("b", kTenOClockUtc);
    ASSERT_TRUE(log.Flush());
    EXPECT_EQ(std::filesystem::file_size(log.RotatedPath()), 111u);
    EXPECT_EQ(Text(path), "");
    log.Append("c", kTenOClockUtc);
    ASSERT_TRUE(log.Flush());
    EXPECT_EQ(Text(path), "10:00:00 c\n");

    // The next rotation replaces the old .1.
    log.Append(std::string(100, 'd'), kTenOClockUtc);
    ASSERT_TRUE(log.Flush());
    EXPECT_EQ(Text(log.RotatedPath()), "10:00:00 c\n10:00:00 " + std::string(100, 'd') + "\n");
    EXPECT_EQ(Text(path), "");
}

TEST_F(LogFileTest, AFileFromAnEarlierRunPastTheLimitIsRotatedAtTheFirstFlush) {
    { LogFile(path).Append(std::string(300, 'o'), kTenOClockUtc); }
    // The earlier run used the default limit and left 310 bytes. The new line still joins that
    // file, 13 bytes more, before the rename.
    LogFile log(path, 100);
    log.Append("new", kTenOClockUtc);
    ASSERT_TRUE(log.Flush());
    EXPECT_EQ(std::filesystem::file_size(log.RotatedPath()), 310u + 13u);
    EXPECT_EQ(Text(path), "");
}

TEST_F(LogFileTest, AFailureIsToldOnceAndTheFileIsThenLeftAlone) {
    const struct {
        const char* what;
        FileFaults::Call call;
        std::string pathEnd;
        int error;
        const char* told;
    } cases[] = {
        {"a full disk", FileFaults::Write, "/gimbly3d.log", ENOSPC, "Unable to write gimbly3d.log: No space left on device"},
        {"a failed rotation", FileFaults::Rename, "/gimbly3d.log.1", EACCES,
         "Unable to write gimbly3d.log: cannot rename it to gimbly3d.log.1: Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".1");
        FileFaults faults;
        // A rename is matched by its target, hence the path ending in .1.
        faults.Fail(c.call, c.pathEnd, c.error);
        // The line of 14 bytes is past a limit of 10, so the first flush also goes on to the
        // rename, which the second case needs.
        LogFile log(path, 10);
        EXPECT_EQ(log.TakeError(), "");
        log.Append("lost", kTenOClockUtc);
        EXPECT_FALSE(log.Flush());
        EXPECT_TRUE(log.Failed());
        EXPECT_EQ(log.TakeError(), c.told);
        EXPECT_EQ(log.TakeError(), "") << "told once";
        // In the second case a write came before the failed rename, so the count is compared with
        // itself, not with zero.
        const int writes = Calls(faults, "write");
        log.Append("later", kTenOClockUtc);
        EXPECT_FALSE(log.Flush());
        EXPECT_EQ(Calls(faults, "write"), writes) << "no more tries";
    }
}

TEST_F(LogFileTest, AFolderThatIsNotThereIsAFailureToo) {
    // Nothing is opened here, so the missing folder shows at the first flush.
    LogFile log(dir + "/missing/gimbly3d.log");
    log.Append("lost", kTenOClockUtc);
    EXPECT_FALSE(log.Flush());
    EXPECT_EQ(log.TakeError(), "Unable to write gimbly3d.log: No such file or directory");
}

}  // namespace
