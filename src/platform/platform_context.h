// The platform layer's one process-wide state: where the user's files go,
// the file-system calls the program's writes go through, the folder
// listings a load keeps, and the start's phase times.
// The toolkit keeps its own (gui/zux_context.h); nothing here knows of it.
#pragma once
#include "platform/phase_times.h"
#include <string>
#include <sys/types.h>
#include <unordered_map>

// The calls that decide whether a write reaches the disk whole. Production
// keeps the real ones; tests put failing ones in to see that every failure
// leaves the old files as they were.
struct FileSystemCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    // A rename that fails with EEXIST when `to` exists (EINVAL where the file
    // system cannot do that).
    int (*renameNoReplace)(const char* from, const char* to);
    int (*link)(const char* from, const char* to);
};
FileSystemCalls RealFileSystemCalls();

// The folders' names kept while a ScopedFolderListings lives (see
// platform/file_path.h): folder -> lower-case name -> the name as the folder
// spells it.
struct FolderListings {
    int scopes = 0;
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> folders;
};

struct PlatformContext {
    std::string userFilesRoot;   // see platform/user_files.h
    std::string settingsFolder;  // see platform/user_paths.h; empty: the program's folder
    FileSystemCalls files = RealFileSystemCalls();
    FolderListings folderListings;
    PhaseTimes phaseTimes;  // see platform/phase_times.h
};

PlatformContext& PlatformState();
