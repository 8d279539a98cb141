// image_seeds KIND DIR: writes small pictures of one kind (tga, bmp, pcx,
// lbm, png, jpeg) into DIR as the seeds of that kind's fuzz target: every
// layout the decoder reads, run-length streams among them, and the crafted
// files that once wrote past small pictures.
#include "support/image_files.h"
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace image_files;
using Seeds = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Builds the seeds of one kind as pairs of file name and file bytes; main writes each pair out as
// one file. A kind that matches none of the branches falls through to the empty list, which main
// answers with the usage text.
Seeds SeedsOf(const std::string& kind) {
    // With the first number as the width, 7 pixels at 24 bits make 21 bytes, which BMP pads to 24,
    // so row padding is exercised as well as the pixels.
    const Picture pattern = Pattern(7, 5), alpha = Pattern(6, 5, true), wide = Pattern(24, 16);
    // The last number is the count of colours, which decides the depth each pattern can be stored
    // at: 2 fit in one bit, 16 in four, and 200 need eight. Thirteen pixels at one bit end partway
    // through a second byte, and nine at four bits partway through a fifth.
    const Indexed two = IndexedPattern(13, 3, 2), sixteen = IndexedPattern(9, 4, 16), many = IndexedPattern(11, 6, 200);
    if (kind == "tga")
        return {{"plain", TgaFile(pattern)},
                {"runs", TgaFile(wide, TgaLayout(24, true))},
                {"runs-32-top-down", TgaFile(alpha, TgaLayout(32, true, true))},
                {"16", TgaFile(pattern, TgaLayout(16, false))},
                {"runs-15-mirrored", TgaFile(pattern, TgaLayout(15, true, false, true))},
                {"mapped-runs", TgaIndexedFile(many, false, TgaLayout(8, true))},
                {"grey-runs", TgaIndexedFile(many, true, TgaLayout(8, true))},
                {"overrun-338", OverrunningTga()},
                {"cut-8192", CutShortHuge("tga-rle")}};
    // The second layout number is the BMP compression field: 0 plain, 1 RLE8, 2 RLE4, 3 colour
    // masks. The fourth is the size of the info header, which tells the OS/2 (12), V4 (108) and V5
    // (124) forms apart.
    if (kind == "bmp")
        return {{"24", BmpFile(pattern)},
                {"24-top-down", BmpFile(pattern, BmpLayout(24, 0, true))},
                {"32-masks", BmpFile(pattern, BmpLayout(32, 3))},
                {"32-v5", BmpFile(pattern, BmpLayout(32, 0, false, 124))},
                {"16", BmpFile(pattern, BmpLayout(16))},
                {"565-v4", BmpFile(pattern, BmpLayout(16, 3, false, 108))},
                {"1", BmpIndexedFile(two, BmpLayout(1))},
                {"4", BmpIndexedFile(sixteen, BmpLayout(4))},
                {"8-os2", BmpIndexedFile(many, BmpLayout(8, 0, false, 12))},
                {"rle8", BmpIndexedFile(many, BmpLayout(8, 1))},
                {"rle4", BmpIndexedFile(sixteen, BmpLayout(4, 2))},
                {"rle8-top-down", BmpIndexedFile(many, BmpLayout(8, 1, true))},
                {"overrun-rle4-524", OverrunningBmp(true)},
                {"overrun-rle8-1484", OverrunningBmp(false)}};
    if (kind == "pcx")
        return {{"8", PcxIndexedFile(many)}, {"24", PcxFile(pattern)}, {"wide", PcxFile(wide)}};
    if (kind == "lbm")
        return {{"ilbm-8-byterun", LbmIndexedFile(many, LbmLayout(false, 8, true))},
                {"ilbm-4-mask-odd-chunks", LbmIndexedFile(sixteen, LbmLayout(false, 4, false, true, true))},
                {"ilbm-1", LbmIndexedFile(two, LbmLayout(false, 1, true))},
                {"ilbm-24", LbmTrueColourFile(pattern, LbmLayout(false, 24, true))},
                {"pbm", LbmIndexedFile(many, LbmLayout(true, 8, true))}};
    // The palette seed hands over the picture in full colours together with its palette; sixteen
    // entries are just what four-bit indices can reach.
    if (kind == "png")
        return {{"rgb", PngFile(pattern)},
                {"rgba", PngFile(alpha, PngLayout(PNG_COLOR_TYPE_RGBA))},
                {"interlaced", PngFile(wide, PngLayout(PNG_COLOR_TYPE_RGBA, 8, true))},
                {"grey", PngFile(pattern, PngLayout(PNG_COLOR_TYPE_GRAY))},
                {"16", PngFile(pattern, PngLayout(PNG_COLOR_TYPE_RGB, 16))},
                {"palette", PngFile(sixteen.Colours(), PngLayout(PNG_COLOR_TYPE_PALETTE, 4), sixteen.palette)}};
    if (kind == "jpeg")
        return {{"baseline", JpegFile(Pattern(16, 8))},
                {"progressive", JpegFile(wide, JpegLayout(false, true, false, 60))},
                {"grey", JpegFile(pattern, JpegLayout(true, false, false, 60))},
                {"subsampled", JpegFile(wide, JpegLayout(false, true, true, 60))},
                {"broken", BrokenJpeg(false)}};
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // The arguments are counted before argv[1] is read. A wrong count and an unknown kind both end
    // as an empty list, so the one check below covers them.
    const Seeds seeds = argc == 3 ? SeedsOf(argv[1]) : Seeds();
    if (seeds.empty()) {
        fprintf(stderr, "usage: image_seeds tga|bmp|pcx|lbm|png|jpeg DIR\n");
        return 2;
    }
    // Stops at the first file that cannot be written; seeds written before it stay in DIR. Exit
    // code 1 means a failed write, 2 a wrong call.
    for (const auto& [name, bytes] : seeds)
        if (!WriteBytes(std::string(argv[2]) + "/" + name, bytes)) {
            fprintf(stderr, "image_seeds: cannot write %s/%s\n", argv[2], name.c_str());
            return 1;
        }
    return 0;
}
