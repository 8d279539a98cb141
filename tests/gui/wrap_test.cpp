// ZUX_WrapText: lines within the width, broken at spaces or inside words too
// wide on their own, and cut with "..." beyond the lines allowed.
#include <gtest/gtest.h>  // before the toolkit: X11 defines None
#include "gui/zux_core.h"
#include "gui/zux_wrap.h"
#include "support/gl_env.h"
#include <string>

namespace {

// Checks ZUX_WrapText by measuring the lines it returns in the standard font and by joining them
// again to see that no text was lost. Its arguments are the font, the text, the greatest width in
// pixels and the greatest number of lines. One helper measures a line; the other drops spaces and
// line feeds, so that texts can be compared whatever the breaks took out.
int Width(const std::string& s) { return ZUX_TextWidth(ZUX_StandardFont(), s.c_str()); }

std::string WithoutSpaces(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

class WrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        font = ZUX_StandardFont();
    }
    FONT* font = nullptr;
};

TEST_F(WrapTest, ShortTextIsOneLine) {
    EXPECT_EQ(ZUX_WrapText(font, "Unable to load model", 400, 5),
              std::vector<std::string>{"Unable to load model"});
    // Empty text still gives one line, an empty one, whereas an allowance of 0 lines gives none.
    EXPECT_EQ(ZUX_WrapText(font, "", 400, 5), std::vector<std::string>{""});
    EXPECT_TRUE(ZUX_WrapText(font, "text", 400, 0).empty());
}

TEST_F(WrapTest, BreaksAtSpacesWithinTheWidth) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i) + " ";
    const int width = 200;
    // Sixty words cannot fill 100 lines, so no cut with dots gets in the way.
    const std::vector<std::string> lines = ZUX_WrapText(font, text, width, 100);
    ASSERT_GT(lines.size(), 3u);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(Width(lines[i]), width) << lines[i];
        EXPECT_NE(lines[i].back(), ' ') << "spaces at a break go";
        if (i + 1 < lines.size()) {
            // On a line with a single word find gives npos, and substr then takes the whole line.
            const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
            EXPECT_GT(Width(lines[i] + " " + next), width) << "the next word would have fitted";
        }
        joined += lines[i] + " ";
    }
    // One space is put back after each line, the last included, so a break takes out exactly one
    // space and nothing else.
    EXPECT_EQ(joined, text);
}

TEST_F(WrapTest, LineFeedsEndLines) {
    EXPECT_EQ(ZUX_WrapText(font, "one\ntwo\n\nthree", 400, 9),
              (std::vector<std::string>{"one", "two", "", "three"}));
}

TEST_F(WrapTest, AWordWiderThanTheLineBreaksInside) {
    const std::string name(300, 'm');
    const std::vector<std::string> lines = ZUX_WrapText(font, "Model " + name + " failed", 150, 50);
    ASSERT_GT(lines.size(), 2u);
    // The long word is not begun in the room left beside "Model"; it starts on a line of its own
    // and is split from there.
    EXPECT_EQ(lines[0], "Model");
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(Width(line), 150) << line;
        joined += line;
    }
    EXPECT_EQ(WithoutSpaces(joined), WithoutSpaces("Model " + name + " failed"));
}

TEST_F(WrapTest, TooManyLinesEndInAnEllipsisThatFits) {
    const std::string huge(20000, 'n');
    for (int width : {40, 300, 700}) {
        const std::vector<std::string> lines = ZUX_WrapText(font, huge, width, 4);
        ASSERT_EQ(lines.size(), 4u) << width;
        // The dots count towards the width, so the last line has to give up letters for them.
        for (const std::string& line : lines) EXPECT_LE(Width(line), width) << width;
        const std::string& last = lines.back();
        ASSERT_GE(last.size(), 3u);
        EXPECT_EQ(last.substr(last.size() - 3), "...") << width;
    }
    // Exactly as many lines as allowed: nothing is cut.
    const std::vector<std::string> exact = ZUX_WrapText(font, "a\nb", 300, 2);
    EXPECT_EQ(exact, (std::vector<std::string>{"a", "b"}));
    const std::vector<std::string> cut = ZUX_WrapText(font, "a\nb\nc", 300, 2);
    // There is no line left for "c", so the dots go on the last line allowed.
    EXPECT_EQ(cut, (std::vector<std::string>{"a", "b..."}));
}

}  // namespace
