// The command line: "-config FILE" (any case) names the settings file.
#pragma once
#include <string>

// The settings file named by the last -config option, or fallback.
std::string SettingsFileFromArguments(int argc, char** argv, const std::string& fallback);
