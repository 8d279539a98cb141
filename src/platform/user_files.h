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

// Writes the bytes to path atomically: a temporary file in the same folder,
// flushed and synced, then renamed over the target. On any failure the old
// file (if any) is untouched, no temporary is left, and `error` says why.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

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
