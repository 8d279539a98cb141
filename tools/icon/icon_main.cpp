// gimbly-icon SIZE OUT.png: writes the desktop icon at SIZE x SIZE pixels
// (16 to 1024) with an alpha channel. Runs without a display.
#include "icon_art.h"
#include "platform/png_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Returns the exit code, so main can report and leave in a single return statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "gimbly-icon: %s\n", message.c_str());
    return 1;
}

// Clamps before scaling, so a value outside 0..1 cannot wrap in the byte; 0.5 gives 127.5, which
// rounds to 128.
uint8_t Channel(double v) { return static_cast<uint8_t>(std::lround(std::fmin(1, std::fmax(0, v)) * 255)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: gimbly-icon SIZE OUT.png");
    char* end = nullptr;
    const long size = std::strtol(argv[1], &end, 10);
    // An unmoved end means no digits were read, and a leftover character refuses input such as
    // 48px. A number too big for long comes back as the largest long and fails the upper bound.
    if (end == argv[1] || *end != '\0' || size < 16 || size > 1024)
        return Fail(std::string("size must be 16 to 1024, not ") + argv[1]);

    Canvas canvas(static_cast<int>(size));
    DrawIcon(canvas);

    RgbaImage image;
    image.width = image.height = canvas.size;
    image.pixels.reserve(canvas.pixels.size() * 4);
    // Canvas and image both hold straight alpha, so the four channels are only scaled, in r, g, b,
    // a order.
    for (const Rgba& p : canvas.pixels)
        for (double v : {p.r, p.g, p.b, p.a}) image.pixels.push_back(Channel(v));
    std::string error;
    if (!WritePngFile(argv[2], image, true, error)) return Fail(error);
    return 0;
}
