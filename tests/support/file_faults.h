// Failing file-system calls for the write tests. While a FileFaults lives,
// the platform's writes go through it: every call is recorded, and the next
// call of a chosen kind on a path that ends in a chosen text fails once with
// a chosen error (as a full disk, a broken disk or a file system without
// hard links would make it fail).
#pragma once
#include "platform/platform_context.h"
#include <cerrno>
#include <climits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class FileFaults {
public:
    enum Call { Write, SyncFile, SyncFolder, Rename, RenameNoReplace, Link };

    FileFaults() {
        Active() = this;
        FileSystemCalls& calls = PlatformState().files;
        calls.write = FakeWrite;
        calls.fsync = FakeSync;
        calls.rename = FakeRename;
        calls.renameNoReplace = FakeRenameNoReplace;
        calls.link = FakeLink;
    }
    ~FileFaults() {
        PlatformState().files = RealFileSystemCalls();
        Active() = nullptr;
    }
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    // The next call of that kind whose (destination) path ends in pathEnd
    // fails; `times` calls fail when it is more than one.
    void Fail(Call call, const std::string& pathEnd, int error, int times = 1) {
        faults.push_back(Fault{call, pathEnd, error, times});
    }
    void Clear() {
        faults.clear();
        log.clear();
    }

    // "write PATH", "sync-file PATH", "sync-folder PATH", "rename FROM TO",
    // "rename-no-replace FROM TO", "link FROM TO", in order; a failed call
    // ends in " failed".
    std::vector<std::string> log;

private:
    struct Fault {
        Call call;
        std::string pathEnd;
        int error;
        int times;
    };
    std::vector<Fault> faults;

    static FileFaults*& Active() {
        static FileFaults* active = nullptr;
        return active;
    }
    static std::string PathOf(int fd) {
        char path[PATH_MAX];
        const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
        return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
    }
    // Records the call; true (with errno set) when it is to fail.
    static bool Fails(Call call, const char* name, const std::string& what, const std::string& path) {
        FileFaults* self = Active();
        for (Fault& fault : self->faults) {
            if (fault.times <= 0 || fault.call != call || path.size() < fault.pathEnd.size() ||
                path.compare(path.size() - fault.pathEnd.size(), fault.pathEnd.size(), fault.pathEnd) != 0)
                continue;
            self->log.push_back(std::string(name) + " " + what + " failed");
            --fault.times;
            errno = fault.error;
            return true;
        }
        self->log.push_back(std::string(name) + " " + what);
        return false;
    }
    static ssize_t FakeWrite(int fd, const void* bytes, size_t size) {
        const std::string path = PathOf(fd);
        return Fails(Write, "write", path, path) ? -1 : ::write(fd, bytes, size);
    }
    static int FakeSync(int fd) {
        const std::string path = PathOf(fd);
        struct stat info;
        const bool folder = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
        if (Fails(folder ? SyncFolder : SyncFile, folder ? "sync-folder" : "sync-file", path, path)) return -1;
        return ::fsync(fd);
    }
    static int FakeRename(const char* from, const char* to) {
        return Fails(Rename, "rename", std::string(from) + " " + to, to) ? -1 : RealFileSystemCalls().rename(from, to);
    }
    static int FakeRenameNoReplace(const char* from, const char* to) {
        if (Fails(RenameNoReplace, "rename-no-replace", std::string(from) + " " + to, to)) return -1;
        return RealFileSystemCalls().renameNoReplace(from, to);
    }
    static int FakeLink(const char* from, const char* to) {
        return Fails(Link, "link", std::string(from) + " " + to, to) ? -1 : RealFileSystemCalls().link(from, to);
    }
};
