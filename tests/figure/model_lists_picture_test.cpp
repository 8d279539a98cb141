// The figures' display lists draw the same picture as the reference lists
// (every corner skinned and issued on its own): frames of dressed figures from
// the default content, in the row of a served game and close up and turned,
// with an animated body at several poses, read back and compared pixel by pixel.
// gtest first: the X11 headers behind AllegroGL define names gtest uses.
#include <gtest/gtest.h>
#include "support/game_models.h"
#include "support/shipped_figures.h"
#include <GL/gl.h>
#include <alleggl.h>
#include <memory>

namespace {

class ModelListsPictureTest : public ShippedFiguresTest {
protected:
    void SetUp() override {
        if (!EnsureToolkit(1024, 768)) GTEST_SKIP() << "no display";
        CatalogueOptions keep;
        keep.keepGeometry = true;  // the reference lists are compiled from it
        ASSERT_TRUE(LoadShipped(keep));
        reference = std::make_unique<ReferenceListSet>(gGame);
    }
    void TearDown() override {
        reference.reset();
        ShippedFiguresTest::TearDown();
    }

    std::unique_ptr<ReferenceListSet> reference;
};

TEST_F(ModelListsPictureTest, DressedFiguresLookTheSameAsFromTheReferenceLists) {
    ASSERT_GT(reference->size(), 20u) << "the default content's models";
    ASSERT_TRUE(gGame.characters[static_cast<size_t>(AnimatedBody(gGame))].model.animated);
    const FigureShot shots[] = {
        {"row of eight", 8, false, 0.0f, 0.0f},
        {"row of eight, from behind", 8, false, 180.0f, 20.0f},
        {"close up", 1, true, 0.0f, 11.5f},
        {"close up, turned", 1, true, 60.0f, 33.0f},
        {"close up, side", 1, true, -90.0f, 47.0f},
    };
    for (const FigureShot& shot : shots) {
        SCOPED_TRACE(shot.name);
        reference->Use(true);
        const Frame expected = DrawFigureShot(gGame, shot);
        reference->Use(false, false);  // the models' own lists, not the far models'
        const Frame own = DrawFigureShot(gGame, shot);
        reference->Use(false);
        EXPECT_GT(expected.Covered(), shot.closeUp ? 0.1 : 0.02) << "the figures are in view";
        // Opaque surfaces are drawn in strips, in another order: where two of
        // their triangles meet at the same depth another may win a pixel.
        EXPECT_LE(static_cast<double>(own.PixelsOver(expected, 1)), expected.CoveredPixels() / 10000.0)
            << "all but a few pixels in ten thousand differ by at most 1 in any channel";
    }
}

}  // namespace
