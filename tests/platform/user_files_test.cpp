// User folders, atomic writes that never leave a half-written file, and
// file names made safe for a folder.
#include <gtest/gtest.h>
#include "platform/file_path.h"
#include "platform/temporary_files.h"
#include "platform/user_files.h"
#include "support/file_faults.h"
#include "support/gl_env.h"
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Checks that an atomic write either replaces a file whole or leaves the old one as it was, with
// nothing extra in the folder. Faults are injected one step at a time, and the order of the steps
// is pinned through the FileFaults log. The other tests cover making user folders, where the root
// has to be set before UserFolder is called, and cleaning file names. The count made here takes in
// regular files only, so a folder standing in a target's place does not add to it.
int FilesIn(const std::string& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) n += entry.is_regular_file() ? 1 : 0;
    return n;
}

TEST(UserFiles, FolderIsMadeUnderTheRoot) {
    // Neither config nor gimbly exists yet, so UserFolder has to make the missing parents as well.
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
    // Much longer than the old text, so a mix of the two or a cut-off write would show in the
    // comparison.
    ASSERT_TRUE(WriteFileAtomically(file, std::string(100000, 'n'), error)) << error;
    ASSERT_TRUE(ReadWholeFile(file, read));
    EXPECT_EQ(read, std::string(100000, 'n'));
    // One file means that both the temporary and the kept old file are gone.
    EXPECT_EQ(FilesIn(dir), 1);
}

TEST(UserFiles, FailedWriteKeepsTheOldFileAndSaysWhy) {
    const std::string dir = MakeTempDir();
    std::string error;
    // Unlike UserFolder, the write does not make a missing folder; it fails when the temporary is
    // to be created there.
    EXPECT_FALSE(WriteFileAtomically(dir + "/missing/a.ini", "x", error));
    EXPECT_NE(error.find("Unable to write"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    // A target that cannot be replaced (a folder in its place): the write fails
    // at the rename, and the temporary is cleaned up.
    ASSERT_EQ(mkdir((dir + "/taken").c_str(), 0755), 0);
    // Something inside the folder lets the test see that the failed replacement left the contents
    // alone.
    ASSERT_EQ(mkdir((dir + "/taken/inner").c_str(), 0755), 0);
    EXPECT_FALSE(WriteFileAtomically(dir + "/taken", "x", error));
    EXPECT_NE(error.find("Unable to replace"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir + "/taken/inner"));
    EXPECT_EQ(FilesIn(dir), 0);
}

std::string Read(const std::string& path) {
    std::string text;
    ReadWholeFile(path, text);
    return text;
}

// One injected failure: the call to fail, the path it applies to and the errno it gives. The error
// text must contain both message and the system's wording for that errno.
struct FaultCase {
    const char* what;
    FileFaults::Call call;
    std::string pathEnd;
    int error;
    const char* message;
};

// Each step of a replacement that can fail, for the file in dir.
std::vector<FaultCase> FaultCases(const std::string& dir, const std::string& file) {
    // Listed in the order in which a replacement takes its steps. Failures while preparing the new
    // file, and of the last sync, say "write"; failures while swapping the names say "replace".
    return {
        {"disk full", FileFaults::Write, TemporaryName(file), ENOSPC, "Unable to write"},
        {"the file's sync", FileFaults::SyncFile, TemporaryName(file), EIO, "Unable to write"},
        {"keeping the old file", FileFaults::Link, BackupName(file), EIO, "Unable to replace"},
        {"the rename", FileFaults::Rename, file, EIO, "Unable to replace"},
        {"the folder's sync", FileFaults::SyncFolder, dir, EIO, "Unable to write"},
    };
}

TEST(UserFiles, AFailureAtAnyStepLeavesTheOldFileWhole) {
    // Canonical, because the faults are matched against the paths that the calls are given.
    const std::string dir = fs::canonical(MakeTempDir()).string();
    const std::string file = dir + "/a.ini";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "old", error)) << error;
    for (bool hardLinks : {true, false}) {
        for (const FaultCase& c : FaultCases(dir, file)) {
            // In the round without hard links every link already fails with EPERM, which the write
            // is expected to get over, so a failing link is no case of its own there.
            if (!hardLinks && c.call == FileFaults::Link) continue;
            SCOPED_TRACE(std::string(c.what) + (hardLinks ? "" : ", without hard links"));
            FileFaults faults;
            if (!hardLinks) faults.Fail(FileFaults::Link, "", EPERM, 1000);
            faults.Fail(c.call, c.pathEnd, c.error);
            EXPECT_FALSE(WriteFileAtomically(file, std::string(50000, 'n'), error));
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            EXPECT_NE(error.find(std::strerror(c.error)), std::string::npos) << error;
            // The folder's sync comes after the rename, so in that case the new text already has
            // the name and the old file must be put back.
            EXPECT_EQ(Read(file), "old");
            EXPECT_EQ(FileNames(dir), std::vector<std::string>{"a.ini"}) << "no temporary is left";
        }
    }
    // A first write that fails leaves nothing at all.
    for (const FaultCase& c : FaultCases(dir, dir + "/b.ini")) {
        if (c.call == FileFaults::Link) continue;  // nothing old to keep
        SCOPED_TRACE(c.what);
        FileFaults faults;
        faults.Fail(c.call, c.pathEnd, c.error);
        EXPECT_FALSE(WriteFileAtomically(dir + "/b.ini", "new", error));
        // a.ini is left from the rounds above. b.ini must be missing even when only the folder's
        // sync failed, after the rename had given it its name.
        EXPECT_EQ(FileNames(dir), std::vector<std::string>{"a.ini"});
    }
}

TEST(UserFiles, AReplacementIsOnDiskBeforeAndAfterItsRename) {
    const std::string dir = fs::canonical(MakeTempDir()).string();
    const std::string file = dir + "/a.ini";
    const std::string temporary = TemporaryName(file), backup = BackupName(file);
    std::string error;
    {
        FileFaults faults;
        ASSERT_TRUE(WriteFileAtomically(file, "first", error)) << error;
        // The order is the point: the bytes are synced before the rename, so the name cannot come
        // to stand for unwritten data, and the folder is synced last so that the rename itself
        // lasts. There is no link step, as there is no old file to keep.
        EXPECT_EQ(faults.log, (std::vector<std::string>{"write " + temporary, "sync-file " + temporary,
                                                        "rename " + temporary + " " + file, "sync-folder " + dir}));
    }
    {
        // The old file is kept under a second name until the new one's name is on disk.
        FileFaults faults;
        ASSERT_TRUE(WriteFileAtomically(file, "second", error)) << error;
        EXPECT_EQ(faults.log, (std::vector<std::string>{"write " + temporary, "sync-file " + temporary,
                                                        "link " + file + " " + backup,
                                                        "rename " + temporary + " " + file, "sync-folder " + dir}));
    }
    {
        FileFaults faults;
        // Without hard links the old file cannot get a second name this way, yet the write must
        // still succeed and leave only a.ini.
        faults.Fail(FileFaults::Link, "", EPERM);
        ASSERT_TRUE(WriteFileAtomically(file, "third", error)) << "without hard links: " << error;
    }
    EXPECT_EQ(Read(file), "third");
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"a.ini"});
}

TEST(UserFiles, SafeFileNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"Sunday best", "Sunday best"}, {"../x", "x"},       {"a/b", "ab"},
        {"", ""},                       {"...", ""},        {".hidden", "hidden"},
        {"C:\\evil", "Cevil"},          {"tab\there", "tabhere"}, {"caf\xc3\xa9", "caf"},
        {"name. ", "name"},
    };
    // Unwanted characters are dropped, not replaced: "a/b" becomes "ab", and both bytes of the
    // accented letter go. Dots at the start and dots or spaces at the end go too, while inner
    // spaces stay. The result can be empty, so a caller needs a name to fall back on.
    for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.first), c.second) << c.first;
}

}  // namespace
