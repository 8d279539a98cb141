// The catalogue table reads a file as Allegro's own config reader does: every
// query of a table of awkward files gives the same string, integer and float
// from both. No display is needed: only Allegro's config routines run.
#include <gtest/gtest.h>  // before the platform headers, whose macros clash with it
#include "game/ini_table.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The section may be null, which asks for keys above every section. The key may not be null, as
// it's appended to a string for the failure message.
struct Query {
    const char* section;
    const char* key;
};

// The text is written to disk byte for byte, and it ends at its first zero byte; the test of junk
// bytes therefore goes through Parse instead.
struct Case {
    const char* what;
    const char* text;
    std::vector<Query> queries;
};

// No expected values are listed: Allegro's answer to each query is the expectation. A new case
// needs only a text and some queries, and queries for absent keys or sections are useful too,
// since both readers must then fall back to the default.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"plain entries", "[info]\ncount = 3\n[eyes0]\nname = Blue eyes\nthumb=blue.tga\n",
         {{"info", "count"}, {"eyes0", "name"}, {"eyes0", "thumb"}, {"eyes0", "model"}, {"eyes1", "name"}}},
        {"case of sections and keys", "[Eyes0]\nLeftModel = a.ms3d\n",
         {{"eyes0", "leftmodel"}, {"EYES0", "LEFTMODEL"}, {"Eyes0", "LeftModel"}}},
        {"comments and blank lines",
         "# a catalogue\n\n[info]\n  # indented comment\ncount = 2 # two entries\nname = a#b\n",
         {{"info", "count"}, {"info", "name"}, {"info", "#"}}},
        {"space around names and values", "  [info]  \n\t count\t=\t 7 \t\nname =   two  words  \n",
         {{"info", "count"}, {"info", "name"}}},
        {"windows line ends", "[info]\r\ncount = 4\r\nname = x\r\n", {{"info", "count"}, {"info", "name"}}},
        {"empty and missing values", "[info]\ncount =\nname\n= lonely\n",
         {{"info", "count"}, {"info", "name"}, {"info", ""}}},
        {"first of a repeated key", "[info]\ncount = 1\ncount = 2\n", {{"info", "count"}}},
        {"repeated section", "[a]\nx = 1\n[b]\nx = 2\n[a]\ny = 3\nx = 4\n",
         {{"a", "x"}, {"a", "y"}, {"b", "x"}, {"b", "y"}}},
        {"keys above every section", "count = 9\nname = root\n[info]\nname = own\n",
         {{"info", "count"}, {"info", "name"}, {"other", "count"}, {nullptr, "name"}, {"", "count"}}},
        {"numbers", "[n]\nhex = 0x1F\noctal = 010\nsign = -12\nplus = +5\ntail = 7abc\nword = abc\n"
                    "f1 = 1.5\nf2 = -2.25e1\nf3 = .5\nf4 = 3,5\nbig = 99999999999\n",
         {{"n", "hex"}, {"n", "octal"}, {"n", "sign"}, {"n", "plus"}, {"n", "tail"}, {"n", "word"},
          {"n", "f1"}, {"n", "f2"}, {"n", "f3"}, {"n", "f4"}, {"n", "big"}}},
        {"odd section lines", "[open\nx = 1\n[sp ace]\ny = 2\n[]\nz = 3\n[t]tail\nw = 4\n",
         {{"open", "x"}, {nullptr, "x"}, {"sp ace", "y"}, {"", "y"}, {"", "z"}, {"t", "w"}, {"t]tail", "w"},
          {nullptr, "w"}}},
        {"a line that is no section keeps the section before it", "[a]\nx = 1\n[b c]\ny = 2\n[d]]\nz = 3\n",
         {{"a", "y"}, {"b c", "y"}, {"b", "y"}, {"d]", "z"}, {"d]]", "z"}, {"[d]]", "z"}, {"d", "z"},
          {"a", "z"}, {"[a]", "x"}, {"[a", "x"}}},
        {"other marks", "\t[Tab]\t# after a section\n; semicolon = 1\nk= v\nj = =\nh=\nHEX = 0X1f\n",
         {{"tab", ";"}, {"tab", "semicolon"}, {"tab", "k"}, {"tab", "j"}, {"tab", "h"}, {"tab", "hex"}}},
        {"no line end at the end", "[info]\ncount = 5", {{"info", "count"}}},
        {"equals in a value and no space", "[k]\nkey=a=b\nother==c\n", {{"k", "key"}, {"k", "other"}}},
    };
    return cases;
}

class IniTableTest : public ::testing::Test {
protected:
    // Allegro is installed once for the whole suite. SYSTEM_NONE asks for no system driver, and
    // atexit lets Allegro shut itself down when the program ends.
    static void SetUpTestSuite() { ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0); }
    void SetUp() override { dir = MakeTempDir(); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const char* text) {
        const std::string path = dir + "/test.ini";
        // Binary mode keeps the line ends as given; text mode on Windows would turn each \n into
        // \r\n. The unnamed stream is destroyed at the end of the statement, so the file is
        // complete and closed before anyone reads it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string dir;
};

TEST_F(IniTableTest, EveryQueryReadsAsAllegroReadsIt) {
    for (const Case& c : Cases()) {
        const std::string path = Write(c.text);
        // Every case writes to the same path, so Allegro has to be told to load the file again or
        // it would go on answering from the case before.
        set_config_file(path.c_str());
        IniTable table;
        std::string error;
        ASSERT_EQ(table.Load(path, error), FileReadResult::Read) << c.what << ": " << error;
        for (const Query& q : c.queries) {
            // A null section is spelled out because a std::string can't be built from a null
            // pointer.
            const std::string where = std::string(c.what) + ": [" + (q.section ? q.section : "(null)") + "] " + q.key;
            // None of the three defaults occurs as a value in the files, so a key that only one
            // reader finds shows up as a difference.
            EXPECT_EQ(table.Text(q.section, q.key, "DEF"), get_config_string(q.section, q.key, "DEF")) << where;
            EXPECT_EQ(table.Int(q.section, q.key, -77), get_config_int(q.section, q.key, -77)) << where;
            // Allows a difference in the last bits, as the two readers may round differently on
            // the way to a float.
            EXPECT_FLOAT_EQ(table.Float(q.section, q.key, -7.5f), get_config_float(q.section, q.key, -7.5f))
                << where;
        }
    }
}

TEST_F(IniTableTest, AFileThatCannotBeReadIsAnEmptyTable) {
    IniTable table;
    // The table is filled first, so the checks below prove that a failed Load also drops what was
    // there before.
    table.Parse("[info]\ncount = 3\n");
    std::string error;
    EXPECT_EQ(table.Load(dir + "/missing.ini", error), FileReadResult::Missing);
    EXPECT_EQ(table.Int("info", "count", 0), 0);
    // Int alone can't tell a missing key from a stored 0; Find can.
    EXPECT_EQ(table.Find("info", "count"), nullptr);
    EXPECT_NE(error.find("missing.ini"), std::string::npos) << error;
}

TEST_F(IniTableTest, AFileTooLongForACatalogueIsRefusedUnread) {
    const std::string path = Write("[info]\ncount = 3\n");
    // Sparse: no disk is used, and reading it would take a gigabyte.
    std::filesystem::resize_file(path, 1ull << 30);
    IniTable table;
    std::string error;
    EXPECT_EQ(table.Load(path, error), FileReadResult::TooLarge);
    // The file still begins with a valid entry, so an empty table shows that not even its start
    // was taken in.
    EXPECT_EQ(table.Find("info", "count"), nullptr);
    EXPECT_NE(error.find("is too large"), std::string::npos) << error;

    // The limit itself is allowed. The rest of the file is zero bytes, but the count line has
    // ended before them, so it still reads as 3. The same table can be loaded again after a
    // refusal.
    std::filesystem::resize_file(path, kMaxCatalogueBytes);
    EXPECT_EQ(table.Load(path, error), FileReadResult::Read) << "the longest one allowed";
    EXPECT_EQ(table.Int("info", "count", 0), 3);
}

TEST_F(IniTableTest, AByteOrderMarkAtTheStartIsSkipped) {
    IniTable table;
    table.Parse("\xEF\xBB\xBF[info]\ncount = 3\n");
    EXPECT_EQ(table.Int("info", "count", 0), 3);
    // The literal is split because a hex escape runs on through every hex digit: without the
    // break, the c of count would join \xBF. The [ above is no hex digit and needs no split.
    table.Parse("\xEF\xBB\xBF" "count = 4\n[info]\n");
    EXPECT_EQ(table.Int(nullptr, "count", 0), 4) << "a key above every section";
    // Only at the start: elsewhere the bytes are part of a name.
    table.Parse("[info]\n\xEF\xBB\xBF" "count = 5\n");
    // The stored name begins with the three bytes, so plain count isn't found. It also shows that
    // Parse keeps nothing of the earlier texts, the first of which had this key.
    EXPECT_EQ(table.Find("info", "count"), nullptr);
}

TEST_F(IniTableTest, BytesThatAreNotTextAreReadWithoutHarm) {
    static const char kJunk[] = "[a]\nx = 1\n\0\xff\xfe[\0]\n=\n[";
    // The length is passed because the text contains zero bytes, at which a plain C string would
    // end. The - 1 leaves out only the terminating zero.
    std::string junk(kJunk, sizeof kJunk - 1);
    for (int i = 0; i < 256; ++i) junk.push_back(static_cast<char>(i));
    // The leading line end closes whatever line the junk left open, so [B] starts on a line of its
    // own. The last entry has no line end and must still be read.
    junk += "\n[B]\ny = 2";
    IniTable table;
    table.Parse(junk);
    EXPECT_EQ(table.Int("a", "x", 0), 1);
    EXPECT_EQ(table.Int("b", "y", 0), 2);
    EXPECT_EQ(table.Text("c", "z", "none"), "none");
}

}  // namespace
