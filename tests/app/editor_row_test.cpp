// The row of a network game on the shipped content: every figure of every
// body and every part, in every place of rows of one to eight, projected with
// the matrices the editor loads, lies whole between the picker bar and the
// screen's right edge and between the toolbar and the bottom, on screens
// from 640x480 to 3840x2160; and a drawn row of eight leaves the picker's
// strip, the toolbar's band and the screen's edges to the sky.
#include "editor_fixture.h"
#include "app/editor_scene.h"
#include "app/editor_session.h"
#include "app/editor_view.h"
#include "figure/figure.h"
#include "figure/figure_placement.h"
#include "gui/zux_context.h"
#include <GL/gl.h>
#include <GL/glu.h>
#include <allegro.h>
#include <algorithm>
#include <string>

namespace {

struct Screen {
    int width, height;
};
const Screen kScreens[] = {{640, 480},   {800, 600},   {1024, 768}, {1280, 720},
                           {1920, 1080}, {2560, 1440}, {3840, 2160}};

// Pixel bounds of a set of points, y down.
struct PixelBox {
    double left = 1e30, right = -1e30, top = 1e30, bottom = -1e30;
    bool behindTheEye = false;
};

class EditorRowTest : public ShippedEditorFixture {
protected:
    EditorRowTest() : ShippedEditorFixture(ModeServer) {}
    int PickerRight() const { return session.pickers.bars[0].x + session.pickers.bars[0].width; }
    int ToolbarBottom() const { return session.toolbar.y + session.toolbar.height; }
};

// The corners of every model of the placed figure through the GL matrices
// loaded now, on a screen of that size.
void AddFigure(const FigurePlacement& figure, const Screen& screen, PixelBox& box) {
    Matrix4 modelView;
    GLdouble projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView.m);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    const GLint viewport[4] = {0, 0, screen.width, screen.height};
    for (const PlacedModel& placed : figure.models) {
        const ModelResource& model = *placed.model;
        const Matrix4 eyeFromModel = modelView * placed.matrix;
        for (int corner = 0; corner < 8; ++corner) {
            const double p[3] = {corner & 1 ? model.boundsMax.x : model.boundsMin.x,
                                 corner & 2 ? model.boundsMax.y : model.boundsMin.y,
                                 corner & 4 ? model.boundsMax.z : model.boundsMin.z};
            double seen[3], x, y, depth;
            TransformPoint(eyeFromModel, p, seen);
            if (seen[2] > -1.0) box.behindTheEye = true;  // not beyond the near plane
            gluProject(p[0], p[1], p[2], eyeFromModel.m, projection, viewport, &x, &y, &depth);
            y = screen.height - y;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
}

TEST_F(EditorRowTest, EveryFigureOfEveryRowFitsBetweenThePickerAndTheEdges) {
    int entries = 0;
    for (int c = CategoryEyes; c < kCategoryCount; ++c)
        entries = std::max(entries, gGame.CatalogueSize(static_cast<PartCategory>(c)));
    const int bodies = gGame.CatalogueSize(CategoryCharacter);
    ASSERT_GT(bodies, 1);
    ASSERT_GT(entries, 1);
    for (const Screen& screen : kScreens) {
        const ScreenArea area = RowArea(session, screen.width, screen.height);
        EXPECT_EQ(area.left, PickerRight());
        EXPECT_EQ(area.top, ToolbarBottom());
        for (int count = 1; count <= 8; ++count) {
            gGame.roster.assign(static_cast<size_t>(count), PlayerInfo());
            SetupView3D(RowCamera(count, screen.width, screen.height, area), screen.width, screen.height);
            for (int place = 0; place < count; ++place) {
                const std::string where = std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                                          ", figure " + std::to_string(place + 1) + " of " + std::to_string(count);
                // Every body with every entry of every category, the widest and tallest among them.
                PixelBox box;
                for (int body = 0; body < bodies; ++body)
                    for (int entry = 0; entry < entries; ++entry) {
                        PlayerInfo player;
                        player.bodyIndex = body;
                        for (int c = CategoryEyes; c < kCategoryCount; ++c)
                            player.Part(static_cast<PartCategory>(c)) =
                                std::min(entry, gGame.CatalogueSize(static_cast<PartCategory>(c)) - 1);
                        AddFigure(PlaceFigure(gGame, player, static_cast<float>(RowFigureX(place, count)), 0, 0),
                                  screen, box);
                    }
                EXPECT_FALSE(box.behindTheEye) << where;
                EXPECT_GE(box.left, PickerRight()) << where << ": under the picker";
                EXPECT_LE(box.right, screen.width) << where << ": cut by the right edge";
                EXPECT_GE(box.top, ToolbarBottom()) << where << ": under the toolbar";
                EXPECT_LE(box.bottom, screen.height) << where << ": cut by the bottom";
            }
        }
    }
}

TEST_F(EditorRowTest, ARowOfEightLeavesThePickerAndTheEdgesToTheSky) {
    gGame.roster.assign(8, PlayerInfo());
    for (int i = 0; i < 8; ++i) {
        PlayerInfo& player = gGame.roster[static_cast<size_t>(i)];
        player.id = i;
        player.bodyIndex = i % gGame.CatalogueSize(CategoryCharacter);
        for (int c = CategoryEyes; c < kCategoryCount; ++c)
            player.Part(static_cast<PartCategory>(c)) = (i + c) % gGame.CatalogueSize(static_cast<PartCategory>(c));
    }
    const int sky = EditorSkyColour();
    // The clear takes the colour of the call before: set it, then clear.
    ZUX_ClearScreen(sky);
    ZUX_ClearScreen(sky);
    DrawFigures(gGame, session);
    std::vector<unsigned char> rgba(static_cast<size_t>(SCREEN_W) * SCREEN_H * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, SCREEN_W, SCREEN_H, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const auto isSky = [&](int x, int y) {  // y down
        const unsigned char* p = &rgba[(static_cast<size_t>(SCREEN_H - 1 - y) * SCREEN_W + x) * 4];
        return p[0] == getr(sky) && p[1] == getg(sky) && p[2] == getb(sky);
    };
    int underPicker = 0, underToolbar = 0, onTheEdges = 0, figure = 0;
    // Columns holding figure pixels: eight figures show as eight runs of them.
    std::vector<bool> column(static_cast<size_t>(SCREEN_W), false);
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) {
            if (isSky(x, y)) continue;
            ++figure;
            column[static_cast<size_t>(x)] = true;
            if (x < PickerRight()) ++underPicker;
            if (y < ToolbarBottom()) ++underToolbar;
            if (x == SCREEN_W - 1 || y == SCREEN_H - 1) ++onTheEdges;
        }
    EXPECT_EQ(underPicker, 0);
    EXPECT_EQ(underToolbar, 0);
    EXPECT_EQ(onTheEdges, 0);
    EXPECT_GT(figure, 2000) << "the figures are drawn";
    int runs = 0;
    for (int x = 0; x < SCREEN_W; ++x)
        if (column[static_cast<size_t>(x)] && (x == 0 || !column[static_cast<size_t>(x - 1)])) ++runs;
    EXPECT_EQ(runs, 8) << "eight figures side by side";
}

}  // namespace
