// Path conversion for content written with '\' on a case-blind file system.
#include "platform/file_path.h"
#include <dirent.h>
#include <strings.h>
#include <climits>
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

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) return path;
    const std::string base = folder;
    return base == "/" ? "/" + path : base + "/" + path;
}
