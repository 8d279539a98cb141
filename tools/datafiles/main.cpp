// gimbly-datagen: converts one font or icon source into a BMP for Allegro's
// dat tool. Runs without a display (Allegro's SYSTEM_NONE driver).
//   gimbly-datagen font [--bold] SOURCE.txt OUT.bmp
//   gimbly-datagen icon LEGEND.txt SOURCE.txt WIDTH HEIGHT OUT.bmp
#include "font_sheet.h"
#include "icon_image.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Picks a font or icon job from the first argument and the argument count, builds the bitmap in
// memory and saves it. Errors travel up as text to Fail, which prints them and supplies exit
// status 1, so the Make functions can return its result directly. Wrong usage gives the same
// status.
int Fail(const std::string& message) {
  std::fprintf(stderr, "gimbly-datagen: %s\n", message.c_str());
  return 1;
}

int Usage() {
  return Fail("usage: font [--bold] SOURCE.txt OUT.bmp | icon LEGEND.txt SOURCE.txt WIDTH HEIGHT OUT.bmp");
}

// Takes over the bitmap and destroys it whether or not the save worked, so callers must not touch
// it afterwards.
int SaveOrFail(BITMAP* bmp, const std::string& out, RGB* palette) {
  int rc = save_bitmap(out.c_str(), bmp, palette);
  destroy_bitmap(bmp);
  if (rc != 0) return Fail(out + ": cannot write");
  return 0;
}

int MakeFont(const std::string& source, const std::string& out, bool bold) {
  FontSource font;
  std::string error;
  if (!ParseFontSource(source, font, error)) return Fail(error);
  if (bold) Embolden(font);
  PALETTE palette;
  BITMAP* sheet = BuildFontSheet(font, palette);
  if (!sheet) return Fail("out of memory");
  return SaveOrFail(sheet, out, palette);
}

bool ParseSize(const char* text, int& value) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  // Refuses text without digits, trailing characters such as "32x", and sizes outside 1..256;
  // strtol clamps an overflowing number, which then fails the range test too.
  if (end == text || *end != '\0' || v < 1 || v > 256) return false;
  value = static_cast<int>(v);
  return true;
}

int MakeIcon(const std::string& legendPath, const std::string& source, const char* width,
             const char* height, const std::string& out) {
  int w = 0, h = 0;
  if (!ParseSize(width, w) || !ParseSize(height, h)) return Usage();
  static IconLegend legend;  // large; one per run
  std::string error;
  if (!ReadLegend(legendPath, legend, error)) return Fail(error);
  BITMAP* icon = BuildIcon(source, legend, w, h, error);
  if (!icon) return Fail(error);
  // A 24-bit bitmap carries its colours in the pixels, so there is no palette to pass.
  return SaveOrFail(icon, out, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before any bitmap is created or saved.
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return Fail("cannot start Allegro");
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "font" && argc == 4) return MakeFont(argv[2], argv[3], false);
  if (mode == "font" && argc == 5 && std::string(argv[2]) == "--bold")
    return MakeFont(argv[3], argv[4], true);
  if (mode == "icon" && argc == 7) return MakeIcon(argv[2], argv[3], argv[4], argv[5], argv[6]);
  return Usage();
}
END_OF_MAIN()
