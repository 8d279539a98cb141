// New user files: dated names, -2, -3 when taken, never an overwrite, names
// kept inside their folder, and failures that leave nothing behind.
#include <gtest/gtest.h>
#include "platform/file_path.h"
#include "platform/new_user_file.h"
#include "platform/user_files.h"
#include "support/file_faults.h"
#include "support/gl_env.h"
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/resource.h>

namespace {

// Runs WriteNewUserFile for real in a new temporary root and checks three things after a write:
// the path it returned, the bytes read back, and the folder's full listing. The root is set
// through a free function and so outlives the fixture, which is why TearDown sets it again. SetUp
// makes the root canonical because paths are compared as plain strings, both with the returned
// path and with the entries FileFaults logs. Tests that need a failure get it from a FileFaults
// object or, for the full disk, from a process limit.
class NewUserFile : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::canonical(MakeTempDir()).string();  // as the file-system calls name it
        SetUserFilesRoot(root);
    }
    void TearDown() override { SetUserFilesRoot(""); }
    std::string root;
};

TEST_F(NewUserFile, TheStampIsTheLocalDateAndTime) {
    // The value is copied into saved because setenv may invalidate what getenv returned. After
    // that, old only tells whether TZ was set at all.
    const char* old = getenv("TZ");
    const std::string saved = old ? old : "";
    struct Case {
        const char* zone;
        int64_t ms;
        const char* stamp;
    } cases[] = {
        {"UTC0", 1700000000000LL, "20231114-221320"},
        {"UTC0", 1700000000999LL, "20231114-221320"},
        {"UTC0", 0, "19700101-000000"},
        {"UTC0", -1, "19691231-235959"},
        {"XXX-2", 1700000000000LL, "20231115-001320"},  // two hours east of UTC
    };
    // Milliseconds are dropped by rounding down, not towards zero: 999 ms past a second keeps that
    // second, while -1 ms is already the last second of 1969. In the XXX-2 case 22:13:20 UTC plus
    // two hours is 00:13:20, so the date moves on too.
    for (const Case& c : cases) {
        setenv("TZ", c.zone, 1);
        // Makes the C library read TZ again; not every local time call does so by itself.
        tzset();
        EXPECT_EQ(DateTimeStamp(c.ms), c.stamp) << c.zone << " " << c.ms;
    }
    // A TZ that was unset must be unset again, since an empty TZ is not the same thing as none.
    if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
}

TEST_F(NewUserFile, TakenNamesGetANumberAndNothingIsOverwritten) {
    std::string path, error;
    ASSERT_TRUE(WriteNewUserFile("shots", "pic", "png", "one", path, error)) << error;
    EXPECT_EQ(path, root + "/shots/pic.png");
    ASSERT_TRUE(WriteNewUserFile("shots", "pic", "png", "two", path, error)) << error;
    EXPECT_EQ(path, root + "/shots/pic-2.png");
    ASSERT_TRUE(WriteNewUserFile("shots", "pic", "png", "three", path, error)) << error;
    EXPECT_EQ(path, root + "/shots/pic-3.png");
    std::string text;
    ASSERT_TRUE(ReadWholeFile(root + "/shots/pic.png", text));
    EXPECT_EQ(text, "one");
    ASSERT_TRUE(ReadWholeFile(root + "/shots/pic-3.png", text));
    EXPECT_EQ(text, "three");
    // The list is in byte order, where '-' (0x2D) comes before '.' (0x2E). As it is the whole
    // folder, it also shows that no temporary stayed behind.
    EXPECT_EQ(FileNames(root + "/shots"), (std::vector<std::string>{"pic-2.png", "pic-3.png", "pic.png"}));
}

TEST_F(NewUserFile, WithoutHardLinksATakenNameIsStillNeverOverwritten) {
    std::string path, error;
    ASSERT_TRUE(WriteNewUserFile("shots", "pic", "png", "one", path, error)) << error;
    FileFaults faults;
    // EPERM is what link() reports on a file system without hard links, so the write has to claim
    // its name another way instead of giving up.
    faults.Fail(FileFaults::Link, "", EPERM, 1000);
    ASSERT_TRUE(WriteNewUserFile("shots", "pic", "png", "two", path, error)) << error;
    EXPECT_EQ(path, root + "/shots/pic-2.png");
    // Nor where a rename cannot refuse an existing name either.
    faults.Fail(FileFaults::RenameNoReplace, "", EINVAL, 1000);
    // The link fault from above is still in force, so this write has neither of the two calls that
    // refuse a taken name by themselves.
    ASSERT_TRUE(WriteNewUserFile("shots", "pic", "png", "three", path, error)) << error;
    EXPECT_EQ(path, root + "/shots/pic-3.png");
    // A returned path alone would not reveal an overwrite, so each file is read back for its own
    // text.
    std::string text;
    ASSERT_TRUE(ReadWholeFile(root + "/shots/pic.png", text));
    EXPECT_EQ(text, "one");
    ASSERT_TRUE(ReadWholeFile(root + "/shots/pic-2.png", text));
    EXPECT_EQ(text, "two");
    ASSERT_TRUE(ReadWholeFile(root + "/shots/pic-3.png", text));
    EXPECT_EQ(text, "three");
    EXPECT_EQ(FileNames(root + "/shots"), (std::vector<std::string>{"pic-2.png", "pic-3.png", "pic.png"}));
}

TEST_F(NewUserFile, ANewFileIsOnDiskWithItsNameOrNotThereAtAll) {
    const std::string shots = root + "/shots";
    std::string path, error;
    {
        // With no fault set, the object only records the calls made while it is alive.
        FileFaults faults;
        ASSERT_TRUE(WriteNewUserFile("shots", "pic", "png", "one", path, error)) << error;
        // Stops here if nothing was logged, because back() on an empty list is undefined.
        ASSERT_FALSE(faults.log.empty());
        EXPECT_EQ(faults.log.back(), "sync-folder " + shots) << "the name is on disk before it counts as saved";
    }
    const struct {
        const char* what;
        FileFaults::Call call;
        int error;
    } cases[] = {
        {"disk full", FileFaults::Write, ENOSPC},
        {"the file's sync", FileFaults::SyncFile, EIO},
        {"the link", FileFaults::Link, EIO},
        {"the folder's sync", FileFaults::SyncFolder, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileFaults faults;
        // pic.png exists from the block above, so this write is after the next name, and the
        // listing must stay at pic.png alone. EIO from the link is a real failure, unlike EPERM,
        // and must not lead to another way of naming the file. When the folder's sync fails the
        // new name has already been made, so the write has to take it away again.
        faults.Fail(c.call, "", c.error);
        EXPECT_FALSE(WriteNewUserFile("shots", "pic", "png", "two", path, error));
        EXPECT_NE(error.find(std::strerror(c.error)), std::string::npos) << error;
        EXPECT_EQ(FileNames(shots), std::vector<std::string>{"pic.png"});
    }
}

TEST_F(NewUserFile, NamesWithPathCharactersStayInTheFolder) {
    struct Case {
        const char* stem;
        const char* file;
    } cases[] = {
        {"../../escape", "escape.glb"},
        {"/etc/passwd", "etcpasswd.glb"},
        {"a\\b:c", "abc.glb"},
        {"..", "file.glb"},
        {"", "file-2.glb"},
    };
    // The cases share one folder, so their order matters: ".." has nothing usable left and becomes
    // file.glb, and the empty stem after it then finds that name taken and gets file-2.glb.
    for (const Case& c : cases) {
        std::string path, error;
        ASSERT_TRUE(WriteNewUserFile("exports", c.stem, "glb", "x", path, error)) << error;
        EXPECT_EQ(path, root + "/exports/" + c.file) << c.stem;
    }
    // The one entry is the exports folder itself.
    EXPECT_EQ(FileNames(root).size(), 1u) << "nothing outside the folder";
}

TEST_F(NewUserFile, AFolderThatCannotBeMadeIsAClearError) {
    std::string path, error;
    ASSERT_TRUE(WriteFileAtomically(root + "/exports", "a file, not a folder", error));
    EXPECT_FALSE(WriteNewUserFile("exports", "x", "glb", "bytes", path, error));
    EXPECT_EQ(error, "Not a folder: " + root + "/exports");
}

TEST_F(NewUserFile, AFullDiskLeavesNoFileBehind) {
    std::string path, error;
    ASSERT_TRUE(WriteNewUserFile("exports", "x", "glb", "small", path, error)) << error;
    // A file size limit makes the write fail part way, as a full disk does.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ would end the process by default. Ignored, it lets the write return EFBIG, whose
    // text is the "File too large" looked for below.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays, so the saved value can be set again
    // without privileges. The 100000 bytes below go well past 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal handler are back, so that
    // no failed check can leave them changed for the rest of the process.
    const bool written = WriteNewUserFile("exports", "x", "glb", std::string(100000, 'z'), path, error);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_EQ(FileNames(root + "/exports"), std::vector<std::string>{"x.glb"});
}

}  // namespace
