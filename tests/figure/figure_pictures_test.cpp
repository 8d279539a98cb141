// The shipped figures look as they did when their pictures were recorded:
// frames of dressed figures (a row of eight, close-ups turned and posed) are
// compared with the PNGs in tests/figure/pictures. The models may change how
// they are cut into triangles, but not the picture: only edges may move, by a
// pixel, and shading may shift a little.
// GIMBLY_RECORD_PICTURES=1 writes the pictures from the content as it is.
// gtest first: the X11 headers behind AllegroGL define names gtest uses.
#include <gtest/gtest.h>
#include "platform/image_bitmap.h"
#include "platform/png_file.h"
#include "support/shipped_figures.h"
#include <GL/gl.h>
#include <allegro.h>
#include <alleggl.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string PicturePath(const std::string& file) {
    return std::string(GIMBLY_SOURCE_DIR) + "/tests/figure/pictures/" + file + ".png";
}

RgbaImage TopRowFirst(const Frame& frame) {
    RgbaImage image;
    image.width = frame.width;
    image.height = frame.height;
    const size_t row = static_cast<size_t>(frame.width) * 4;
    image.pixels.resize(frame.rgba.size());
    for (int y = 0; y < frame.height; ++y)
        std::copy_n(frame.rgba.begin() + static_cast<long>(row * (frame.height - 1 - y)), row,
                    image.pixels.begin() + static_cast<long>(row * y));
    return image;
}

// The recorded picture as a frame (bottom row first); empty when unreadable.
Frame ReadPicture(const std::string& path) {
    Frame frame;
    std::string reason;
    BITMAP* picture = LoadImageBitmap(path, reason);
    if (!picture) return frame;
    frame.width = picture->w;
    frame.height = picture->h;
    frame.rgba.reserve(static_cast<size_t>(picture->w) * picture->h * 4);
    for (int y = picture->h - 1; y >= 0; --y)
        for (int x = 0; x < picture->w; ++x) {
            const int c = getpixel(picture, x, y);
            const int depth = bitmap_color_depth(picture);
            frame.rgba.insert(frame.rgba.end(), {static_cast<unsigned char>(getr_depth(depth, c)),
                                                 static_cast<unsigned char>(getg_depth(depth, c)),
                                                 static_cast<unsigned char>(getb_depth(depth, c)), 255});
        }
    destroy_bitmap(picture);
    return frame;
}

struct Picture {
    FigureShot shot;
    const char* file;
};

class FigurePicturesTest : public ShippedFiguresTest {
protected:
    void SetUp() override {
        if (!EnsureToolkit(1024, 768)) GTEST_SKIP() << "no display";
        ASSERT_TRUE(LoadShipped());
    }
};

TEST_F(FigurePicturesTest, DressedFiguresLookAsRecorded) {
    // The row shows every part of every category; the close-ups three sets of them big.
    const Picture pictures[] = {
        {{"row of eight", 8, false, 0.0f, 0.0f}, "row"},
        {{"row of eight, from behind", 8, false, 180.0f, 20.0f}, "row_behind"},
        {{"close up", 1, true, 0.0f, 11.5f}, "close"},
        {{"close up, turned", 1, true, 60.0f, 33.0f, 1}, "close_turned"},
        {{"close up, side", 1, true, -90.0f, 47.0f, 2}, "close_side"},
        {{"close up, other parts", 1, true, 20.0f, 5.0f, 4}, "close_other"},
    };
    const bool record = getenv("GIMBLY_RECORD_PICTURES") != nullptr;
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.shot.name);
        const Frame drawn = DrawFigureShot(gGame, picture.shot);
        if (record) {
            std::string error;
            EXPECT_TRUE(WritePngFile(PicturePath(picture.file), TopRowFirst(drawn), false, error)) << error;
            continue;
        }
        const Frame recorded = ReadPicture(PicturePath(picture.file));
        ASSERT_EQ(recorded.width, drawn.width) << PicturePath(picture.file);
        ASSERT_EQ(recorded.height, drawn.height);
        const double covered = static_cast<double>(recorded.CoveredPixels());
        ASSERT_GT(covered, 0.02 * drawn.width * drawn.height) << "the figures are in view";
        const std::vector<bool> moved = drawn.MovedOver(recorded, 24);
        const double edges = static_cast<double>(Count(moved));
        const double areas = static_cast<double>(CountSolid(moved, drawn.width));
        const double shaded = static_cast<double>(drawn.PixelsOver(recorded, 8));
        std::printf("%s: %.0f pixels covered; %.0f changed beyond a moved edge, %.0f of them in areas; "
                    "%.0f shaded differently\n", picture.shot.name, covered, edges, areas, shaded);
        // A part missing, moved or recoloured changes an area; a surface cut
        // into other triangles moves its outline and highlights by a pixel.
        EXPECT_LE(areas, covered / 2000) << "pixels changed together with all their neighbours";
        EXPECT_LE(edges, covered * 0.005) << "pixels more than 24 from all their neighbours' colours";
        EXPECT_LE(shaded, covered * 0.05) << "pixels differing by more than 8";
    }
    if (record) GTEST_SKIP() << "pictures recorded";
}

}  // namespace
