// Writing temporaries whole and synced, and clearing away the ones a killed
// writer left behind.
#include "platform/temporary_files.h"
#include "platform/platform_context.h"
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kMarker = ".gimbly3d-";
constexpr const char* kTemporary = ".tmp";
constexpr const char* kBackup = ".bak";
// A writer on this computer finishes in well under this; one on another
// computer sharing the folder cannot be asked whether it still runs.
constexpr time_t kFreshSeconds = 60;
constexpr time_t kOldSeconds = 60 * 60;

std::string SystemError(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

std::string Marked(const std::string& target, const char* suffix) {
    return target + kMarker + std::to_string(static_cast<long>(getpid())) + suffix;
}

bool EndsWith(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// A name of this program's making: the target's name, the marker, the
// writer's process id and the suffix. False for every other name.
bool ParseMarked(const std::string& name, std::string& target, long& pid, bool& backup) {
    backup = EndsWith(name, kBackup);
    if (!backup && !EndsWith(name, kTemporary)) return false;
    const size_t suffix = name.size() - std::strlen(kTemporary);  // both suffixes are four long
    const size_t marker = name.rfind(kMarker, suffix);
    if (marker == std::string::npos || marker == 0) return false;
    const size_t digits = marker + std::strlen(kMarker);
    if (digits == suffix || suffix - digits > 9) return false;
    for (size_t i = digits; i < suffix; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    target = name.substr(0, marker);
    pid = std::strtol(name.c_str() + digits, nullptr, 10);
    return pid > 0;
}

bool WriterGone(long pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

bool Stale(const struct stat& info, long pid, time_t now) {
    const time_t age = now - info.st_mtime;
    if (age >= kOldSeconds) return true;
    return age >= kFreshSeconds && WriterGone(pid);
}

}  // namespace

std::string TemporaryName(const std::string& target) { return Marked(target, kTemporary); }

std::string BackupName(const std::string& target) { return Marked(target, kBackup); }

bool LacksHardLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteTemporaryFile(const std::string& target, const std::string& bytes, std::string& temporary,
                        std::string& error) {
    const FileSystemCalls& calls = PlatformState().files;
    temporary = TemporaryName(target);
    // Not through a link someone put in its place.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = SystemError("Unable to write", target);
        return false;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            ok = false;
    }
    ok = ok && calls.fsync(fd) == 0;
    if (!ok) error = SystemError("Unable to write", target);
    if (close(fd) != 0 && ok) {
        error = SystemError("Unable to write", target);
        ok = false;
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
}

bool SyncFolder(const std::string& folder, std::string& error) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("Unable to write", folder);
        return false;
    }
    // Some file systems cannot sync a folder at all (EINVAL): nothing to wait for there.
    const bool ok = PlatformState().files.fsync(fd) == 0 || errno == EINVAL;
    if (!ok) error = SystemError("Unable to write", folder);
    close(fd);
    return ok;
}

void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) names.push_back(entry->d_name);
    closedir(dir);
    const time_t now = time(nullptr);
    const std::string prefix = folder == "/" ? "/" : folder + "/";
    for (const std::string& name : names) {
        std::string target;
        long pid = 0;
        bool backup = false;
        if (!ParseMarked(name, target, pid, backup)) continue;
        const std::string path = prefix + name;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0) continue;
        // A kept old file may be a link (the target was one); folders are never ours.
        if (!(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) || !Stale(info, pid, now)) continue;
        struct stat existing;
        if (backup && lstat((prefix + target).c_str(), &existing) != 0 && errno == ENOENT &&
            PlatformState().files.rename(path.c_str(), (prefix + target).c_str()) == 0)
            continue;
        unlink(path.c_str());
    }
}
