// Path conversion for content written with '\' on a case-blind file system.
#include "platform/file_path.h"
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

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
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

std::string TooLarge(size_t maxBytes) {
    const size_t mib = size_t(1) << 20;
    if (maxBytes >= mib && maxBytes % mib == 0)
        return "the file is larger than " + std::to_string(maxBytes / mib) + " MiB";
    return "the file is larger than " + std::to_string(maxBytes) + " bytes";
}

// Reads up to `wanted` bytes at `to`; the count read (short only at the end
// of the file), or -1 with errno set.
ssize_t ReadFully(int fd, char* to, size_t wanted) {
    size_t got = 0;
    while (got < wanted) {
        const ssize_t n = read(fd, to + got, wanted - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// Reads what is left of fd in pieces, refusing more than maxBytes in all.
bool ReadToEnd(int fd, size_t maxBytes, std::string& bytes, std::string& error) {
    char piece[65536];
    for (;;) {
        const ssize_t n = ReadFully(fd, piece, sizeof piece);
        if (n < 0) {
            error = strerror(errno);
            return false;
        }
        if (static_cast<size_t>(n) > maxBytes - bytes.size()) {
            error = TooLarge(maxBytes);
            return false;
        }
        bytes.append(piece, static_cast<size_t>(n));
        if (static_cast<size_t>(n) < sizeof piece) return true;
    }
}

bool ReadOpenFile(int fd, size_t maxBytes, std::string& bytes, std::string& error) {
    struct stat st;
    if (fstat(fd, &st) != 0) {
        error = strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = strerror(EISDIR);
        return false;
    }
    // Files of /proc and the like say 0: they are read until they end.
    if (!S_ISREG(st.st_mode) || st.st_size == 0) return ReadToEnd(fd, maxBytes, bytes, error);
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        error = TooLarge(maxBytes);
        return false;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    const ssize_t got = ReadFully(fd, &bytes[0], bytes.size());
    if (got < 0) {
        error = strerror(errno);
        return false;
    }
    bytes.resize(static_cast<size_t>(got));  // shorter when the file shrank meanwhile
    return true;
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
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error) {
    bytes.clear();
    const int fd = open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = strerror(errno);
        return false;
    }
    const bool whole = ReadOpenFile(fd, maxBytes, bytes, error);
    close(fd);
    if (!whole) bytes.clear();
    return whole;
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) return path;
    const std::string base = folder;
    return base == "/" ? "/" + path : base + "/" + path;
}
