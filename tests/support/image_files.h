// Picture files of every kind the program reads, made from pixels the caller
// chooses: TGA, BMP, PCX and LBM written byte by byte (plain and run-length
// coded, in their several layouts), PNG with libpng and JPEG with libjpeg;
// and the crafted files whose streams once wrote past small pictures.
// Header-only, for the tests and for the fuzzers' seeds.
#pragma once
#include "support/image_bytes.h"
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace image_files {

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// width x height colours, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<Colour> colours;
    const Colour& At(int x, int y) const { return colours[static_cast<size_t>(y) * width + x]; }
};

// Palette indices, top row first, with their palette.
struct Indexed {
    int width = 0, height = 0;
    std::vector<uint8_t> indices;
    std::vector<Colour> palette;
    uint8_t At(int x, int y) const { return indices[static_cast<size_t>(y) * width + x]; }
    Picture Colours() const {
        Picture p{width, height, {}};
        for (uint8_t i : indices) p.colours.push_back(palette[i]);
        return p;
    }
};

// A picture whose neighbouring pixels all differ, so that a row or a column
// out of place shows; with alpha, alpha varies too. Runs of equal pixels
// (every fourth row is one colour) give run-length coders something to do.
inline Picture Pattern(int width, int height, bool alpha = false) {
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int u = (y % 4 == 3) ? 0 : x;
            p.colours.push_back({static_cast<uint8_t>(u * 37 + y * 11), static_cast<uint8_t>(200 - u * 13 + y * 29),
                                 static_cast<uint8_t>(u * 71 + y * 5 + 3),
                                 static_cast<uint8_t>(alpha ? 255 - (u * 17 + y * 7) % 200 : 255)});
        }
    return p;
}

// Indices 0..colours-1 in the same manner, with a palette of distinct colours.
inline Indexed IndexedPattern(int width, int height, int colours) {
    Indexed p{width, height, {}, {}};
    for (int i = 0; i < colours; ++i)
        p.palette.push_back({static_cast<uint8_t>(i * 97 + 5), static_cast<uint8_t>(255 - i * 31),
                             static_cast<uint8_t>(i * 13 + 40), 255});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.indices.push_back(static_cast<uint8_t>(((y % 4 == 3) ? y : x + 3 * y) % colours));
    return p;
}

// ---- TGA ----

// Runs of a stream of pixels of `bytes` bytes each, as TGA codes them: a
// repeat packet for two or more equal pixels, raw packets between, at most
// 128 pixels a packet; a packet goes on into the next row unless rowWidth is given.
inline void TgaRunLength(std::vector<uint8_t>& out, const std::vector<uint8_t>& pixels, size_t bytes,
                         size_t rowWidth = 0) {
    const size_t count = pixels.size() / bytes;
    auto same = [&](size_t a, size_t b) {
        return std::equal(pixels.begin() + a * bytes, pixels.begin() + (a + 1) * bytes, pixels.begin() + b * bytes);
    };
    for (size_t i = 0; i < count;) {
        const size_t limit = std::min<size_t>(128, rowWidth ? rowWidth - i % rowWidth : count - i);
        size_t n = 1;
        while (n < limit && same(i, i + n)) ++n;
        if (n >= 2) {
            out.push_back(static_cast<uint8_t>(0x80 | (n - 1)));
            out.insert(out.end(), pixels.begin() + i * bytes, pixels.begin() + (i + 1) * bytes);
        } else {
            while (n < limit && !(i + n + 1 < count && same(i + n, i + n + 1))) ++n;
            out.push_back(static_cast<uint8_t>(n - 1));
            out.insert(out.end(), pixels.begin() + i * bytes, pixels.begin() + (i + n) * bytes);
        }
        i += n;
    }
}

struct TgaLayout {
    int depth;          // 15, 16, 24 or 32 for true colour
    bool runLength;
    bool topDown;       // descriptor bit 5
    bool mirrored;      // descriptor bit 4: rows stored right to left
    std::string id;     // the identification field
    bool runsInRows;    // no packet goes on into the next row
    explicit TgaLayout(int depth = 24, bool runLength = false, bool topDown = false, bool mirrored = false,
                       std::string id = "", bool runsInRows = false)
        : depth(depth), runLength(runLength), topDown(topDown), mirrored(mirrored), id(std::move(id)),
          runsInRows(runsInRows) {}
};

inline std::vector<uint8_t> TgaHead(int type, int width, int height, int depth, const TgaLayout& l,
                                    int mapLength = 0, int mapDepth = 0) {
    using namespace image_bytes;
    std::vector<uint8_t> out = {static_cast<uint8_t>(l.id.size()), static_cast<uint8_t>(mapLength ? 1 : 0),
                                static_cast<uint8_t>(type + (l.runLength ? 8 : 0))};
    Le16(out, 0);
    Le16(out, static_cast<uint32_t>(mapLength));
    out.push_back(static_cast<uint8_t>(mapDepth));
    Le32(out, 0);
    Le16(out, static_cast<uint32_t>(width));
    Le16(out, static_cast<uint32_t>(height));
    out.push_back(static_cast<uint8_t>(depth));
    out.push_back(static_cast<uint8_t>((depth == 32 ? 8 : 0) | (l.topDown ? 0x20 : 0) | (l.mirrored ? 0x10 : 0)));
    out.insert(out.end(), l.id.begin(), l.id.end());
    return out;
}

// The stored order of a picture's pixels: rows bottom-up unless topDown, each mirrored if asked.
template <typename Put>
void StoredOrder(int width, int height, bool topDown, bool mirrored, Put put) {
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            put(mirrored ? width - 1 - column : column, topDown ? row : height - 1 - row);
}

inline void TgaColour(std::vector<uint8_t>& out, const Colour& c, int depth) {
    if (depth == 15 || depth == 16) {
        const uint32_t v = (static_cast<uint32_t>(c.r >> 3) << 10) | (static_cast<uint32_t>(c.g >> 3) << 5) | (c.b >> 3);
        image_bytes::Le16(out, v);
        return;
    }
    for (uint8_t v : {c.b, c.g, c.r}) out.push_back(v);
    if (depth == 32) out.push_back(c.a);
}

inline std::vector<uint8_t> TgaFile(const Picture& p, const TgaLayout& l = TgaLayout()) {
    std::vector<uint8_t> out = TgaHead(2, p.width, p.height, l.depth, l), pixels;
    StoredOrder(p.width, p.height, l.topDown, l.mirrored, [&](int x, int y) { TgaColour(pixels, p.At(x, y), l.depth); });
    const size_t bytes = (static_cast<size_t>(l.depth) + 7) / 8;
    if (l.runLength)
        TgaRunLength(out, pixels, bytes, l.runsInRows ? static_cast<size_t>(p.width) : 0);
    else
        out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// Colour-mapped (a 24-bit map) or, with grey, the indices as grey levels.
inline std::vector<uint8_t> TgaIndexedFile(const Indexed& p, bool grey, const TgaLayout& l = TgaLayout()) {
    const int mapLength = grey ? 0 : static_cast<int>(p.palette.size());
    std::vector<uint8_t> out = TgaHead(grey ? 3 : 1, p.width, p.height, 8, l, mapLength, grey ? 0 : 24), pixels;
    for (int i = 0; i < mapLength; ++i) TgaColour(out, p.palette[static_cast<size_t>(i)], 24);
    StoredOrder(p.width, p.height, l.topDown, l.mirrored, [&](int x, int y) { pixels.push_back(p.At(x, y)); });
    if (l.runLength)
        TgaRunLength(out, pixels, 1, l.runsInRows ? static_cast<size_t>(p.width) : 0);
    else
        out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// ---- BMP ----

struct BmpLayout {
    int bits;          // 1, 4, 8 (indexed), 16, 24, 32
    int compression;   // 0 plain, 1 RLE8, 2 RLE4, 3 bit masks (16 and 32 bits)
    bool topDown;
    int infoSize;      // 12 (OS/2), 40, 108, 124
    explicit BmpLayout(int bits = 24, int compression = 0, bool topDown = false, int infoSize = 40)
        : bits(bits), compression(compression), topDown(topDown), infoSize(infoSize) {}
};

inline std::vector<uint8_t> BmpHead(int width, int height, const BmpLayout& l, const std::vector<Colour>& palette,
                                    const std::vector<uint32_t>& masks, size_t pixelBytes) {
    using namespace image_bytes;
    const bool os2 = l.infoSize == 12;
    const size_t entry = os2 ? 3 : 4;
    const size_t maskBytes = (l.infoSize == 40 && l.compression == 3) ? 12 : 0;
    const uint32_t offset = static_cast<uint32_t>(14 + l.infoSize + maskBytes + palette.size() * entry);
    std::vector<uint8_t> out = {'B', 'M'};
    Le32(out, offset + static_cast<uint32_t>(pixelBytes));
    Le32(out, 0);
    Le32(out, offset);
    Le32(out, static_cast<uint32_t>(l.infoSize));
    if (os2) {
        Le16(out, static_cast<uint32_t>(width));
        Le16(out, static_cast<uint32_t>(height));
        Le16(out, 1);
        Le16(out, static_cast<uint32_t>(l.bits));
    } else {
        Le32(out, static_cast<uint32_t>(width));
        Le32(out, static_cast<uint32_t>(l.topDown ? -height : height));
        Le16(out, 1);
        Le16(out, static_cast<uint32_t>(l.bits));
        Le32(out, static_cast<uint32_t>(l.compression));
        Le32(out, static_cast<uint32_t>(pixelBytes));
        Le32(out, 2835);
        Le32(out, 2835);
        Le32(out, static_cast<uint32_t>(palette.size()));
        Le32(out, 0);
        for (size_t i = 0; i < masks.size() && (l.infoSize > 40 || l.compression == 3); ++i) Le32(out, masks[i]);
        while (out.size() < 14 + static_cast<size_t>(l.infoSize) + maskBytes) out.push_back(0);
    }
    for (const Colour& c : palette) {
        for (uint8_t v : {c.b, c.g, c.r}) out.push_back(v);
        if (!os2) out.push_back(0);
    }
    return out;
}

// Rows of true colour: 16 bits as 5-5-5 (or 5-6-5 with bit masks), 24, or 32 (8-8-8 and a zero byte).
inline std::vector<uint8_t> BmpFile(const Picture& p, const BmpLayout& l = BmpLayout()) {
    using namespace image_bytes;
    const bool masked = l.compression == 3;
    const std::vector<uint32_t> masks =
        l.bits == 16 ? (masked ? std::vector<uint32_t>{0xf800, 0x07e0, 0x001f} : std::vector<uint32_t>{0x7c00, 0x03e0, 0x001f})
                     : std::vector<uint32_t>{0xff0000, 0x00ff00, 0x0000ff};
    std::vector<uint8_t> rows;
    for (int row = 0; row < p.height; ++row) {
        const int y = l.topDown ? row : p.height - 1 - row;
        const size_t start = rows.size();
        for (int x = 0; x < p.width; ++x) {
            const Colour& c = p.At(x, y);
            if (l.bits == 16)
                Le16(rows, masked ? (static_cast<uint32_t>(c.r >> 3) << 11) | (static_cast<uint32_t>(c.g >> 2) << 5) | (c.b >> 3)
                                  : (static_cast<uint32_t>(c.r >> 3) << 10) | (static_cast<uint32_t>(c.g >> 3) << 5) | (c.b >> 3));
            else
                for (uint8_t v : {c.b, c.g, c.r}) rows.push_back(v);
            if (l.bits == 32) rows.push_back(0);
        }
        while ((rows.size() - start) % 4) rows.push_back(0);
    }
    std::vector<uint8_t> out = BmpHead(p.width, p.height, l, {}, masks, rows.size());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// RLE8 (four false) or RLE4 codes of one row: runs of equal indices, and
// literal runs of three or more where no run is worth it.
inline void BmpRunLengthRow(std::vector<uint8_t>& out, const std::vector<uint8_t>& row, bool four) {
    for (size_t i = 0; i < row.size();) {
        size_t n = 1;
        // RLE4 runs alternate two indices: equal pairs two apart make one.
        while (i + n < row.size() && n < 255 && row[i + n] == row[i + (four ? n % 2 : 0)]) ++n;
        if (n >= 3 || i + n == row.size() || row.size() - i < 3) {
            out.push_back(static_cast<uint8_t>(n));
            out.push_back(four ? static_cast<uint8_t>((row[i] << 4) | (n > 1 ? row[i + 1] : 0)) : row[i]);
        } else {
            n = std::min<size_t>(row.size() - i, 40);
            out.push_back(0);
            out.push_back(static_cast<uint8_t>(n));
            const size_t start = out.size();
            for (size_t k = 0; k < n; ++k) {
                if (!four) out.push_back(row[i + k]);
                else if (k % 2 == 0) out.push_back(static_cast<uint8_t>(row[i + k] << 4));
                else out.back() |= row[i + k];
            }
            if ((out.size() - start) % 2) out.push_back(0);
        }
        i += n;
    }
}

// 1, 4 or 8 bits through the palette, plain or (8 and 4 bits) run-length coded.
inline std::vector<uint8_t> BmpIndexedFile(const Indexed& p, const BmpLayout& l) {
    std::vector<uint8_t> data;
    for (int r = 0; r < p.height; ++r) {
        const int y = l.topDown ? r : p.height - 1 - r;
        std::vector<uint8_t> row(p.indices.begin() + static_cast<ptrdiff_t>(y) * p.width,
                                 p.indices.begin() + static_cast<ptrdiff_t>(y + 1) * p.width);
        if (l.compression == 1 || l.compression == 2) {
            BmpRunLengthRow(data, row, l.compression == 2);
            data.push_back(0);
            data.push_back(r + 1 == p.height ? 1 : 0);  // end of row, or of the picture
            continue;
        }
        const size_t start = data.size();
        for (int x = 0; x < p.width; ++x) {
            const int bit = x * l.bits;
            if (bit % 8 == 0) data.push_back(0);
            data.back() |= static_cast<uint8_t>(row[static_cast<size_t>(x)] << (8 - l.bits - bit % 8));
        }
        while ((data.size() - start) % 4) data.push_back(0);
    }
    std::vector<uint8_t> out = BmpHead(p.width, p.height, l, p.palette, {}, data.size());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// ---- PCX ----

// 8 bits in one plane with the palette at the end, or three planes of red, green and blue.
inline std::vector<uint8_t> PcxCoded(int width, int height, int planes, const std::vector<uint8_t>& lines,
                                     const std::vector<Colour>& palette) {
    using namespace image_bytes;
    const int lineBytes = (width + 1) & ~1;
    std::vector<uint8_t> out = PcxHeader(0, 0, width - 1, height - 1);
    out[65] = static_cast<uint8_t>(planes);
    out[66] = static_cast<uint8_t>(lineBytes);
    out[67] = static_cast<uint8_t>(lineBytes >> 8);
    // Each plane's line coded on its own, as PCX writers do.
    for (size_t at = 0; at < lines.size(); at += static_cast<size_t>(lineBytes)) {
        for (size_t i = at; i < at + static_cast<size_t>(lineBytes);) {
            size_t n = 1;
            while (i + n < at + static_cast<size_t>(lineBytes) && n < 63 && lines[i + n] == lines[i]) ++n;
            if (n > 1 || lines[i] >= 0xc0) out.push_back(static_cast<uint8_t>(0xc0 | n));
            out.push_back(lines[i]);
            i += n;
        }
    }
    if (!palette.empty()) {
        out.push_back(12);
        for (int i = 0; i < 256; ++i) {
            const Colour c = i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : Colour();
            for (uint8_t v : {c.r, c.g, c.b}) out.push_back(v);
        }
    }
    return out;
}

inline std::vector<uint8_t> PcxIndexedFile(const Indexed& p) {
    std::vector<uint8_t> lines;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) lines.push_back(p.At(x, y));
        if (p.width % 2) lines.push_back(0);
    }
    return PcxCoded(p.width, p.height, 1, lines, p.palette);
}

inline std::vector<uint8_t> PcxFile(const Picture& p) {
    std::vector<uint8_t> lines;
    for (int y = 0; y < p.height; ++y)
        for (int plane = 0; plane < 3; ++plane) {
            for (int x = 0; x < p.width; ++x) {
                const Colour& c = p.At(x, y);
                lines.push_back(plane == 0 ? c.r : plane == 1 ? c.g : c.b);
            }
            if (p.width % 2) lines.push_back(0);
        }
    return PcxCoded(p.width, p.height, 3, lines, {});
}

// ---- LBM ----

struct LbmLayout {
    bool chunky;      // PBM: a byte a pixel; else ILBM bit planes
    int planes;       // ILBM: 1..8, or 24 for true colour
    bool byteRun;     // ByteRun1 coded
    bool mask;        // ILBM: a mask plane after the others
    bool oddChunks;   // odd-length chunks (and their pad bytes) before BMHD and BODY
    explicit LbmLayout(bool chunky = false, int planes = 8, bool byteRun = false, bool mask = false,
                       bool oddChunks = false)
        : chunky(chunky), planes(planes), byteRun(byteRun), mask(mask), oddChunks(oddChunks) {}
};

inline void IffChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& data) {
    out.insert(out.end(), id, id + 4);
    image_bytes::Be32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2) out.push_back(0);
}

inline void ByteRun1(std::vector<uint8_t>& out, const std::vector<uint8_t>& row) {
    for (size_t i = 0; i < row.size();) {
        size_t n = 1;
        while (i + n < row.size() && n < 128 && row[i + n] == row[i]) ++n;
        if (n >= 2) {
            out.push_back(static_cast<uint8_t>(257 - n));
            out.push_back(row[i]);
        } else {
            while (i + n < row.size() && n < 128 && !(i + n + 1 < row.size() && row[i + n] == row[i + n + 1])) ++n;
            out.push_back(static_cast<uint8_t>(n - 1));
            out.insert(out.end(), row.begin() + static_cast<ptrdiff_t>(i), row.begin() + static_cast<ptrdiff_t>(i + n));
        }
        i += n;
    }
}

// values: a palette index (planes up to 8) or 0xRRGGBB (24 planes) per pixel, top row first.
inline std::vector<uint8_t> LbmFile(int width, int height, const std::vector<uint32_t>& values,
                                    const std::vector<Colour>& palette, const LbmLayout& l) {
    using namespace image_bytes;
    std::vector<uint8_t> bmhd;
    Be16(bmhd, static_cast<uint32_t>(width));
    Be16(bmhd, static_cast<uint32_t>(height));
    Be32(bmhd, 0);
    bmhd.push_back(static_cast<uint8_t>(l.chunky ? 8 : l.planes));
    bmhd.push_back(l.mask ? 1 : 0);
    bmhd.push_back(l.byteRun ? 1 : 0);
    bmhd.push_back(0);
    Be16(bmhd, 0);
    bmhd.push_back(10);
    bmhd.push_back(11);
    Be16(bmhd, static_cast<uint32_t>(width));
    Be16(bmhd, static_cast<uint32_t>(height));
    std::vector<uint8_t> cmap;
    for (const Colour& c : palette)
        for (uint8_t v : {c.r, c.g, c.b}) cmap.push_back(v);
    std::vector<uint8_t> body;
    const size_t planeBytes = l.chunky ? static_cast<size_t>((width + 1) & ~1) : static_cast<size_t>((width + 15) / 16 * 2);
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> row;
        if (l.chunky) {
            row.assign(planeBytes, 0);
            for (int x = 0; x < width; ++x) row[static_cast<size_t>(x)] = static_cast<uint8_t>(values[static_cast<size_t>(y) * width + x]);
        } else {
            const int planes = l.planes + (l.mask ? 1 : 0);
            row.assign(planeBytes * static_cast<size_t>(planes), 0);
            for (int p = 0; p < planes; ++p)
                for (int x = 0; x < width; ++x) {
                    // The mask plane marks every pixel opaque.
                    const uint32_t bit = p < l.planes ? (values[static_cast<size_t>(y) * width + x] >> p) & 1 : 1;
                    row[static_cast<size_t>(p) * planeBytes + static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(bit << (7 - x % 8));
                }
        }
        if (l.byteRun)  // each plane's row coded on its own
            for (size_t at = 0; at < row.size(); at += planeBytes)
                ByteRun1(body, std::vector<uint8_t>(row.begin() + static_cast<ptrdiff_t>(at),
                                                    row.begin() + static_cast<ptrdiff_t>(at + planeBytes)));
        else
            body.insert(body.end(), row.begin(), row.end());
    }
    std::vector<uint8_t> chunks;
    const std::vector<uint8_t> odd = {'o', 'd', 'd'};
    if (l.oddChunks) IffChunk(chunks, "ANNO", odd);
    IffChunk(chunks, "BMHD", bmhd);
    if (!cmap.empty()) IffChunk(chunks, "CMAP", cmap);
    if (l.oddChunks) IffChunk(chunks, "AUTH", odd);
    IffChunk(chunks, "BODY", body);
    std::vector<uint8_t> out = {'F', 'O', 'R', 'M'};
    Be32(out, static_cast<uint32_t>(4 + chunks.size()));
    for (char c : std::string(l.chunky ? "PBM " : "ILBM")) out.push_back(static_cast<uint8_t>(c));
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

inline std::vector<uint8_t> LbmIndexedFile(const Indexed& p, const LbmLayout& l) {
    return LbmFile(p.width, p.height, std::vector<uint32_t>(p.indices.begin(), p.indices.end()), p.palette, l);
}

inline std::vector<uint8_t> LbmTrueColourFile(const Picture& p, LbmLayout l) {
    std::vector<uint32_t> values;
    for (const Colour& c : p.colours) values.push_back(c.r | (static_cast<uint32_t>(c.g) << 8) | (static_cast<uint32_t>(c.b) << 16));
    l.planes = 24;
    return LbmFile(p.width, p.height, values, {}, l);
}

// ---- PNG and JPEG, by the libraries ----

struct PngLayout {
    int colourType;   // PNG_COLOR_TYPE_RGB, also RGBA, GRAY, GRAY_ALPHA, PALETTE
    int depth;        // 16 for RGB(A) and grey; 8 or less for a palette
    bool interlaced;
    explicit PngLayout(int colourType = PNG_COLOR_TYPE_RGB, int depth = 8, bool interlaced = false)
        : colourType(colourType), depth(depth), interlaced(interlaced) {}
};

inline void PngAppend(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png))->insert(
        static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png))->end(), data, data + length);
}
inline void PngNoFlush(png_structp) {}

// The picture as a PNG; grey takes the red channel, a palette the first 256 distinct colours.
inline std::vector<uint8_t> PngFile(const Picture& p, const PngLayout& l = PngLayout(),
                                    const std::vector<Colour>& palette = {}) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, PngAppend, PngNoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), l.depth, l.colourType,
                 l.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (l.colourType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> entries;
        std::vector<png_byte> alphas;
        for (const Colour& c : palette) {
            entries.push_back({c.r, c.g, c.b});
            alphas.push_back(c.a);
        }
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    const int channels = l.colourType == PNG_COLOR_TYPE_RGB ? 3 : l.colourType == PNG_COLOR_TYPE_RGBA ? 4
                         : l.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    const int passes = l.interlaced ? png_set_interlace_handling(png) : 1;
    std::vector<std::vector<png_byte>> rows;
    for (int y = 0; y < p.height; ++y) {
        std::vector<png_byte> row;
        for (int x = 0; x < p.width; ++x) {
            const Colour& c = p.At(x, y);
            std::vector<uint8_t> samples;
            if (l.colourType == PNG_COLOR_TYPE_PALETTE) {
                size_t k = 0;
                while (k + 1 < palette.size() && !(palette[k] == c)) ++k;
                samples = {static_cast<uint8_t>(k)};
            } else if (channels <= 2) {
                samples = {c.r};
                if (channels == 2) samples.push_back(c.a);
            } else {
                samples = {c.r, c.g, c.b};
                if (channels == 4) samples.push_back(c.a);
            }
            for (uint8_t s : samples) {
                row.push_back(s);
                if (l.depth == 16) row.push_back(s);  // 0xSS * 257: scales back to 0xSS exactly
            }
        }
        if (l.colourType == PNG_COLOR_TYPE_PALETTE && l.depth < 8) {  // pack the indices
            std::vector<png_byte> packed((row.size() * static_cast<size_t>(l.depth) + 7) / 8, 0);
            for (size_t i = 0; i < row.size(); ++i)
                packed[i * l.depth / 8] |= static_cast<png_byte>(row[i] << (8 - l.depth - (i * l.depth) % 8));
            row = packed;
        }
        rows.push_back(row);
    }
    for (int pass = 0; pass < passes; ++pass)
        for (auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct JpegLayout {
    bool grey;
    bool progressive;
    bool subsampled;  // 4:2:0 chroma; else every component at full size
    int quality;
    explicit JpegLayout(bool grey = false, bool progressive = false, bool subsampled = false, int quality = 100)
        : grey(grey), progressive(progressive), subsampled(subsampled), quality(quality) {}
};

// The picture as a JPEG (alpha dropped; grey takes the red channel).
inline std::vector<uint8_t> JpegFile(const Picture& p, const JpegLayout& l = JpegLayout()) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(p.width);
    info.image_height = static_cast<JDIMENSION>(p.height);
    info.input_components = l.grey ? 1 : 3;
    info.in_color_space = l.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, l.quality, TRUE);
    if (!l.grey && !l.subsampled)
        for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (l.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(p.width) * (l.grey ? 1 : 3));
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const Colour& c = p.At(x, y);
            if (l.grey) {
                row[static_cast<size_t>(x)] = c.r;
            } else {
                row[static_cast<size_t>(x) * 3] = c.r;
                row[static_cast<size_t>(x) * 3 + 1] = c.g;
                row[static_cast<size_t>(x) * 3 + 2] = c.b;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    free(buffer);
    return out;
}

// The picture in the format its extension names (tga, bmp, pcx, lbm, png,
// jpg), in the plainest layout of that format.
inline bool WritePictureFile(const std::string& path, const Picture& p) {
    const std::string extension = path.substr(path.find_last_of('.') + 1);
    std::vector<uint8_t> bytes;
    if (extension == "tga") bytes = TgaFile(p);
    if (extension == "bmp") bytes = BmpFile(p);
    if (extension == "pcx") bytes = PcxFile(p);
    if (extension == "lbm") bytes = LbmTrueColourFile(p, LbmLayout());
    if (extension == "png") bytes = PngFile(p);
    if (extension == "jpg") bytes = JpegFile(p);
    return !bytes.empty() && WriteBytes(path, bytes);
}

// One colour all over.
inline Picture Plain(int width, int height, Colour c) {
    return Picture{width, height, std::vector<Colour>(static_cast<size_t>(width) * height, c)};
}

// ---- The crafted files ----

// 4 x 4 run-length TGA, 338 bytes: every packet repeats a pixel 128 times.
inline std::vector<uint8_t> OverrunningTga() {
    std::vector<uint8_t> out = TgaHead(2, 4, 4, 24, TgaLayout(24, true));
    while (out.size() < 338)
        for (uint8_t v : {0xff, 0x20, 0x40, 0x60}) out.push_back(v);
    return out;
}

// 4 x 4 RLE4 (524 bytes) or RLE8 (1,484 bytes) BMP: runs of 255 pixels in 4-pixel rows.
inline std::vector<uint8_t> OverrunningBmp(bool four) {
    const BmpLayout l(four ? 4 : 8, four ? 2 : 1);
    const std::vector<Colour> palette(four ? 16 : 256, Colour{10, 20, 30, 255});
    std::vector<uint8_t> out = BmpHead(4, 4, l, palette, {}, 406);
    while (out.size() < (four ? 524u : 1484u)) {
        out.push_back(255);
        out.push_back(0x12);
    }
    return out;
}

// A file cut to its header (and a few bytes more) that claims 8192 x 8192 pixels.
inline std::vector<uint8_t> CutShortHuge(const char* kind) {
    using namespace image_bytes;
    std::vector<uint8_t> out;
    const std::string k = kind;
    if (k == "tga") out = TgaBytes(8192, 8192, false);
    if (k == "tga-rle") out = TgaHead(2, 8192, 8192, 24, TgaLayout(24, true));
    if (k == "bmp") out = BmpHead(8192, 8192, BmpLayout(), {}, {}, 8192u * 8192u * 3u);
    if (k == "pcx") {
        out = PcxHeader(0, 0, 8191, 8191);
        out[65] = 3;
        out[66] = 0x00;
        out[67] = 0x20;
    }
    for (int i = 0; i < 1000; ++i) out.push_back(static_cast<uint8_t>(i * 7));
    return out;
}

// A 128 x 128 JPEG whose header is sound and whose picture data is not:
// cut after `keep` bytes of the scan and closed with an end marker, or with
// its data bytes scrambled.
inline std::vector<uint8_t> BrokenJpeg(bool scrambled) {
    std::vector<uint8_t> good = JpegFile(Pattern(128, 128));
    size_t scan = 0;
    for (size_t i = 0; i + 1 < good.size(); ++i)
        if (good[i] == 0xff && good[i + 1] == 0xda) scan = i;
    const size_t data = scan + 2 + (static_cast<size_t>(good[scan + 2]) << 8 | good[scan + 3]);
    std::vector<uint8_t> out(good.begin(), good.begin() + static_cast<ptrdiff_t>(data));
    if (scrambled) {
        for (size_t i = data; i + 2 < good.size(); ++i) out.push_back(static_cast<uint8_t>(good[i] * 31 + i) == 0xff ? 0 : static_cast<uint8_t>(good[i] * 31 + i));
        for (int i = 0; i < 8; ++i)  // restart markers that no restart interval calls for
            out.insert(out.begin() + static_cast<ptrdiff_t>(data + 50 + i * 40), {0xff, static_cast<uint8_t>(0xd0 + i)});
    } else {
        out.insert(out.end(), good.begin() + static_cast<ptrdiff_t>(data), good.begin() + static_cast<ptrdiff_t>(data + 200));
    }
    out.push_back(0xff);
    out.push_back(0xd9);
    return out;
}

}  // namespace image_files
