// New user files: written whole under a temporary name, then given their
// final name with link(), which refuses a name that exists, so two shots in
// the same second (or another program) never overwrite one another.
#include "platform/new_user_file.h"
#include "platform/file_path.h"
#include "platform/user_files.h"
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxSuffix = 9999;

bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// Gives the finished temporary file the name; false with `taken` when the
// name exists. File systems without hard links fall back to a rename after
// a check.
bool Claim(const std::string& temporary, const std::string& name, bool& taken, std::string& error) {
    taken = false;
    if (link(temporary.c_str(), name.c_str()) == 0) return true;
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK) {
        if (Exists(name)) {
            taken = true;
            return false;
        }
        if (rename(temporary.c_str(), name.c_str()) == 0) return true;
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
    std::string safe = SafeFileName(stem);
    if (safe.empty()) safe = "file";
    const std::string temporary =
        dir + "/" + safe + "." + extension + ".tmp-new" + std::to_string(static_cast<long>(getpid()));
    if (!WriteFileAtomically(temporary, bytes, error)) return false;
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
    return written;
}
