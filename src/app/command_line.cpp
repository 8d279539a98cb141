// Parsing the options from one table, which also writes the usage text.
#include "app/command_line.h"
#include <strings.h>

namespace {

enum class Option { Help, Version, Window, Fullscreen, Config };

struct OptionInfo {
    Option option;
    const char* name;   // spelled after one or two dashes
    const char* alias;  // a one-letter name, or nullptr
    const char* value;  // the value's name, or nullptr for a switch
    const char* help;
};

// The order here is the order of the usage lines. A new row is found by the parser and listed in
// the help at once, but its Option also needs a case in ParseCommandLine's switch to have an
// effect.
const OptionInfo kOptions[] = {
    {Option::Window, "window", nullptr, nullptr, "play in a window this time"},
    {Option::Fullscreen, "fullscreen", nullptr, nullptr, "play in full screen this time"},
    {Option::Config, "config", nullptr, "FILE", "read and write the settings in FILE"},
    {Option::Help, "help", "h", nullptr, "print this help and exit"},
    {Option::Version, "version", nullptr, nullptr, "print the version and build and exit"},
};

// Matches whole names without regard to case: "WINDOW" is found, "win" is not. The result points
// into the static table, so it stays valid and nobody frees it.
const OptionInfo* FindOption(const std::string& name) {
    for (const OptionInfo& info : kOptions) {
        if (strcasecmp(name.c_str(), info.name) == 0) return &info;
        if (info.alias && strcasecmp(name.c_str(), info.alias) == 0) return &info;
    }
    return nullptr;
}

void FailWith(CommandLine& result, const std::string& error) {
    // The first fault is the one worth telling.
    if (result.action != CommandAction::Fail) result.error = error;
    result.action = CommandAction::Fail;
}

}  // namespace

// Reads on after a fault, and keeps help and version as flags until the end, so that a fault
// anywhere on the line outranks both.
CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine result;
    bool help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool twoDashes = arg.compare(0, 2, "--") == 0;
        // An empty argument or a lone "-" stops here; "--" passes, is left with an empty name and
        // ends as an unknown option.
        if (arg.size() < 2 || arg[0] != '-') {
            FailWith(result, "unexpected argument '" + arg + "'");
            continue;
        }
        std::string name = arg.substr(twoDashes ? 2 : 1);
        std::string value;
        // Only the first equals sign splits: "--config=a=b.ini" gives the name "config" and the
        // value "a=b.ini".
        const size_t equals = name.find('=');
        const bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            value = name.substr(equals + 1);
            name.erase(equals);
        }
        const OptionInfo* info = FindOption(name);
        if (!info) {
            FailWith(result, "unknown option '" + arg + "'");
            continue;
        }
        // Tests for the sign and not for the text after it, so "--window=" is refused too.
        if (!info->value && inlineValue) {
            FailWith(result, "option '" + arg + "' takes no value");
            continue;
        }
        if (info->value && !inlineValue) {
            // The next argument is the value unless it is an option itself.
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                // Advancing i consumes the value; otherwise the next round would report it as an
                // unexpected argument.
                value = argv[++i];
            } else if (twoDashes) {
                FailWith(result, "option '" + arg + "' needs a file name");
                continue;
            } else {
                // With one dash, a missing value is no fault: "-config" at the end of the line is
                // passed over and settingsFile stays as it was.
                continue;
            }
        }
        // Catches "--config=" as well as an empty next argument, which the test for a leading dash
        // lets through as a value.
        if (info->value && value.empty()) {
            FailWith(result, "option '" + arg + "' needs a file name");
            continue;
        }
        // Later options overwrite earlier ones, so "--window --fullscreen" ends in full screen.
        switch (info->option) {
            case Option::Help: help = true; break;
            case Option::Version: version = true; break;
            case Option::Window: result.window = WindowChoice::Window; break;
            case Option::Fullscreen: result.window = WindowChoice::Fullscreen; break;
            case Option::Config: result.settingsFile = value; break;
        }
    }
    if (result.action == CommandAction::Fail) return result;
    // Help wins when both were asked for; with neither, the action keeps its initial value.
    if (help)
        result.action = CommandAction::Help;
    else if (version)
        result.action = CommandAction::Version;
    return result;
}

bool WindowedThisRun(const CommandLine& commandLine, bool settingsWindow) {
    switch (commandLine.window) {
        case WindowChoice::Window: return true;
        case WindowChoice::Fullscreen: return false;
        case WindowChoice::FromSettings: break;
    }
    return settingsWindow;
}

std::string UsageText() {
    std::string text =
        "Usage: gimbly3d [OPTION]...\n"
        "Dress up a 3D figure, alone or with up to seven others on a local network.\n\n";
    for (const OptionInfo& info : kOptions) {
        // Both prefixes are eight characters wide, so the long names line up with or without an
        // alias.
        std::string left = info.alias ? std::string("  -") + info.alias + ", --" : "      --";
        left += info.name;
        if (info.value) left += std::string(" ") + info.value;
        // The help starts at column 22. The longest left side, "--config FILE" with its prefix,
        // takes 19; one of 22 or more would run straight into its help text.
        if (left.size() < 22) left.resize(22, ' ');
        text += left + info.help + "\n";
    }
    text +=
        "\nOptions also work with one dash (-config FILE) and in any case.\n"
        "--window and --fullscreen leave the settings file's choice as it is.\n"
        "Without --config the settings are in Gimbly3D.ini beside the program, or\n"
        "for an installed program in $XDG_CONFIG_HOME/gimbly3d/ (~/.config/gimbly3d/).\n";
    return text;
}

std::string VersionText(const std::string& version, const std::string& build) {
    return "Gimbly 3D v" + version + "\nbuild: " + build + "\n";
}

// Prints requested text to out and faults to err, and returns 0 or 2 accordingly. Run also gives 0
// but prints nothing, so a caller has to look at the action, not the result, to know whether to go
// on.
int AnswerCommandLine(const CommandLine& commandLine, const std::string& version,
                      const std::string& build, FILE* out, FILE* err) {
    switch (commandLine.action) {
        case CommandAction::Help:
            fputs(UsageText().c_str(), out);
            return 0;
        case CommandAction::Version:
            fputs(VersionText(version, build).c_str(), out);
            return 0;
        case CommandAction::Fail:
            fprintf(err, "gimbly3d: %s\n%s", commandLine.error.c_str(), UsageText().c_str());
            return 2;
        case CommandAction::Run: break;
    }
    return 0;
}
