// Finding the program's folder and the user's folders; folders are made with
// mode 0700, as the XDG rules ask for.
#include "platform/user_paths.h"
#include "platform/user_files.h"
#include "platform/platform_context.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kMarker = "Gimbly3D.dat";
const char* const kFolderName = "gimbly3d";


// An empty folder or "." gives the bare name, and a trailing slash is not doubled: "/" and "x"
// make "/x".
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".") return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HasProgramFiles(const std::string& folder) {
    // An empty folder is refused first, since Join would turn it into a bare name and test the
    // current folder instead.
    return !folder.empty() && IsFile(Join(folder, kMarker));
}

// The path without "..", "." and links, or the path as given if it is not there.
std::string Canonical(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// A failure is only printed; the path is returned all the same, so a result does not prove that
// the folder exists.
std::string Made(const std::string& folder) {
    std::string error;
    if (folder != "." && !MakeFolders(folder, error)) fprintf(stderr, "gimbly3d: %s\n", error.c_str());
    return folder;
}

// An XDG variable counts only when it is an absolute path.
std::string XdgFolder(const std::string& value, const std::string& home, const char* fallback) {
    // With home "/home/u" and fallback ".config", the value "/cfg" gives "/cfg/gimbly3d", while
    // "cfg" or an empty value gives "/home/u/.config/gimbly3d".
    if (!value.empty() && value[0] == '/') return Join(value, kFolderName);
    return Join(Join(home, fallback), kFolderName);
}

std::string Variable(const char* name) {
    const char* value = getenv(name);
    // getenv returns null for an unset variable, which must not reach std::string; unset and empty
    // look alike to callers.
    return value ? value : "";
}

}  // namespace

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    // readlink adds no terminating null, so the string below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    const std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

ProgramFolder FindProgramFolder(const std::string& executableFolder,
                                const std::string& installedDataDir) {
    // The executable's own folder is tried first, so an unpacked copy uses its own files even when
    // an installed set exists.
    if (HasProgramFiles(executableFolder)) return {executableFolder, false};
    if (!executableFolder.empty()) {
        const std::string shared = Join(executableFolder, "../share/gimbly3d");
        // For "/usr/bin" this turns "/usr/bin/../share/gimbly3d" into "/usr/share/gimbly3d",
        // unless links lead elsewhere.
        if (HasProgramFiles(shared)) return {Canonical(shared), true};
    }
    if (HasProgramFiles(installedDataDir)) return {installedDataDir, true};
    return {executableFolder.empty() ? "." : executableFolder, false};
}

ProgramFolder EnterProgramFolder(const std::string& installedDataDir) {
    const ProgramFolder folder = FindProgramFolder(ExecutableFolder(), installedDataDir);
    // A failed change is reported but does not stop the start. When not installed, the user
    // folders set next are relative, so they mean whatever folder is current after this call.
    if (chdir(folder.path.c_str()) != 0)
        fprintf(stderr, "gimbly3d: cannot change to %s: %s\n", folder.path.c_str(), strerror(errno));
    SetUserFolders(folder.installed, UserEnvironmentOfProcess());
    return folder;
}

UserEnvironment UserEnvironmentOfProcess() {
    UserEnvironment environment;
    environment.home = Variable("HOME");
    if (environment.home.empty()) {
        // With HOME unset or empty, the password database is asked; no entry there leaves `home`
        // empty for SetUserFolders to handle.
        if (const passwd* user = getpwuid(getuid())) environment.home = user->pw_dir ? user->pw_dir : "";
    }
    environment.configHome = Variable("XDG_CONFIG_HOME");
    environment.dataHome = Variable("XDG_DATA_HOME");
    return environment;
}

void SetUserFolders(bool installed, const UserEnvironment& environment) {
    PlatformContext& ctx = PlatformState();
    // Both folders are reset first, so a call with `installed` false also undoes an earlier one
    // with true. Empty stands for the current folder.
    ctx.settingsFolder.clear();
    SetUserFilesRoot("");
    if (!installed) return;
    // Without a home there is nowhere sensible; /tmp at least works.
    const std::string home = environment.home.empty() ? "/tmp" : environment.home;
    ctx.settingsFolder = XdgFolder(environment.configHome, home, ".config");
    SetUserFilesRoot(XdgFolder(environment.dataHome, home, ".local/share"));
}

std::string SettingsFile(const std::string& name) {
    const std::string& folder = PlatformState().settingsFolder;
    // The folder is made on request, at each call, so merely starting the program creates nothing
    // here.
    return Join(folder.empty() ? "." : Made(folder), name);
}

std::string UserDataFolder() {
    const std::string& root = UserFilesRoot();
    // Returns "." rather than an empty string, which Join then drops again: UserDataFile("x") is
    // plain "x" when no root is set.
    return root.empty() ? "." : Made(root);
}

std::string UserDataFile(const std::string& name) { return Join(UserDataFolder(), name); }
