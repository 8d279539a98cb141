// The content tools load every image type the program loads: gimbly-thumbnails
// renders a body whose texture is a PNG with that texture on it.
#include <gtest/gtest.h>  // before Allegro: X11 defines None
#include "support/ms3d_fixtures.h"
#include "support/gl_env.h"
#include "support/image_files.h"
#include <allegro.h>
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

namespace {

// A quad facing the camera (-Z), textured with the material's image.
void FacingQuad(msModel& m, const std::string& texture) {
    m.materials.push_back(MakeMaterial("paint", texture));
    AddQuad(m, -40, -40, 40, 40, 0, 0);
    for (msTriangle& t : m.triangles) {
        std::swap(t.vertexIndices[1], t.vertexIndices[2]);
        std::swap(t.s[1], t.s[2]);
        std::swap(t.t[1], t.t[2]);
        for (auto& n : t.vertexNormals) n[2] = -1.0f;
    }
}

class ThumbnailsToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        tool = std::string(GIMBLY_BINARY_DIR) + "/tools/content/gimbly-thumbnails";
        ASSERT_TRUE(std::ifstream(tool).good()) << tool << " is not built";
    }
    // The centre pixel of the body thumbnail rendered from a model textured with image.
    RGB CentreOfThumbnail(const std::string& image) {
        const std::string data = MakeTempDir();
        const std::string folder = data + "/characters";
        EXPECT_EQ(system(("mkdir -p " + folder).c_str()), 0);
        EXPECT_TRUE(image_files::WritePictureFile(folder + "/" + image, image_files::Plain(8, 8, {230, 20, 20, 255})))
            << image;
        msModel quad;
        FacingQuad(quad, image);
        EXPECT_TRUE(WriteMs3dFile(folder + "/flat.ms3d", quad));
        std::ofstream(data + "/characters.ini")
            << "[info]\ncount = 1\n[character0]\nmodel = flat.ms3d\nthumb = thumb.tga\n";
        // The other catalogues are absent, so the tool's status says so; only the picture counts.
        const std::string cmd = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " + tool + " " +
                                data + " >/dev/null 2>&1";
        const int rc = system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(rc));
        RGB centre{0, 0, 0, 0};
        BITMAP* thumb = load_bitmap((folder + "/thumb.tga").c_str(), nullptr);
        EXPECT_NE(thumb, nullptr) << "no thumbnail for " << image;
        if (!thumb) return centre;
        const int c = getpixel(thumb, thumb->w / 2, thumb->h / 2);
        const int depth = bitmap_color_depth(thumb);
        centre.r = static_cast<unsigned char>(getr_depth(depth, c));
        centre.g = static_cast<unsigned char>(getg_depth(depth, c));
        centre.b = static_cast<unsigned char>(getb_depth(depth, c));
        destroy_bitmap(thumb);
        return centre;
    }
    std::string tool;
};

TEST_F(ThumbnailsToolTest, PngAndJpegTexturesShowOnTheThumbnail) {
    for (const char* image : {"paint.png", "paint.jpg", "paint.bmp"}) {
        const RGB centre = CentreOfThumbnail(image);
        // Untextured, the lit white material would be grey: red and green alike.
        EXPECT_GT(centre.r, centre.g + 60) << image << ": " << int(centre.r) << " " << int(centre.g);
    }
}

}  // namespace
