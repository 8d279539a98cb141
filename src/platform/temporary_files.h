// The program's temporary files: a new file is written whole under a
// temporary name beside its target and synced before it takes the target's
// name. The names carry the program's name and the writer's process id, so
// the leftovers of a writer that was killed can be told from everything else
// and cleared away by the next write to the folder.
#pragma once
#include <string>

// "NAME.gimbly3d-PID.tmp": where this process writes the new bytes of target.
std::string TemporaryName(const std::string& target);
// "NAME.gimbly3d-PID.bak": where this process keeps target's old file while
// a group of files is replaced.
std::string BackupName(const std::string& target);

// Writes the bytes whole to target's temporary name and syncs them to disk.
// False with `error` set ("Unable to write TARGET: ...") and no temporary left.
bool WriteTemporaryFile(const std::string& target, const std::string& bytes, std::string& temporary,
                        std::string& error);

// Syncs the folder, so that names just given in it survive a crash.
bool SyncFolder(const std::string& folder, std::string& error);

// Whether a failed link() says the file system has no hard links (or no
// more for that file), so that a rename has to do instead.
bool LacksHardLinks(int error);

// The folder a path is in ("." for a bare name).
std::string FolderOf(const std::string& path);

// Clears away this program's temporaries in the folder whose writer is gone
// (no such process, and not written in the last minute, since a copy on
// another computer may share the folder) or that are an hour old. A kept
// old file whose target is missing (a write killed half way on a file system
// without hard links) is given its name back. Nothing else is touched.
void RemoveStaleTemporaries(const std::string& folder);
