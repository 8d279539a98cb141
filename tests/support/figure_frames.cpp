// Drawing and reading back frames of dressed figures.
#include "support/figure_frames.h"
#include "gui/zux_core.h"
#include "figure/figure.h"
#include <GL/gl.h>
#include <allegro.h>
#include <alleggl.h>
#include <algorithm>
#include <cstdlib>

namespace {

// Takes byte offsets of two pixels' red values and returns their largest red, green or blue
// difference, 0 to 255. Alpha is left out.
int ChannelGap(const Frame& a, size_t i, const Frame& b, size_t j) {
    int gap = 0;
    for (size_t c = 0; c < 3; ++c) gap = std::max(gap, std::abs(int(a.rgba[i + c]) - int(b.rgba[j + c])));
    return gap;
}

// Marks the pixels of `a` more than `by` from all of `b` within one pixel.
void MarkMoved(const Frame& a, const Frame& b, int by, std::vector<bool>& mask) {
    // Bits are only ever set here, so a second call with the frames swapped adds to the first. The
    // mask is indexed by a's width and must hold all of a's pixels.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t at = static_cast<size_t>(y) * a.width + x;
            // One above the largest possible gap, so any neighbour that exists replaces it. The
            // loops stop at the first neighbour within `by`.
            int nearest = 256;
            for (int dy = -1; dy <= 1 && nearest > by; ++dy)
                for (int dx = -1; dx <= 1 && nearest > by; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= b.width || yy >= b.height) continue;
                    nearest = std::min(nearest, ChannelGap(a, at * 4, b, (static_cast<size_t>(yy) * b.width + xx) * 4));
                }
            if (nearest > by) mask[at] = true;
        }
}

// Replaces the whole roster. Indices wrap at each catalogue's size, so no catalogue may be empty:
// with dress 1, figure 2 and category 3, a catalogue of 4 gives (1 + 2 + 3) % 4 = 2.
void Dress(GameData& game, const FigureShot& shot) {
    game.roster.assign(static_cast<size_t>(shot.figures), PlayerInfo());
    for (int i = 0; i < shot.figures; ++i) {
        PlayerInfo& p = game.roster[static_cast<size_t>(i)];
        p.id = i;
        p.bodyIndex = i % game.CatalogueSize(CategoryCharacter);
        for (int c = CategoryEyes; c <= CategoryHat; ++c)
            p.Part(static_cast<PartCategory>(c)) =
                (shot.dress + i + c) % game.CatalogueSize(static_cast<PartCategory>(c));
    }
    // DrawFigureShot takes the close-up camera from this same body, so figure 0 has to wear it.
    if (shot.closeUp) game.roster[0].bodyIndex = AnimatedBody(game);
}

}  // namespace

// Compares equal byte offsets, so both frames must have the same size.
size_t Frame::PixelsOver(const Frame& other, int by) const {
    size_t n = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (ChannelGap(*this, i, other, i) > by) ++n;
    return n;
}

// Both directions are needed: a one-pixel line present in one frame only is marked from that
// frame, while from the other every pixel still finds background beside it. The frames must have
// the same size.
std::vector<bool> Frame::MovedOver(const Frame& other, int by) const {
    std::vector<bool> mask(static_cast<size_t>(width) * height, false);
    MarkMoved(*this, other, by, mask);
    MarkMoved(other, *this, by, mask);
    return mask;
}

size_t Count(const std::vector<bool>& mask) { return static_cast<size_t>(std::count(mask.begin(), mask.end(), true)); }

// Border pixels lack eight neighbours and never count. A 5 by 5 block gives 9, a line two pixels
// wide gives 0.
size_t CountSolid(const std::vector<bool>& mask, int width) {
    const int height = width > 0 ? static_cast<int>(mask.size()) / width : 0;
    size_t n = 0;
    for (int y = 1; y + 1 < height; ++y)
        for (int x = 1; x + 1 < width; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx) all = mask[static_cast<size_t>(y + dy) * width + x + dx];
            if (all) ++n;
        }
    return n;
}

// The colour must stay equal to the one DrawFigureShot clears with. An empty frame gives 0.
double Frame::Covered() const {
    size_t n = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] != 161 || rgba[i + 1] != 214 || rgba[i + 2] != 255) ++n;
    return rgba.empty() ? 0.0 : static_cast<double>(n) / (rgba.size() / 4);
}

void UseFigureSettings() {
    allegro_gl_use_mipmapping(TRUE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
}

int AnimatedBody(const GameData& game) {
    for (size_t i = 0; i < game.characters.size(); ++i)
        if (game.characters[i].model.animated) return static_cast<int>(i);
    // Also the answer when nothing is animated; callers index with it, so the catalogue needs at
    // least one body.
    return 0;
}

Frame DrawFigureShot(GameData& game, const FigureShot& shot) {
    Dress(game, shot);
    for (CharacterInfo& body : game.characters) body.model.currentFrame = shot.frame;
    srand(7);  // the idle moves draw from rand(): the same moves every time
    // The clear takes the colour of the call before: set it, then clear.
    ZUX_ClearScreen(makecol(161, 214, 255));
    ZUX_ClearScreen(makecol(161, 214, 255));
    ViewCamera camera;
    if (shot.closeUp) {
        game.mode = ModeSingle;
        const CharacterInfo& body = game.characters[static_cast<size_t>(AnimatedBody(game))];
        camera.eye = body.camera;
        camera.target = body.target;
    } else {
        game.mode = ModeServer;
        // The editor's row: right of its picker bar (x 2, 126 wide), below its toolbar.
        ScreenArea free;
        free.left = 128;
        free.top = ZUX_TextHeight() + 48;
        free.right = SCREEN_W;
        free.bottom = SCREEN_H;
        camera = RowCamera(shot.figures, SCREEN_W, SCREEN_H, free);
    }
    SetupView3D(camera);
    {
        SceneLights lights;
        // Applied once, after the camera and before any figure, so a row turns as a whole.
        glRotatef(shot.turn, 0.0f, 1.0f, 0.0f);
        for (int i = 0; i < shot.figures; ++i)
            DrawFigure(game.roster[static_cast<size_t>(i)],
                       shot.closeUp ? 0.0f : static_cast<float>(RowFigureX(i, shot.figures)), 0.0f, 0.0f);
    }
    Frame f;
    f.width = SCREEN_W;
    f.height = SCREEN_H;
    // Four bytes a pixel keep each row a multiple of four, so GL's default pack alignment adds no
    // padding.
    f.rgba.resize(static_cast<size_t>(SCREEN_W) * SCREEN_H * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, SCREEN_W, SCREEN_H, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
    return f;
}
