// Path conversion for content written with '\' on a case-blind file system,
// and reading files whole.
#include "platform/file_path.h"
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Turns paths as content spells them into paths this file system has, and reads files whole.
// ResolvePath is the common step: FileExists, OpenFile and ReadWholeFileAtMost pass their path
// through it, and ReadWholeFile reaches it through OpenFile. It asks Exists first and searches a
// folder with FindIgnoringCase only for a component whose exact spelling is absent.
// ReadWholeFileAtMost checks the opened descriptor and leaves the reading to ReadToEnd. Nothing is
// cached between calls, so each one looks at the disk afresh.
bool Exists(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

// The entry of dir whose name equals name ignoring case, or "".
std::string FindIgnoringCase(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return "";
    std::string found;
    while (dirent* e = readdir(d)) {
        // When two entries differ only in case, the one readdir gives first wins, and that order
        // is up to the file system.
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

// Reads fd to its end, or to one byte past maxBytes; `expected` is the size
// it had (a file can grow while it is read).
FileReadResult ReadToEnd(int fd, size_t expected, size_t maxBytes, std::string& bytes) {
    // The byte past the limit tells a file of exactly maxBytes from a longer one; at SIZE_MAX the
    // addition would wrap to 0.
    const size_t cap = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    // The spare byte lets the end be found without growing the buffer: a 10000-byte file gets
    // 10001, so after 10000 bytes there is still room for the read that returns 0.
    bytes.resize(std::min(cap, std::max<size_t>(expected + 1, 4096)));
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done >= cap) return FileReadResult::TooLarge;
            bytes.resize(std::min(cap, done * 2));
        }
        const ssize_t n = read(fd, &bytes[done], bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // EINTR goes round for another read; other errors stay in errno, which the caller
            // turns into text before it calls close.
            return FileReadResult::Failed;
        }
    }
    if (done > maxBytes) return FileReadResult::TooLarge;
    bytes.resize(done);
    return FileReadResult::Read;
}

std::string TooLargeText(const std::string& path, size_t maxBytes) {
    return path + " is too large (more than " + std::to_string(maxBytes) + " bytes)";
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ResolvePath(const std::string& path) {
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.empty() || Exists(p)) return p;

    // Walk component by component, matching each without regard to case.
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= makes a trailing slash yield a last empty part, as a leading one yields a first; the
    // loop below skips both, and the root slash comes from built.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        parts.push_back(p.substr(start, end - start));
        start = end + 1;
    }
    std::string built = (p[0] == '/') ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty() || part == "." || part == "..") {
            if (!part.empty()) built += part + "/";
            continue;
        }
        std::string candidate = built + part;
        if (!Exists(candidate)) {
            std::string dir = built.empty() ? "." : built;
            std::string match = FindIgnoringCase(dir, part);
            // One component without a match abandons the whole walk: the caller gets p, not a path
            // corrected halfway, so a file about to be created keeps the spelling asked for.
            if (match.empty()) return p;
            candidate = built + match;
        }
        built = candidate;
        if (i + 1 < parts.size()) built += "/";
    }
    return built;
}

FILE* OpenFile(const std::string& path, const char* mode) {
    return fopen(ResolvePath(path).c_str(), mode);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    FILE* f = OpenFile(path, "rb");
    if (!f) return false;
    out.clear();
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread returns 0 both at the end and on an error, so ferror decides, and it must be asked
    // before fclose ends the stream.
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

FileReadResult ReadWholeFileAtMost(const std::string& path, size_t maxBytes, std::string& bytes,
                                   std::string& error) {
    bytes.clear();
    const std::string resolved = ResolvePath(path);
    // Non-blocking, so that a pipe in the file's place cannot hold the open up.
    const int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR counts as missing too: a component used as a folder is something else, so
        // nothing can exist under it.
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        error = "Unable to read " + resolved + ": " + std::strerror(errno);
        return missing ? FileReadResult::Missing : FileReadResult::Failed;
    }
    struct stat info;
    FileReadResult result = FileReadResult::Failed;
    // Asking the descriptor rather than the path ties the type and size to the very file that is
    // read, even if the path is replaced meanwhile.
    if (fstat(fd, &info) != 0) {
        error = "Unable to read " + resolved + ": " + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = "Not a file: " + resolved;
    } else if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
        result = FileReadResult::TooLarge;
    } else {
        result = ReadToEnd(fd, static_cast<size_t>(info.st_size), maxBytes, bytes);
        if (result == FileReadResult::Failed) error = "Unable to read " + resolved + ": " + std::strerror(errno);
    }
    close(fd);
    if (result == FileReadResult::TooLarge) error = TooLargeText(resolved, maxBytes);
    // ReadToEnd can stop with its buffer partly filled.
    if (result != FileReadResult::Read) bytes.clear();
    return result;
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) return path;
    const std::string base = folder;
    // The root already ends in a slash: from "/", "a.txt" becomes "/a.txt".
    return base == "/" ? "/" + path : base + "/" + path;
}
