// PNG encoding with libpng into memory, then one atomic write.
#include "platform/png_file.h"
#include "platform/user_files.h"
#include <png.h>
#include <algorithm>

namespace {

// Encodes an RgbaImage as PNG in memory and, apart from that, resizes one by averaging. EncodePng
// has libpng write through AppendBytes into a string and returns an empty one on failure;
// WritePngFile takes empty as an error, so a failed encoding never reaches the file.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Given to libpng because a null flush function would make it use its own, which takes the io
// pointer for a FILE.
void NoFlush(png_structp) {}

}  // namespace

RgbaImage ScaleImage(const RgbaImage& source, int width, int height) {
    RgbaImage out;
    if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * source.height / height;
        // Each output row averages source rows y0 up to but not including y1. From 10 rows to 4,
        // row 1 covers rows 2 to 4. When enlarging, both ends may be equal, so at least one row is
        // taken and count is never 0.
        const int y1 = std::max(y0 + 1, (y + 1) * source.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * source.width / width;
            const int x1 = std::max(x0 + 1, (x + 1) * source.width / width);
            double r = 0, g = 0, b = 0, a = 0;
            int count = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = &source.pixels[(static_cast<size_t>(sy) * source.width + sx) * 4];
                    // Colours are weighted by alpha, so clear pixels do not tint their neighbours:
                    // opaque red averaged with clear black stays red 255, with alpha 128.
                    const double alpha = p[3] / 255.0;
                    r += p[0] * alpha;
                    g += p[1] * alpha;
                    b += p[2] * alpha;
                    a += alpha;
                    ++count;
                }
            uint8_t* q = &out.pixels[(static_cast<size_t>(y) * width + x) * 4];
            // With every source pixel clear there is nothing to divide by, and the colour stays at
            // the 0 it was filled with.
            if (a > 0) {
                q[0] = static_cast<uint8_t>(r / a + 0.5);
                q[1] = static_cast<uint8_t>(g / a + 0.5);
                q[2] = static_cast<uint8_t>(b / a + 0.5);
            }
            q[3] = static_cast<uint8_t>(a / count * 255.0 + 0.5);
        }
    }
    return out;
}

std::string EncodePng(const RgbaImage& image, bool withAlpha) {
    // The rows are read through raw pointers below, so the pixel buffer must match the stated size
    // exactly.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
        return std::string();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return std::string();
    png_infop info = png_create_info_struct(png);
    std::string bytes;
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 4);
    // libpng reports an error by jumping back here. The string and the row are declared before
    // this point, so they are still alive after the jump and are released by the return.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return std::string();
    }
    png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = withAlpha ? 4 : 3;
    for (int y = 0; y < image.height; ++y) {
        // Rows are repacked to 3 or 4 bytes a pixel. Without alpha the fourth byte is dropped and
        // the colours are stored as they are, not blended.
        const uint8_t* source = &image.pixels[static_cast<size_t>(y) * image.width * 4];
        for (int x = 0; x < image.width; ++x)
            std::copy_n(source + x * 4, channels, row.data() + x * channels);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

bool WritePngFile(const std::string& path, const RgbaImage& image, bool withAlpha, std::string& error) {
    const std::string bytes = EncodePng(image, withAlpha);
    if (bytes.empty()) {
        error = "Unable to encode " + path + " as PNG";
        return false;
    }
    return WriteFileAtomically(path, bytes, error);
}
