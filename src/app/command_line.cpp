// Scanning the arguments for -config.
#include "app/command_line.h"
#include <strings.h>

std::string SettingsFileFromArguments(int argc, char** argv, const std::string& fallback) {
    std::string file = fallback;
    for (int i = 1; i < argc; ++i) {
        // A trailing -config with nothing after it is ignored.
        if (argv[i][0] == '-' && strcasecmp(argv[i], "-config") == 0 && i + 1 < argc)
            file = argv[i + 1];
    }
    return file;
}
