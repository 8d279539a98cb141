// The toolkit's fonts: read from the datafile's "_font_standard" with a glyph
// atlas each, refused from a datafile without it.
#include <gtest/gtest.h>
#include "gui/zux_context.h"
#include "gui/zux_fonts.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Loads and destroys the fonts held in the toolkit's shared context and checks the font pointers
// together with the glyph atlases. The tests run in the distribution directory, since the
// datafiles are named by relative paths, and TearDown goes back to the earlier one.
class FontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        cwd = std::filesystem::current_path().string();
        ASSERT_EQ(chdir(DistDir().c_str()), 0);
    }
    void TearDown() override {
        // Still empty when SetUp skipped the test, in which case the directory was not changed.
        if (!cwd.empty()) {
            EXPECT_EQ(chdir(cwd.c_str()), 0);
        }
    }
    static bool HasAtlas(FONT* font) {
        for (const GlyphAtlas& atlas : ZUX_Context().glyphAtlases)
            if (atlas.font == font) return true;
        return false;
    }
    std::string cwd;
};

TEST_F(FontsTest, ADatafileWithoutTheFontIsRefusedAndChangesNothing) {
    // Kept to compare pointers: a refused load must leave the very same fonts in place, not equal
    // ones loaded again.
    FONT* standard = ZUX_StandardFont();
    FONT* small = ZUX_SmallFont();
    ASSERT_NE(standard, nullptr);
    const size_t atlases = ZUX_Context().glyphAtlases.size();
    // The program's datafile holds a font too, under another name.
    for (const char* datafile : {"Gimbly3D.dat", "no such datafile.dat"}) {
        EXPECT_FALSE(ZUX_LoadFonts(datafile)) << datafile;
        EXPECT_EQ(ZUX_StandardFont(), standard) << datafile;
        EXPECT_EQ(ZUX_SmallFont(), small) << datafile;
        EXPECT_EQ(ZUX_Context().glyphAtlases.size(), atlases) << datafile;
    }
}

TEST_F(FontsTest, DestroyedFontsLoadAgainWithTheirAtlases) {
    // Measured before the fonts are destroyed, as the old pointer must not be used after that.
    const int height = text_height(ZUX_StandardFont());
    ZUX_DestroyFonts();
    EXPECT_EQ(ZUX_StandardFont(), nullptr);
    EXPECT_EQ(ZUX_SmallFont(), nullptr);
    EXPECT_TRUE(ZUX_Context().glyphAtlases.empty());

    // The reload also leaves the shared context with fonts again for tests that follow.
    ASSERT_TRUE(ZUX_LoadFonts("ZUX.dat"));
    ASSERT_NE(ZUX_StandardFont(), nullptr);
    ASSERT_NE(ZUX_SmallFont(), nullptr);
    EXPECT_NE(ZUX_StandardFont(), ZUX_SmallFont());
    EXPECT_EQ(text_height(ZUX_StandardFont()), height);
    EXPECT_TRUE(HasAtlas(ZUX_StandardFont()));
    EXPECT_TRUE(HasAtlas(ZUX_SmallFont()));
}

}  // namespace
