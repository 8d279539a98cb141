// The figures' display lists draw the same picture as the reference lists
// (every corner skinned and issued on its own): frames of dressed figures from
// the default content, in the row of a served game and close up and turned,
// with an animated body at several poses, read back and compared pixel by pixel.
// gtest first: the X11 headers behind AllegroGL define names gtest uses.
#include <gtest/gtest.h>
#include "game/catalogue.h"
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "render/figure.h"
#include "support/fake_input.h"
#include "support/game_models.h"
#include "support/gl_env.h"
#include <GL/gl.h>
#include <allegro.h>
#include <alleggl.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

struct Frame {
    std::vector<unsigned char> rgba;
    // Pixels where some channel differs by more than `by`.
    size_t PixelsOver(const Frame& o, int by) const {
        size_t n = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(int(rgba[i + c]) - int(o.rgba[i + c])) > by) {
                    ++n;
                    break;
                }
        return n;
    }
    // Pixels not of the cleared sky: how much of the frame the figures cover.
    double Covered() const {
        size_t n = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i] != 161 || rgba[i + 1] != 214 || rgba[i + 2] != 255) ++n;
        return static_cast<double>(n) / (rgba.size() / 4);
    }
};

struct Shot {
    const char* name;
    int figures;
    bool closeUp;
    float turn;  // degrees about the vertical axis
    float frame;  // the animated bodies' pose
};

class ModelListsPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit(1024, 768)) GTEST_SKIP() << "no display";
        input->advancePerClockRead = 0;  // poses move only when the test says so
        cwd = std::filesystem::current_path();
        std::filesystem::current_path(DistDir());
        // The program's own settings for the figures (see main.cpp).
        allegro_gl_use_mipmapping(TRUE);
        glShadeModel(GL_SMOOTH);
        glEnable(GL_CULL_FACE);
        CatalogueOptions keep;
        keep.keepGeometry = true;  // the reference lists are compiled from it
        ASSERT_TRUE(LoadAllCatalogues(gGame, keep)) << gGame.loadError;
        loaded = true;
        reference = std::make_unique<ReferenceListSet>(gGame);
    }
    void TearDown() override {
        reference.reset();
        if (loaded) UnloadAllCatalogues(gGame);
        gGame.roster.clear();
        gGame.mode = ModeNone;
        if (!cwd.empty()) std::filesystem::current_path(cwd);
    }

    // Dressed players: body i, and part i of every category (wrapping round).
    void Dress(int figures) {
        gGame.roster.assign(static_cast<size_t>(figures), PlayerInfo());
        for (int i = 0; i < figures; ++i) {
            PlayerInfo& p = gGame.roster[static_cast<size_t>(i)];
            p.id = i;
            p.bodyIndex = i % gGame.CatalogueSize(CategoryCharacter);
            for (int c = CategoryEyes; c <= CategoryHat; ++c)
                p.Part(static_cast<PartCategory>(c)) =
                    (i + c) % gGame.CatalogueSize(static_cast<PartCategory>(c));
        }
    }

    // The first animated body: the close-ups show it, so that its poses count.
    int AnimatedBody() const {
        for (size_t i = 0; i < gGame.characters.size(); ++i)
            if (gGame.characters[i].model.animated) return static_cast<int>(i);
        return 0;
    }

    Frame Draw(const Shot& shot) {
        Dress(shot.figures);
        if (shot.closeUp) gGame.roster[0].bodyIndex = AnimatedBody();
        for (CharacterInfo& body : gGame.characters) body.model.currentFrame = shot.frame;
        srand(7);  // the idle moves draw from rand(): the same moves both times
        // The clear takes the colour of the call before: set it, then clear.
        ZUX_ClearScreen(makecol(161, 214, 255));
        ZUX_ClearScreen(makecol(161, 214, 255));
        ViewCamera camera;
        const float count = static_cast<float>(shot.figures);
        if (shot.closeUp) {
            gGame.mode = ModeSingle;
            const CharacterInfo& body = gGame.characters[static_cast<size_t>(AnimatedBody())];
            camera.eye = body.camera;
            camera.target = body.target;
        } else {
            gGame.mode = ModeServer;
            camera.eye = Vector3(0.0f, 50.0f, -150.0f - 100.0f * count);
            camera.target = Vector3(0.0f, 50.0f, 0.0f);
        }
        SetupView3D(camera);
        {
            SceneLights lights;
            glRotatef(shot.turn, 0.0f, 1.0f, 0.0f);
            for (int i = 0; i < shot.figures; ++i)
                DrawFigure(gGame.roster[static_cast<size_t>(i)],
                           shot.closeUp ? 0.0f : 85.0f * (shot.figures - 1) - 170.0f * i, 0.0f,
                           0.0f);
        }
        Frame f;
        f.rgba.resize(static_cast<size_t>(SCREEN_W) * SCREEN_H * 4);
        glFinish();
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, SCREEN_W, SCREEN_H, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
        return f;
    }

    ScopedFakeInput input;
    std::filesystem::path cwd;
    bool loaded = false;
    std::unique_ptr<ReferenceListSet> reference;
};

TEST_F(ModelListsPictureTest, DressedFiguresLookTheSameAsFromTheReferenceLists) {
    ASSERT_GT(reference->size(), 20u) << "the default content's models";
    ASSERT_TRUE(gGame.characters[static_cast<size_t>(AnimatedBody())].model.animated);
    const Shot shots[] = {
        {"row of eight", 8, false, 0.0f, 0.0f},
        {"row of eight, from behind", 8, false, 180.0f, 20.0f},
        {"close up", 1, true, 0.0f, 11.5f},
        {"close up, turned", 1, true, 60.0f, 33.0f},
        {"close up, side", 1, true, -90.0f, 47.0f},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        reference->Use(true);
        const Frame expected = Draw(shot);
        reference->Use(false);
        const Frame own = Draw(shot);
        EXPECT_GT(expected.Covered(), shot.closeUp ? 0.1 : 0.02) << "the figures are in view";
        // Opaque surfaces are drawn in strips, in another order: where two of
        // their triangles meet at the same depth another may win a pixel.
        const double covered = expected.Covered() * static_cast<double>(expected.rgba.size() / 4);
        EXPECT_LE(static_cast<double>(own.PixelsOver(expected, 1)), covered / 10000.0)
            << "all but a few pixels in ten thousand differ by at most 1 in any channel";
    }
}

}  // namespace
