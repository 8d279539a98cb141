// Where the program's own files are and where the user's files go: all in the
// program's folder for a build or an unpacked copy, the desktop's folders
// (XDG base directories) for an installed program.
#pragma once
#include <string>

// The folder holding Gimbly3D.dat, ZUX.dat, Gimbly3D.txt and data/.
struct ProgramFolder {
    std::string path;
    bool installed = false;  // the user's files go to the XDG folders, not here
};

// The folder of the running executable (from /proc/self/exe, so links are
// followed), or "" when it cannot be told.
std::string ExecutableFolder();

// Looks beside the executable, then in EXE/../share/gimbly3d, then in
// installedDataDir. When none has Gimbly3D.dat the executable's folder is
// taken (or ".") so that the program reports the missing file from there.
ProgramFolder FindProgramFolder(const std::string& executableFolder,
                                const std::string& installedDataDir);

// Finds the program's folder, changes to it (so relative paths in the content
// keep working wherever the program was started) and sets the user folders.
ProgramFolder EnterProgramFolder(const std::string& installedDataDir);

// What the XDG folders are made from; "" for a variable that is not set.
struct UserEnvironment {
    std::string home;            // $HOME
    std::string configHome;      // $XDG_CONFIG_HOME
    std::string dataHome;        // $XDG_DATA_HOME
};
UserEnvironment UserEnvironmentOfProcess();

// installed: settings in $XDG_CONFIG_HOME/gimbly3d, user data in
// $XDG_DATA_HOME/gimbly3d (relative values are ignored, as the XDG rules
// say). Otherwise both are the current folder. The start is the latter.
void SetUserFolders(bool installed, const UserEnvironment& environment);

// The settings file called name: in the current folder, or in the settings
// folder of an installed program (made if missing).
std::string SettingsFile(const std::string& name);

// The user data folder ("." for the program's own folder), made if missing.
std::string UserDataFolder();
// The folders under it ("figures", "screenshots", "exports"): UserFolder in platform/user_files.h.
// A file directly in the user data folder, e.g. the error log.
std::string UserDataFile(const std::string& name);
