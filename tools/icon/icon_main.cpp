// gimbly-icon SIZE OUT.png: writes the desktop icon at SIZE x SIZE pixels
// (16 to 1024) with an alpha channel. Runs without a display.
#include "icon_art.h"

#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "gimbly-icon: %s\n", message.c_str());
    return 1;
}

int Channel(double v) { return static_cast<int>(std::lround(std::fmin(1, std::fmax(0, v)) * 255)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: gimbly-icon SIZE OUT.png");
    char* end = nullptr;
    const long size = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || size < 16 || size > 1024)
        return Fail(std::string("size must be 16 to 1024, not ") + argv[1]);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return Fail("cannot start Allegro");

    Canvas canvas(static_cast<int>(size));
    DrawIcon(canvas);

    BITMAP* bmp = create_bitmap_ex(32, canvas.size, canvas.size);
    if (!bmp) return Fail("out of memory");
    for (int y = 0; y < canvas.size; ++y)
        for (int x = 0; x < canvas.size; ++x) {
            const Rgba& p = canvas.At(x, y);
            putpixel(bmp, x, y, makeacol32(Channel(p.r), Channel(p.g), Channel(p.b), Channel(p.a)));
        }
    const int rc = save_png(argv[2], bmp, nullptr);
    destroy_bitmap(bmp);
    if (rc != 0) return Fail(std::string(argv[2]) + ": cannot write");
    return 0;
}
END_OF_MAIN()
