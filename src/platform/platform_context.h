// The platform layer's one process-wide state: where the user's files go.
// The toolkit keeps its own (gui/zux_context.h); nothing here knows of it.
#pragma once
#include <string>

struct PlatformContext {
    std::string userFilesRoot;   // see platform/user_files.h
    std::string settingsFolder;  // see platform/user_paths.h; empty: the program's folder
};

PlatformContext& PlatformState();
