// The command line: options in any case and with one or two dashes, the last
// one winning, -config's old forgiving ways, and errors for everything else.
#include "app/command_line.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {
// The strings are taken by value because ParseCommandLine gets writable char pointers into them.
// They last until Parse returns, so nothing may keep an argv pointer beyond the call. No null
// pointer follows the last argument here, unlike the argv of main, so the parser has to stop by
// the count.
CommandLine Parse(std::vector<std::string> args) {
    std::vector<char*> argv;
    static char program[] = "gimbly3d";
    argv.push_back(program);
    // By reference, so that each pointer leads into args itself; a copy would be gone after its
    // turn of the loop.
    for (auto& a : args) argv.push_back(a.data());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Names the failing row in a test's message, each argument followed by a space; a row without
// arguments gives an empty string.
std::string Joined(const std::vector<std::string>& args) {
    std::string joined;
    for (auto& a : args) joined += a + " ";
    return joined;
}

const auto kRun = CommandAction::Run;
const auto kHelp = CommandAction::Help;
const auto kVersion = CommandAction::Version;
const auto kFail = CommandAction::Fail;
const auto kSettings = WindowChoice::FromSettings;
const auto kWindow = WindowChoice::Window;
const auto kFull = WindowChoice::Fullscreen;
}  // namespace

// Only settingsFile is checked here. An argument that starts with a dash is not taken as the file
// name: in "-config -config x.ini" the first -config has no file and the second takes x.ini, and
// "-config --window" leaves the name empty.
TEST(CommandLine, SettingsFileCases) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{}, ""},
        {{"-config", "other.ini"}, "other.ini"},
        {{"-CONFIG", "other.ini"}, "other.ini"},
        {{"-CoNfIg", "x.ini"}, "x.ini"},
        {{"--config", "x.ini"}, "x.ini"},
        {{"--config=x y.ini"}, "x y.ini"},
        {{"-config=x.ini"}, "x.ini"},
        {{"-config", "a.ini", "--config", "b.ini"}, "b.ini"},
        {{"-config", "a.ini", "-config", "b.ini"}, "b.ini"},
        // A -config with no file after it is ignored, as it always was.
        {{"-config"}, ""},
        {{"-config", "a.ini", "-config"}, "a.ini"},
        {{"-config", "-config", "x.ini"}, "x.ini"},
        {{"-config", "--window"}, ""},
        {{"-window", "-config", "c.ini"}, "c.ini"},
    };
    for (auto& c : cases) EXPECT_EQ(Parse(c.args).settingsFile, c.expected) << Joined(c.args);
}

// Action, window and error are checked apart, because one does not reset the others: "--window
// --version" keeps the window choice, and "--config --window" fails yet still reads the --window
// after the fault. A lone "-" counts as a plain argument, while "--" counts as an option.
TEST(CommandLine, ActionsAndWindowCases) {
    struct Case {
        std::vector<std::string> args;
        CommandAction action;
        WindowChoice window;
        std::string error;  // part of the error text
    } cases[] = {
        {{}, kRun, kSettings, ""},
        {{"--window"}, kRun, kWindow, ""},
        {{"-window"}, kRun, kWindow, ""},
        {{"--WINDOW"}, kRun, kWindow, ""},
        {{"--fullscreen"}, kRun, kFull, ""},
        {{"--window", "--fullscreen"}, kRun, kFull, ""},
        {{"--fullscreen", "-window"}, kRun, kWindow, ""},
        {{"--help"}, kHelp, kSettings, ""},
        {{"-h"}, kHelp, kSettings, ""},
        {{"-help"}, kHelp, kSettings, ""},
        {{"--version"}, kVersion, kSettings, ""},
        {{"--window", "--version"}, kVersion, kWindow, ""},
        {{"--version", "--help"}, kHelp, kSettings, ""},
        // Anything the program does not know is an error, even beside --help.
        {{"--bogus"}, kFail, kSettings, "unknown option '--bogus'"},
        {{"--help", "--bogus"}, kFail, kSettings, "unknown option '--bogus'"},
        {{"-configx", "a.ini"}, kFail, kSettings, "unknown option '-configx'"},
        {{"config", "a.ini"}, kFail, kSettings, "unexpected argument 'config'"},
        {{"-window", "-config", "c.ini", "extra"}, kFail, kWindow, "unexpected argument 'extra'"},
        {{"-"}, kFail, kSettings, "unexpected argument '-'"},
        {{"--"}, kFail, kSettings, "unknown option '--'"},
        {{"--config"}, kFail, kSettings, "option '--config' needs a file name"},
        {{"--config", "--window"}, kFail, kWindow, "option '--config' needs a file name"},
        {{"--config="}, kFail, kSettings, "option '--config=' needs a file name"},
        {{"--window=1"}, kFail, kSettings, "option '--window=1' takes no value"},
        {{"/abs/path/g.ini", "--config", "ignored"}, kFail, kSettings, "unexpected argument '/abs/path/g.ini'"},
        // The first fault is the one reported.
        {{"--one", "--two"}, kFail, kSettings, "unknown option '--one'"},
    };
    for (auto& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, c.action) << Joined(c.args);
        EXPECT_EQ(line.window, c.window) << Joined(c.args);
        // Both branches compare the whole text, so a row must hold the exact message, with the
        // option spelled as it was typed.
        if (c.error.empty())
            EXPECT_EQ(line.error, "") << Joined(c.args);
        else
            EXPECT_EQ(line.error, c.error) << Joined(c.args);
    }
}

// Both values of the setting are tried: without an option the setting comes back unchanged, and
// with one the answer is the same for either value.
TEST(CommandLine, WindowOptionOverridesTheSettingOnlyWhenGiven) {
    for (bool setting : {false, true}) {
        EXPECT_EQ(WindowedThisRun(Parse({}), setting), setting);
        EXPECT_TRUE(WindowedThisRun(Parse({"--window"}), setting));
        EXPECT_FALSE(WindowedThisRun(Parse({"--fullscreen"}), setting));
    }
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = UsageText();
    // rfind from position 0 can match only at the very start, so this checks how the text begins.
    EXPECT_EQ(usage.rfind("Usage: gimbly3d [OPTION]...\n", 0), 0u);
    for (const char* option : {"--window", "--fullscreen", "--config FILE", "-h, --help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(CommandLine, VersionNamesTheProgramAndBuild) {
    EXPECT_EQ(VersionText("1.0", "git abc (2024-01-02)"), "Gimbly 3D v1.0\nbuild: git abc (2024-01-02)\n");
}

namespace {
// What one run of AnswerCommandLine gave: its return code and the text written to each stream.
struct Answer {
    int code;
    std::string out, err;
};
// Takes over the file and closes it, which also deletes a tmpfile. The rewind is needed because
// writing left the position at the end, and C wants a repositioning between writing and reading.
std::string ReadBack(FILE* f) {
    std::string text;
    rewind(f);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    return text;
}
// Temporary files stand in for stdout and stderr, so the test can tell which stream got the text.
// They are read only after the call, when everything has been written.
Answer AnswerFor(std::vector<std::string> args) {
    FILE* out = tmpfile();
    FILE* err = tmpfile();
    Answer a;
    a.code = AnswerCommandLine(Parse(args), "1.0", "built 2024-01-02", out, err);
    a.out = ReadBack(out);
    a.err = ReadBack(err);
    return a;
}
}  // namespace

TEST(CommandLine, AnswersGoToTheRightStreamWithTheRightCode) {
    Answer help = AnswerFor({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out, UsageText());
    EXPECT_EQ(help.err, "");

    Answer version = AnswerFor({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "Gimbly 3D v1.0\nbuild: built 2024-01-02\n");
    EXPECT_EQ(version.err, "");

    // A failed parse leaves the output stream empty, returns 2 and puts the message, after the
    // program's name, before the full usage text on the error stream.
    Answer wrong = AnswerFor({"--bogus"});
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "gimbly3d: unknown option '--bogus'\n" + UsageText());
}
