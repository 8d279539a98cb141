// User folders, atomic writes of one file or of a group, and listing.
#include "platform/user_files.h"
#include "platform/file_path.h"
#include "platform/platform_context.h"
#include "platform/temporary_files.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads errno, so call it straight after the failing call, before anything else can overwrite the
// value.
std::string SystemError(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Makes one level only; the folder above must exist already. stat follows links, so a link to a
// folder passes as one. EEXIST from mkdir covers another process making the folder between the two
// calls.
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
    // The search starts at 1 so that the leading slash of an absolute path does not yield an empty
    // name. "/home/a/b" makes "/home" and "/home/a" here, and the call after the loop makes the
    // last level.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (!MakeFolder(path.substr(0, slash), error)) return false;
    return MakeFolder(path, error);
}

void SetUserFilesRoot(const std::string& folder) { PlatformState().userFilesRoot = folder; }

const std::string& UserFilesRoot() { return PlatformState().userFilesRoot; }

bool UserFolder(const std::string& name, std::string& path, std::string& error) {
    // Only a single path component is accepted, so the result stays directly below the root.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        error = "Not a folder name: " + name;
        return false;
    }
    const std::string& root = UserFilesRoot();
    if (!root.empty() && !MakeFolders(root, error)) return false;
    path = root.empty() ? name : root + "/" + name;
    return MakeFolder(path, error);
}

namespace {

// One file of a group on its way into place.
struct Replacing {
    std::string target;
    std::string temporary;  // the new bytes, until they are in place
    std::string backup;     // the old file, kept until the group is done
    bool moved = false;     // the old file left its name for the backup
    bool placed = false;    // the new file (or its absence) is in place
};

// Keeps the old file of a target that has one under the backup name: a
// second link where the file system has them (the target never goes
// missing), else a rename.
bool KeepOld(Replacing& file, bool remove, std::string& error) {
    // Leaves `backup` empty when there is no old file; Undo relies on that to tell a new name from
    // a replaced one.
    const FileSystemCalls& calls = PlatformState().files;
    struct stat info;
    if (lstat(file.target.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return true;  // nothing to keep
    const std::string backup = BackupName(file.target);
    // A leftover under the same name would make link() fail with EEXIST.
    unlink(backup.c_str());
    if (!remove && calls.link(file.target.c_str(), backup.c_str()) == 0) {
        file.backup = backup;
        return true;
    }
    // errno still holds link()'s reason here, so no other call may come between. For a removal
    // link() was never tried: the rename is itself the removal.
    if ((remove || LacksHardLinks(errno)) && calls.rename(file.target.c_str(), backup.c_str()) == 0) {
        file.backup = backup;
        // Tells Undo that the target's name is empty although nothing was placed there yet.
        file.moved = true;
        return true;
    }
    error = SystemError("Unable to replace", file.target);
    return false;
}

// Puts every file of the group back as it was.
void Undo(std::vector<Replacing>& files) {
    const FileSystemCalls& calls = PlatformState().files;
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        if (!file->backup.empty()) {
            // A rename puts the old file back over whatever holds the name. If the target was
            // never touched, the backup is a second link to the same file; renaming one link onto
            // the other does nothing and would leave both, so the backup is unlinked instead.
            if (file->placed || file->moved)
                calls.rename(file->backup.c_str(), file->target.c_str());
            else
                unlink(file->backup.c_str());
        } else if (file->placed && !file->temporary.empty()) {
            // Without a backup there was no old file, so going back means taking the new one away.
            // A removal has an empty `temporary` and is passed over.
            unlink(file->target.c_str());
        }
        if (!file->placed && !file->temporary.empty()) unlink(file->temporary.c_str());
    }
}

}  // namespace

// Works in phases: write all temporaries, swap them in one by one, sync the folders, drop the
// backups. If A is in place and B's rename fails, Undo renames A's backup over A and deletes B's
// temporary and spare link.
bool ReplaceFilesTogether(const std::vector<FileReplacement>& files, std::string& error) {
    const FileSystemCalls& calls = PlatformState().files;
    std::vector<Replacing> group(files.size());
    std::vector<std::string> folders;
    for (size_t i = 0; i < files.size(); ++i) {
        group[i].target = ResolvePath(files[i].path);
        const std::string folder = FolderOf(group[i].target);
        // Each folder is kept once, so a group within one folder clears and syncs it a single
        // time.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const std::string& folder : folders) RemoveStaleTemporaries(folder);
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].remove) continue;
        // All writing comes before the first swap, so a full disk shows up while every target is
        // still untouched.
        if (!WriteTemporaryFile(group[i].target, files[i].bytes, group[i].temporary, error)) {
            Undo(group);
            return false;
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        Replacing& file = group[i];
        if (!KeepOld(file, files[i].remove, error)) {
            Undo(group);
            return false;
        }
        // The temporary lies in the target's own folder, so this rename replaces the name in one
        // step.
        if (!files[i].remove && calls.rename(file.temporary.c_str(), file.target.c_str()) != 0) {
            error = SystemError("Unable to replace", file.target);
            Undo(group);
            return false;
        }
        // Set for a removal too: KeepOld has already moved the old file away, and Undo brings it
        // back from the backup.
        file.placed = true;
    }
    for (const std::string& folder : folders) {
        if (!SyncFolder(folder, error)) {
            // The new names might not survive a crash: the old files go back.
            Undo(group);
            for (const std::string& again : folders) {
                std::string ignored;
                // Syncs the restored names as well. The result goes to `ignored` so that `error`
                // keeps the first cause.
                SyncFolder(again, ignored);
            }
            return false;
        }
    }
    // Only now may the old files go: until every folder is synced, they are what Undo restores
    // from.
    for (const Replacing& file : group)
        if (!file.backup.empty()) unlink(file.backup.c_str());
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    return ReplaceFilesTogether({FileReplacement{path, bytes, false}}, error);
}

std::string SafeFileName(const std::string& name) {
    std::string safe;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Keeps bytes 32 to 126 only, so each byte of a non-ASCII UTF-8 character is dropped.
        if (u < 32 || u > 126 || c == '/' || c == '\\' || c == ':') continue;
        // Tests the result so far, not the position in `name`, so dots after a dropped character
        // go too: "../a: b.." becomes "a b.." here and "a b" after the trim below.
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
        // "<=" leaves out a file named exactly like the suffix, and keeps the subtraction from
        // wrapping on shorter names.
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        struct stat info;
        const std::string path = resolved.empty() ? name : resolved + "/" + name;
        // stat follows links: a link to a regular file is listed, a dangling one is skipped, as is
        // a file deleted since readdir.
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        files.push_back(UserFileEntry{name, static_cast<int64_t>(info.st_mtime)});
    }
    closedir(dir);
    return files;
}

bool UserFileExists(const std::string& path) {
    struct stat info;
    // True for a folder as well; any stat failure, not just a missing file, gives false.
    return stat(ResolvePath(path).c_str(), &info) == 0;
}

bool RemoveUserFile(const std::string& path, std::string& error) {
    const std::string target = ResolvePath(path);
    if (unlink(target.c_str()) == 0 || errno == ENOENT) return true;
    error = SystemError("Unable to remove", target);
    return false;
}
