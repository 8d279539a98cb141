// The built datafiles: ZUX.dat holds the toolkit font and every named icon,
// Gimbly3D.dat starts with the program font; both fonts are complete and legible.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/file_path.h"
#include "support/gl_env.h"

namespace {

// Checks the contents of the two built datafiles without opening a screen. The suite loads both
// once and shares them between tests, which look objects up by name or position and inspect them
// as memory bitmaps and fonts. Glyphs are drawn one at a time into strings of ink, so that shapes
// can be compared and their lowest rows found.
struct IconCase {
  const char* name;
  int width;
  int height;
};

// The names and sizes that ZUX.dat must provide. The check runs from this table to the datafile,
// so an icon that is only in the datafile goes unnoticed.
const IconCase kIcons[] = {
    {"character", 32, 32}, {"eyes", 32, 32},     {"ears", 32, 32},        {"nose", 32, 32},
    {"mouth", 32, 32},     {"eyebrows", 32, 32}, {"moustache", 32, 32},   {"feet", 32, 32},
    {"hat", 32, 32},       {"refresh", 32, 32},  {"exit", 32, 32},        {"seperator", 6, 32},
    {"up", 32, 32},        {"down", 32, 32},     {"yes", 32, 32},         {"ngame", 32, 32},
    {"multiplayer", 32, 32}, {"question", 32, 32}, {"server", 32, 32},    {"connect", 32, 32},
    {"back", 32, 32},      {"cancel", 32, 32},    {"warning", 32, 32},
    {"camera", 32, 32},    {"export", 32, 32},    {"options", 32, 32},
};

class DatafilesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SYSTEM_NONE is enough for loading datafiles and drawing into memory bitmaps, so no display
    // is needed here.
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    // Icons keep their true colours (and the magic pink) only when loaded at
    // a true-colour depth.
    set_color_depth(32);
    // A failed load leaves a null pointer, which the tests assert on and the teardown skips.
    zux_ = load_datafile(ResolvePath(DistDir() + "/ZUX.dat").c_str());
    program_ = load_datafile(ResolvePath(DistDir() + "/Gimbly3D.dat").c_str());
  }
  static void TearDownTestSuite() {
    if (zux_) unload_datafile(zux_);
    if (program_) unload_datafile(program_);
    zux_ = program_ = nullptr;
  }

  // Walks the array up to its DAT_END marker, so dat must not be null. The match is exact,
  // including case.
  static const DATAFILE* FindNamed(const DATAFILE* dat, const std::string& name) {
    for (const DATAFILE* d = dat; d->type != DAT_END; ++d)
      if (name == get_datafile_property(d, DAT_ID('N', 'A', 'M', 'E'))) return d;
    return nullptr;
  }

  // Gives null when the datafile, the object or the font type is missing, so callers can assert on
  // one pointer.
  static FONT* StandardFont() {
    const DATAFILE* d = zux_ ? FindNamed(zux_, "_font_standard") : nullptr;
    return d && d->type == DAT_FONT ? static_cast<FONT*>(d->dat) : nullptr;
  }
  static FONT* ProgramFont() {
    return program_ && program_[0].type == DAT_FONT ? static_cast<FONT*>(program_[0].dat) : nullptr;
  }

  static DATAFILE* zux_;
  static DATAFILE* program_;
};

DATAFILE* DatafilesTest::zux_ = nullptr;
DATAFILE* DatafilesTest::program_ = nullptr;

// One glyph drawn alone: its ink as a row-major string of '#' and '.'.
std::string GlyphInk(FONT* font, int c) {
  char text[2] = {static_cast<char>(c), '\0'};
  int w = text_length(font, text);
  int h = text_height(font);
  // At 8 bits a pixel is a plain index: 0 for the ground and 255 for ink, so the test for 255
  // below is exact.
  BITMAP* bmp = create_bitmap_ex(8, w, h);
  clear_to_color(bmp, 0);
  textout_ex(bmp, font, text, 0, 0, 255, 0);
  std::string ink;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ink += getpixel(bmp, x, y) == 255 ? '#' : '.';
  destroy_bitmap(bmp);
  return ink;
}

// Dividing an index by the glyph's width gives its row: with a width of 6, index 62 is in row 10.
// A glyph without ink gives -1.
int LowestInkRow(FONT* font, int c) {
  char text[2] = {static_cast<char>(c), '\0'};
  int w = text_length(font, text);
  std::string ink = GlyphInk(font, c);
  int lowest = -1;
  for (size_t i = 0; i < ink.size(); ++i)
    if (ink[i] == '#') lowest = static_cast<int>(i) / w;
  return lowest;
}

TEST_F(DatafilesTest, BothDatafilesLoadWithTheirFonts) {
  ASSERT_NE(zux_, nullptr) << "cannot load " << DistDir() << "/ZUX.dat";
  ASSERT_NE(program_, nullptr) << "cannot load " << DistDir() << "/Gimbly3D.dat";
  const DATAFILE* font = FindNamed(zux_, "_font_standard");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->type, DAT_FONT);
  EXPECT_EQ(program_[0].type, DAT_FONT);
}

TEST_F(DatafilesTest, EveryIconIsABitmapOfItsSize) {
  ASSERT_NE(zux_, nullptr);
  std::set<std::string> seen;
  for (const IconCase& icon : kIcons) {
    SCOPED_TRACE(icon.name);
    const DATAFILE* d = FindNamed(zux_, icon.name);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->type, DAT_BITMAP);
    BITMAP* bmp = static_cast<BITMAP*>(d->dat);
    EXPECT_EQ(bmp->w, icon.width);
    EXPECT_EQ(bmp->h, icon.height);

    // Transparent surround and visible drawing both present; no two icons alike.
    int mask = bitmap_mask_color(bmp), masked = 0, drawn = 0;
    std::string pixels;
    for (int y = 0; y < bmp->h; ++y) {
      for (int x = 0; x < bmp->w; ++x) {
        int p = getpixel(bmp, x, y);
        (p == mask ? masked : drawn)++;
        // The comma keeps neighbouring values apart; without it 1 then 23 would read the same as
        // 12 then 3.
        pixels += std::to_string(p) + ",";
      }
    }
    EXPECT_GT(masked, 0);
    // At least about a twentieth must be drawn: more than 51 pixels of a 32 by 32 icon, more than
    // 9 of the separator.
    EXPECT_GT(drawn, bmp->w * bmp->h / 20);
    EXPECT_TRUE(seen.insert(pixels).second) << "same picture as another icon";
  }
}

TEST_F(DatafilesTest, MagicPinkMarksTransparency) {
  ASSERT_NE(zux_, nullptr);
  const DATAFILE* d = FindNamed(zux_, "cancel");
  ASSERT_NE(d, nullptr);
  BITMAP* bmp = static_cast<BITMAP*>(d->dat);
  int corner = getpixel(bmp, 0, 0);
  // The 32-bit readers fit because the suite loads its bitmaps at that depth.
  EXPECT_EQ(getr32(corner), 255);
  EXPECT_EQ(getg32(corner), 0);
  EXPECT_EQ(getb32(corner), 255);
  int centre = getpixel(bmp, 16, 16);
  EXPECT_NE(centre, bitmap_mask_color(bmp));
}

TEST_F(DatafilesTest, FontsAreCompleteAndLegible) {
  struct FontCase {
    const char* label;
    FONT* font;
  };
  const FontCase fonts[] = {{"ZUX.dat _font_standard", StandardFont()},
                            {"Gimbly3D.dat object 0", ProgramFont()}};
  for (const FontCase& f : fonts) {
    SCOPED_TRACE(f.label);
    ASSERT_NE(f.font, nullptr);
    EXPECT_NE(f.font, font) << "Allegro's built-in font";
    // Monochrome, so AllegroGL can turn it into an alpha texture tinted per call.
    EXPECT_TRUE(is_mono_font(f.font));
    int h = text_height(f.font);
    EXPECT_GE(h, 12);
    EXPECT_LE(h, 16);

    // Made anew for each font, so glyphs are compared only within their own font.
    std::set<std::string> shapes;
    for (int c = 32; c <= 126; ++c) {
      char text[2] = {static_cast<char>(c), '\0'};
      EXPECT_GT(text_length(f.font, text), 0) << "character " << c;
      std::string ink = GlyphInk(f.font, c);
      // The space is the one character that must be blank, and it is left out of the comparison of
      // shapes.
      if (c == ' ') {
        EXPECT_EQ(ink.find('#'), std::string::npos);
        continue;
      }
      EXPECT_NE(ink.find('#'), std::string::npos) << "character " << c << " is blank";
      EXPECT_TRUE(shapes.insert(ink).second) << "character " << c << " looks like another";
    }
    // Differing widths show that the font is proportional.
    EXPECT_NE(text_length(f.font, "l"), text_length(f.font, "m"));

    // The letter a stands on the baseline, so its lowest ink marks that row. If it is row 10, a
    // descender must reach row 12 or lower.
    int baseline = LowestInkRow(f.font, 'a');
    for (int c : {'g', 'j', 'p', 'q', 'y'})
      EXPECT_GT(LowestInkRow(f.font, c), baseline + 1) << static_cast<char>(c) << " has no descender";
  }
}

}  // namespace
