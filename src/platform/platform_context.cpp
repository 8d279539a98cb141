// The platform layer's single state object.
#include "platform/platform_context.h"
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Supplies the real file-system calls as a table of function pointers and holds the one
// PlatformContext, whose calls start out as those.
int RenameNoReplace(const char* from, const char* to) {
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

}  // namespace

FileSystemCalls RealFileSystemCalls() {
    FileSystemCalls calls;
    calls.write = ::write;
    calls.fsync = ::fsync;
    calls.rename = ::rename;
    calls.renameNoReplace = RenameNoReplace;
    calls.link = ::link;
    return calls;
}

PlatformContext& PlatformState() {
    // Built on the first call, so static objects may use it while they are being constructed.
    static PlatformContext context;
    return context;
}
