// The -config option: any case, the last one wins, a trailing one is harmless.
#include "app/command_line.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
std::string Parse(std::vector<std::string> args) {
    std::vector<char*> argv;
    static char program[] = "gimbly3d";
    argv.push_back(program);
    for (auto& a : args) argv.push_back(a.data());
    return SettingsFileFromArguments(static_cast<int>(argv.size()), argv.data(), "Gimbly3D.ini");
}
}  // namespace

TEST(CommandLine, Cases) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{}, "Gimbly3D.ini"},
        {{"-config", "other.ini"}, "other.ini"},
        {{"-CONFIG", "other.ini"}, "other.ini"},
        {{"-CoNfIg", "x.ini"}, "x.ini"},
        {{"-config", "a.ini", "-config", "b.ini"}, "b.ini"},
        {{"-config"}, "Gimbly3D.ini"},
        {{"-config", "a.ini", "-config"}, "a.ini"},
        {{"config", "a.ini"}, "Gimbly3D.ini"},
        {{"-configx", "a.ini"}, "Gimbly3D.ini"},
        {{"-window", "-config", "c.ini", "extra"}, "c.ini"},
        // The file name after the option is scanned too, so "-config -config x" ends on x.
        {{"-config", "-config", "x.ini"}, "x.ini"},
    };
    for (auto& c : cases) {
        std::string joined;
        for (auto& a : c.args) joined += a + " ";
        EXPECT_EQ(Parse(c.args), c.expected) << joined;
    }
}
