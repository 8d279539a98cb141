// The command line: what this run should do, read before anything else starts
// (so --help, --version and a wrong option need no display).
#pragma once
#include <cstdio>
#include <string>

enum class CommandAction { Run, Help, Version, Fail };
enum class WindowChoice { FromSettings, Window, Fullscreen };

struct CommandLine {
    CommandAction action = CommandAction::Run;
    std::string settingsFile;  // named by --config/-config; "" for the usual one
    WindowChoice window = WindowChoice::FromSettings;
    std::string error;         // what was wrong, when action is Fail
};

// Options are matched without regard to case, with one dash or two, and
// "--config=FILE" works too. The last --config and the last of --window and
// --fullscreen win. A -config with no file after it is ignored, as it always
// was; a --config with none is an error, like any unknown option or argument.
CommandLine ParseCommandLine(int argc, char** argv);

// Whether this run plays in a window: the option when given, otherwise the
// settings file's value (which the option never changes).
bool WindowedThisRun(const CommandLine& commandLine, bool settingsWindow);

std::string UsageText();
std::string VersionText(const std::string& version, const std::string& build);

// Prints the usage (Help: standard output, exit 0; Fail: the error and the
// usage on standard error, exit 2) or the version (exit 0); returns the code.
int AnswerCommandLine(const CommandLine& commandLine, const std::string& version,
                      const std::string& build, FILE* out, FILE* err);
