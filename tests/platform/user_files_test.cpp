// User folders, atomic writes that never leave a half-written file, and
// file names made safe for a folder.
#include <gtest/gtest.h>
#include "platform/file_path.h"
#include "platform/user_files.h"
#include "support/gl_env.h"
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

int FilesIn(const std::string& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) n += entry.is_regular_file() ? 1 : 0;
    return n;
}

TEST(UserFiles, FolderIsMadeUnderTheRoot) {
    const std::string root = MakeTempDir() + "/config/gimbly";
    SetUserFilesRoot(root);
    std::string path, error;
    ASSERT_TRUE(UserFolder("figures", path, error)) << error;
    EXPECT_EQ(path, root + "/figures");
    EXPECT_TRUE(fs::is_directory(path));
    ASSERT_TRUE(UserFolder("figures", path, error)) << "again: already there";
    SetUserFilesRoot("");
}

TEST(UserFiles, FolderThatIsAFileIsAnError) {
    const std::string root = MakeTempDir();
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(root + "/figures", "not a folder", error)) << error;
    SetUserFilesRoot(root);
    std::string path;
    EXPECT_FALSE(UserFolder("figures", path, error));
    EXPECT_NE(error.find("Not a folder"), std::string::npos);
    SetUserFilesRoot("");
}

TEST(UserFiles, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    const std::string dir = MakeTempDir();
    const std::string file = dir + "/a.ini";
    std::string error, read;
    ASSERT_TRUE(WriteFileAtomically(file, "old", error)) << error;
    ASSERT_TRUE(WriteFileAtomically(file, std::string(100000, 'n'), error)) << error;
    ASSERT_TRUE(ReadWholeFile(file, read));
    EXPECT_EQ(read, std::string(100000, 'n'));
    EXPECT_EQ(FilesIn(dir), 1);
}

TEST(UserFiles, FailedWriteKeepsTheOldFileAndSaysWhy) {
    const std::string dir = MakeTempDir();
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir + "/missing/a.ini", "x", error));
    EXPECT_NE(error.find("Unable to write"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    // A target that cannot be replaced (a folder in its place): the write fails
    // at the rename, and the temporary is cleaned up.
    ASSERT_EQ(mkdir((dir + "/taken").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir + "/taken/inner").c_str(), 0755), 0);
    EXPECT_FALSE(WriteFileAtomically(dir + "/taken", "x", error));
    EXPECT_NE(error.find("Unable to replace"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir + "/taken/inner"));
    EXPECT_EQ(FilesIn(dir), 0);
}

TEST(UserFiles, SafeFileNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"Sunday best", "Sunday best"}, {"../x", "x"},       {"a/b", "ab"},
        {"", ""},                       {"...", ""},        {".hidden", "hidden"},
        {"C:\\evil", "Cevil"},          {"tab\there", "tabhere"}, {"caf\xc3\xa9", "caf"},
        {"name. ", "name"},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.first), c.second) << c.first;
}

}  // namespace
