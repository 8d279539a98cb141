// The user's own files: where they live (a root folder chosen at start-up,
// with one folder per kind below it) and how they are written (whole, to a
// temporary name beside the target, renamed over it only when complete).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The folder the user's files go under; start-up sets it (by default the
// folder the settings file is in). An empty root is the working folder.
void SetUserFilesRoot(const std::string& folder);
const std::string& UserFilesRoot();

// The folder and every missing folder above it (mode 0700, as the desktop's
// rules ask); false with `error` set when one cannot be made.
bool MakeFolders(const std::string& path, std::string& error);

// The folder `name` (e.g. "figures") under the root, created when missing.
// False with `error` set when it cannot be made.
bool UserFolder(const std::string& name, std::string& path, std::string& error);

// Writes the bytes to path atomically and durably: a temporary file in the
// same folder, written whole and synced, renamed over the target, and the
// folder synced. On any failure the old file (if any) is as it was, no
// temporary is left, and `error` says why. Stale temporaries of this program
// in the folder are cleared away first (platform/temporary_files.h).
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// One file of a group that is replaced together: its new bytes, or, with
// `remove`, no file at all.
struct FileReplacement {
    std::string path;
    std::string bytes;
    bool remove = false;
};
// Replaces the files as one: every new file is written whole and synced
// under a temporary name first; only then are they put in place, in the
// given order, and their folders synced, while the old files are kept aside
// until the last step has worked. On any failure every file is as it was
// before, no temporary is left, and `error` says why.
bool ReplaceFilesTogether(const std::vector<FileReplacement>& files, std::string& error);

// A file name made safe to put in a user folder: the name's printable
// characters other than path separators and a leading dot; empty when
// nothing is left.
std::string SafeFileName(const std::string& name);

// A file found in a user folder: its name there and when it was last written
// (seconds since 1970, UTC).
struct UserFileEntry {
    std::string name;
    int64_t modified = 0;
};
// The regular files of a folder whose names end in `suffix`, in no set order;
// empty when the folder cannot be read.
std::vector<UserFileEntry> ListUserFiles(const std::string& folder, const std::string& suffix);
bool UserFileExists(const std::string& path);
// Removes a file; one that is not there counts as removed.
bool RemoveUserFile(const std::string& path, std::string& error);
