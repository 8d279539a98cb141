// The platform layer's one process-wide state: where the user's files go and
// the file-system calls the program's writes go through.
// The toolkit keeps its own (gui/zux_context.h); nothing here knows of it.
#pragma once
#include <string>
#include <sys/types.h>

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

struct PlatformContext {
    std::string userFilesRoot;   // see platform/user_files.h
    std::string settingsFolder;  // see platform/user_paths.h; empty: the program's folder
    FileSystemCalls files = RealFileSystemCalls();
};

PlatformContext& PlatformState();
