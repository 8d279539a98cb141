// Leftovers of killed writes: only this program's temporaries, only when
// their writer is gone or they are old, are cleared away; a kept old file
// whose target went missing gets its name back.
#include <gtest/gtest.h>
#include "platform/file_path.h"
#include "platform/new_user_file.h"
#include "platform/temporary_files.h"
#include "platform/user_files.h"
#include "support/gl_env.h"
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The id of a process that has ended.
std::string GoneWriter() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return std::to_string(child);
}

// Written plainly: a write of the program's own would clear the folder itself.
void Write(const std::string& path, const std::string& text, std::chrono::seconds age) {
    std::ofstream(path, std::ios::binary) << text;
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

std::string Read(const std::string& path) {
    std::string text;
    ReadWholeFile(path, text);
    return text;
}

TEST(TemporaryFiles, OnlyTheLeftoversOfGoneOrOldWritersAreCleared) {
    using std::chrono::hours;
    using std::chrono::minutes;
    using std::chrono::seconds;
    const std::string dir = MakeTempDir();
    const std::string gone = GoneWriter(), live = std::to_string(getpid());
    struct Case {
        std::string name;
        seconds age;
        bool kept;
    };
    const Case cases[] = {
        {"a.ini.gimbly3d-" + gone + ".tmp", minutes(2), false},   // its writer is gone
        {"b.ini.gimbly3d-" + gone + ".tmp", seconds(5), true},    // just written: maybe from another computer
        {"c.ini.gimbly3d-" + live + ".tmp", minutes(2), true},    // a live writer's
        {"d.ini.gimbly3d-" + live + ".tmp", hours(2), false},     // old, whoever wrote it
        {"e.png.gimbly3d-" + gone + ".bak", minutes(2), false},   // kept old file, its target is there
        {"notes.tmp" + gone, hours(2), true},                     // other programs' names
        {"f.gimbly3d-x1.tmp", hours(2), true},
        {"g.gimbly3d-.tmp", hours(2), true},
        {".gimbly3d-" + gone + ".tmp", hours(2), true},
        {"h.gimbly3d-" + gone + ".tmp.txt", hours(2), true},
        {"i.gimbly3d-" + gone + ".old", hours(2), true},
        {"e.png", hours(2), true},
    };
    for (const Case& c : cases) Write(dir + "/" + c.name, c.name, c.age);
    // A kept old file whose target is missing: the write was killed between the two renames.
    Write(dir + "/lost.png.gimbly3d-" + gone + ".bak", "old picture", minutes(2));
    // A folder with such a name is never one of ours.
    ASSERT_TRUE(fs::create_directory(dir + "/j.gimbly3d-" + gone + ".tmp"));
    fs::last_write_time(dir + "/j.gimbly3d-" + gone + ".tmp", fs::file_time_type::clock::now() - hours(2));

    RemoveStaleTemporaries(dir);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir + "/" + c.name), c.kept) << c.name;
    EXPECT_EQ(Read(dir + "/e.png"), "e.png");
    EXPECT_EQ(Read(dir + "/lost.png"), "old picture");
    EXPECT_FALSE(fs::exists(dir + "/lost.png.gimbly3d-" + gone + ".bak"));
    EXPECT_TRUE(fs::is_directory(dir + "/j.gimbly3d-" + gone + ".tmp"));
}

TEST(TemporaryFiles, EveryKindOfWriteClearsItsFolder) {
    const std::string root = MakeTempDir();
    SetUserFilesRoot(root);
    const std::string gone = GoneWriter();
    std::string folder, error;
    ASSERT_TRUE(UserFolder("shots", folder, error)) << error;
    const std::string left[] = {root + "/Gimbly3D.ini.gimbly3d-" + gone + ".tmp",
                                folder + "/pic.png.gimbly3d-" + gone + ".tmp"};
    for (const std::string& path : left) Write(path, "half", std::chrono::minutes(2));
    ASSERT_TRUE(WriteFileAtomically(root + "/Gimbly3D.ini", "[video]\n", error)) << error;
    EXPECT_FALSE(fs::exists(left[0]));
    EXPECT_TRUE(fs::exists(left[1])) << "another folder is not looked at";
    std::string path;
    ASSERT_TRUE(WriteNewUserFile("shots", "pic", "png", "png", path, error)) << error;
    EXPECT_EQ(FileNames(folder), std::vector<std::string>{"pic.png"});
    SetUserFilesRoot("");
}

}  // namespace
