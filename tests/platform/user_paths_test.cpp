// Where the program finds its files and where the user's files go: beside the
// executable first, then the installed data folder; XDG folders only for an
// installed program, made on first use.
#include <gtest/gtest.h>
#include "platform/file_path.h"
#include "platform/user_files.h"
#include "platform/user_paths.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "support/fake_input.h"
#include "support/gl_env.h"
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds small folder trees under a temporary root and checks which folder the program takes its
// data from and where settings and user data then go. SetUserFolders picks between the portable
// and the installed layout, and the path functions called afterwards follow that choice. Both this
// choice and the current folder belong to the whole process, so the fixture sets them back after
// each test. The helper here makes an empty file along with its parent folders; its ASSERT ends
// only the helper, not the test that called it.
void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
}

// Each test starts in the portable layout with a new root. The root is not made canonical, so a
// test that compares with the current folder has to ask for that folder's name itself.
class UserPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = MakeTempDir();
        old = fs::current_path();
        SetUserFolders(false, {});
    }
    void TearDown() override {
        SetUserFolders(false, {});
        fs::current_path(old);
    }
    // With the config and data folders left empty, the defaults below home apply: .config and
    // .local/share.
    UserEnvironment HomeOnly() const { return {root + "/home", "", ""}; }
    std::string root;
    fs::path old;
};

}  // namespace

TEST_F(UserPathsTest, FindsTheProgramFilesInOrder) {
    // a: a build's dist/ folder; p: an installed prefix; q: another prefix
    // only the compiled-in folder names; both: an unpacked copy inside a prefix.
    Touch(root + "/a/Gimbly3D.dat");
    Touch(root + "/p/share/gimbly3d/Gimbly3D.dat");
    fs::create_directories(root + "/p/bin");
    Touch(root + "/q/share/gimbly3d/Gimbly3D.dat");
    // No datafile lies beside or near this folder, so only the built-in folder can help it.
    fs::create_directories(root + "/elsewhere/bin");
    Touch(root + "/both/bin/Gimbly3D.dat");
    Touch(root + "/both/share/gimbly3d/Gimbly3D.dat");
    fs::create_directories(root + "/dir/share/gimbly3d/Gimbly3D.dat");  // a folder is no datafile
    fs::create_directories(root + "/dir/bin");
    const std::string builtIn = root + "/q/share/gimbly3d";
    struct Case {
        std::string exe, builtIn, path;
        bool installed;
    } cases[] = {
        {root + "/a", builtIn, root + "/a", false},
        {root + "/p/bin", builtIn, root + "/p/share/gimbly3d", true},
        {root + "/elsewhere/bin", builtIn, builtIn, true},
        {root + "/both/bin", builtIn, root + "/both/bin", false},
        {root + "/elsewhere/bin", root + "/none", root + "/elsewhere/bin", false},
        {root + "/dir/bin", root + "/none", root + "/dir/bin", false},
        {"", builtIn, builtIn, true},
        {"", root + "/none", ".", false},
    };
    // A datafile beside the executable wins and counts as not installed, even in "both", where the
    // prefix has one too. Next comes ../share/gimbly3d seen from the executable, then the built-in
    // folder, and both count as installed. If none has a datafile, the answer is the executable's
    // own folder, or "." when that is unknown, and not installed.
    for (const Case& c : cases) {
        const ProgramFolder found = FindProgramFolder(c.exe, c.builtIn);
        EXPECT_EQ(found.path, c.path) << c.exe << " | " << c.builtIn;
        EXPECT_EQ(found.installed, c.installed) << c.exe << " | " << c.builtIn;
    }
}

TEST_F(UserPathsTest, ExecutableFolderFollowsLinks) {
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    // Depends on the name of the test's own binary, so renaming the build target means changing it
    // here.
    EXPECT_TRUE(fs::exists(folder + "/test_platform_user_paths")) << folder;
    EXPECT_EQ(folder, fs::canonical("/proc/self/exe").parent_path().string());
}

TEST_F(UserPathsTest, PortableKeepsEverythingInTheCurrentFolder) {
    // Portable paths are relative, so the current folder has to be the temporary one before
    // UserFolder makes anything.
    fs::current_path(root);
    EXPECT_EQ(SettingsFile("Gimbly3D.ini"), "Gimbly3D.ini");
    EXPECT_EQ(UserDataFolder(), ".");
    EXPECT_EQ(UserDataFile(ZUX_ERROR_LOG), "ZUX Error Log.txt");
    std::string folder, error;
    ASSERT_TRUE(UserFolder("figures", folder, error)) << error;
    EXPECT_EQ(folder, "figures");
    EXPECT_TRUE(fs::is_directory(root + "/figures"));
    EXPECT_FALSE(fs::exists(root + "/home"));
}

TEST_F(UserPathsTest, InstalledUsesTheXdgFolders) {
    struct Case {
        UserEnvironment environment;
        std::string settings, data;
    } cases[] = {
        {{"/h", "", ""}, "/h/.config/gimbly3d", "/h/.local/share/gimbly3d"},
        {{"/h", "/c", "/d/"}, "/c/gimbly3d", "/d/gimbly3d"},
        // Relative XDG values are not to be used.
        {{"/h", "rel/c", "rel/d"}, "/h/.config/gimbly3d", "/h/.local/share/gimbly3d"},
    };
    // The table's paths are written as if at the top of the file system and are moved below root
    // here, on a copy of the environment.
    for (const Case& c : cases) {
        // Under root so that nothing outside the test's folder is made.
        UserEnvironment environment = c.environment;
        // Only absolute values get the prefix. Relative ones must stay relative, or the case that
        // expects them to be passed over would test nothing, and empty ones must stay empty for
        // the defaults to apply. "/d/" keeps its end slash, which must not turn up doubled in the
        // result.
        for (std::string* v : {&environment.home, &environment.configHome, &environment.dataHome})
            if (!v->empty() && (*v)[0] == '/') *v = root + *v;
        SetUserFolders(true, environment);
        EXPECT_EQ(SettingsFile("Gimbly3D.ini"), root + c.settings + "/Gimbly3D.ini");
        EXPECT_EQ(UserDataFolder(), root + c.data);
        // The folders exist by now because SettingsFile and UserDataFolder were asked for them
        // above.
        EXPECT_TRUE(fs::is_directory(root + c.settings));
        EXPECT_TRUE(fs::is_directory(root + c.data));
    }
}

TEST_F(UserPathsTest, InstalledFoldersAreMadeOnFirstUseAndPrivate) {
    SetUserFolders(true, HomeOnly());
    const std::string data = root + "/home/.local/share/gimbly3d";
    // Choosing the installed layout must not make anything by itself.
    EXPECT_FALSE(fs::exists(data));
    std::string folder, error;
    ASSERT_TRUE(UserFolder("screenshots", folder, error)) << error;
    EXPECT_EQ(folder, data + "/screenshots");
    EXPECT_TRUE(fs::is_directory(data + "/screenshots"));
    EXPECT_FALSE(fs::exists(root + "/home/.config/gimbly3d")) << "settings folder made too early";
    struct stat st;
    ASSERT_EQ(stat(data.c_str(), &st), 0);
    // Only the owner may enter. A folder made with the usual 0777 would come out as 0755 under the
    // common umask of 022.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Asking again is harmless.
    ASSERT_TRUE(UserFolder("screenshots", folder, error)) << error;
    EXPECT_EQ(folder, data + "/screenshots");
}

TEST_F(UserPathsTest, SubfolderNamesStayInsideTheUserFolder) {
    SetUserFolders(true, HomeOnly());
    std::string folder, error;
    // The empty name and "." would mean the user folder itself, ".." and "../x" lead out of it,
    // and "a/b" is more than one level.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc"})
        EXPECT_FALSE(UserFolder(bad, folder, error)) << bad;
    // An ordinary name works with the same setup, so the refusals above are due to the names.
    EXPECT_TRUE(UserFolder("exports", folder, error)) << error;
}

TEST_F(UserPathsTest, AFolderThatCannotBeMadeIsReportedNotFatal) {
    Touch(root + "/file");  // a file where a folder should go
    // The data folder is placed below a regular file, where no folder can be made, not even by
    // root.
    SetUserFolders(true, {root, "", root + "/file/data"});
    // The path is still returned although it cannot be made; the failure comes out in UserFolder,
    // which has an error text to fill.
    EXPECT_EQ(UserDataFolder(), root + "/file/data/gimbly3d");
    std::string folder, error;
    EXPECT_FALSE(UserFolder("figures", folder, error));
    EXPECT_FALSE(error.empty()) << "the reason is given";
    EXPECT_FALSE(fs::exists(root + "/file/data"));
}

TEST_F(UserPathsTest, TheErrorLogOfAnInstalledProgramGoesToTheUserData) {
    ScopedFakeInput input;
    input->epoch = 1700000000000LL;
    // A log written to the current folder by mistake would land in root, where the last check
    // looks for it.
    fs::current_path(root);
    SetUserFolders(true, HomeOnly());
    ZUX_LogError("logged %d", 7);
    ZUX_Context().errorLogged = false;  // no notice at shutdown
    std::string text;
    EXPECT_TRUE(ReadWholeFile(root + "/home/.local/share/gimbly3d/ZUX Error Log.txt", text));
    // The search starts at '>', so whatever stands before the message in the entry is left open.
    EXPECT_NE(text.find(">logged 7\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(root + "/ZUX Error Log.txt"));
}

TEST_F(UserPathsTest, AbsolutePathIsTakenFromTheCurrentFolder) {
    fs::current_path(root);
    // Asked for after the change instead of using root, because the system gives the folder's name
    // with links resolved.
    const std::string here = fs::current_path().string();
    EXPECT_EQ(AbsolutePath(""), "");
    EXPECT_EQ(AbsolutePath("/etc/x.ini"), "/etc/x.ini");
    EXPECT_EQ(AbsolutePath("x.ini"), here + "/x.ini");
    EXPECT_EQ(AbsolutePath("sub/x.ini"), here + "/sub/x.ini");
    // At the top folder the joined path must have one slash, not "//x.ini".
    fs::current_path("/");
    EXPECT_EQ(AbsolutePath("x.ini"), "/x.ini");
}
