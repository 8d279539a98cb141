// User folders and atomic writes.
#include "platform/user_files.h"
#include "platform/file_path.h"
#include "platform/platform_context.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string SystemError(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool MakeFolder(const std::string& path, std::string& error) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        error = "Not a folder: " + path;
        return false;
    }
    if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return true;
    error = SystemError("Unable to create folder", path);
    return false;
}

}  // namespace

bool MakeFolders(const std::string& path, std::string& error) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (!MakeFolder(path.substr(0, slash), error)) return false;
    return MakeFolder(path, error);
}

void SetUserFilesRoot(const std::string& folder) { PlatformState().userFilesRoot = folder; }

const std::string& UserFilesRoot() { return PlatformState().userFilesRoot; }

bool UserFolder(const std::string& name, std::string& path, std::string& error) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        error = "Not a folder name: " + name;
        return false;
    }
    const std::string& root = UserFilesRoot();
    if (!root.empty() && !MakeFolders(root, error)) return false;
    path = root.empty() ? name : root + "/" + name;
    return MakeFolder(path, error);
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string target = ResolvePath(path);
    const std::string temporary = target + ".tmp" + std::to_string(static_cast<long>(getpid()));
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = SystemError("Unable to write", target);
        return false;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            ok = false;
    }
    ok = ok && fsync(fd) == 0;
    if (!ok) error = SystemError("Unable to write", target);
    if (close(fd) != 0 && ok) {
        error = SystemError("Unable to write", target);
        ok = false;
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        error = SystemError("Unable to replace", target);
        ok = false;
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
}

std::string SafeFileName(const std::string& name) {
    std::string safe;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126 || c == '/' || c == '\\' || c == ':') continue;
        if (safe.empty() && (c == '.' || c == ' ')) continue;
        safe += c;
    }
    while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.')) safe.pop_back();
    return safe;
}

std::vector<UserFileEntry> ListUserFiles(const std::string& folder, const std::string& suffix) {
    std::vector<UserFileEntry> files;
    const std::string resolved = ResolvePath(folder);
    DIR* dir = opendir(resolved.empty() ? "." : resolved.c_str());
    if (!dir) return files;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        struct stat info;
        const std::string path = resolved.empty() ? name : resolved + "/" + name;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        files.push_back(UserFileEntry{name, static_cast<int64_t>(info.st_mtime)});
    }
    closedir(dir);
    return files;
}

bool UserFileExists(const std::string& path) {
    struct stat info;
    return stat(ResolvePath(path).c_str(), &info) == 0;
}

bool RemoveUserFile(const std::string& path, std::string& error) {
    const std::string target = ResolvePath(path);
    if (unlink(target.c_str()) == 0 || errno == ENOENT) return true;
    error = SystemError("Unable to remove", target);
    return false;
}
