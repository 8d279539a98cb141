// New user files: written whole under a temporary name, then given their
// final name with link(), which refuses a name that exists, so two shots in
// the same second (or another program) never overwrite one another.
#include "platform/new_user_file.h"
#include "platform/file_path.h"
#include "platform/platform_context.h"
#include "platform/temporary_files.h"
#include "platform/user_files.h"
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kMaxSuffix = 9999;

// Where neither hard links nor a rename that refuses an existing name work:
// the name is taken with an empty file made only if there is none, and the
// new file is renamed over that one, so another file is still never replaced.
bool ClaimByPlaceholder(const std::string& temporary, const std::string& name, bool& taken, std::string& error) {
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        taken = errno == EEXIST;
        if (!taken) error = "Unable to write " + name + ": " + std::strerror(errno);
        return false;
    }
    close(fd);
    if (PlatformState().files.rename(temporary.c_str(), name.c_str()) == 0) return true;
    error = "Unable to write " + name + ": " + std::strerror(errno);
    unlink(name.c_str());
    return false;
}

// Gives the finished temporary file the name; false with `taken` when the
// name exists. File systems without hard links fall back to a rename that
// refuses an existing name.
bool Claim(const std::string& temporary, const std::string& name, bool& taken, std::string& error) {
    const FileSystemCalls& calls = PlatformState().files;
    taken = false;
    if (calls.link(temporary.c_str(), name.c_str()) == 0) return true;
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    if (LacksHardLinks(errno)) {
        if (calls.renameNoReplace(temporary.c_str(), name.c_str()) == 0) return true;
        if (errno == EEXIST) {
            taken = true;
            return false;
        }
        if (errno == EINVAL || errno == ENOSYS) return ClaimByPlaceholder(temporary, name, taken, error);
    }
    error = "Unable to write " + name + ": " + std::strerror(errno);
    return false;
}

}  // namespace

std::string DateTimeStamp(int64_t epochMs) {
    int64_t seconds = epochMs / 1000;
    if (epochMs % 1000 < 0) --seconds;
    const time_t t = static_cast<time_t>(seconds);
    tm parts{};
    localtime_r(&t, &parts);
    char text[32];
    strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

bool WriteNewUserFile(const std::string& folder, const std::string& stem,
                      const std::string& extension, const std::string& bytes, std::string& path,
                      std::string& error) {
    std::string dir;
    if (!UserFolder(folder, dir, error)) return false;
    dir = ResolvePath(dir);
    RemoveStaleTemporaries(dir);
    std::string safe = SafeFileName(stem);
    if (safe.empty()) safe = "file";
    std::string temporary;
    if (!WriteTemporaryFile(dir + "/" + safe + "." + extension, bytes, temporary, error)) return false;
    bool written = false;
    for (int n = 1; n <= kMaxSuffix && !written; ++n) {
        const std::string name = dir + "/" + safe + (n == 1 ? "" : "-" + std::to_string(n)) + "." + extension;
        bool taken = false;
        written = Claim(temporary, name, taken, error);
        if (written) path = name;
        if (!written && !taken) break;
        if (n == kMaxSuffix && !written) error = "Unable to write " + name + ": too many files of that name";
    }
    unlink(temporary.c_str());
    if (written && !SyncFolder(dir, error)) {
        unlink(path.c_str());  // it might not survive a crash: better none than a doubtful one
        written = false;
    }
    return written;
}
