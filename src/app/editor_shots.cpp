// The figure picture and Export Figure for the editor: each makes its bytes,
// writes them under a new dated name and logs the outcome.
#include "app/editor_shots.h"
#include "game/game_data.h"
#include "platform/input_seam.h"
#include "platform/new_user_file.h"
#include "platform/png_file.h"
#include "platform/user_files.h"
#include "gui/zux_log.h"
#include "gui/zux_offscreen.h"
#include "gui/zux_screenshot.h"
#include "figure/figure_export.h"
#include "figure/figure_textures.h"
#include <allegro.h>
#include <alleggl.h>
#include <GL/gl.h>
#include <algorithm>

namespace {

constexpr int kPictureScale = 2;

// "Tester-20261221-143005": the player's name, else the body's, else "figure".
std::string ExportStem(const GameData& game, const PlayerInfo& player) {
    std::string name = SafeFileName(player.name);
    const CharacterInfo* body = game.CharacterOf(player);
    if (name.empty() && body) name = SafeFileName(body->name);
    if (name.empty()) name = "figure";
    return name + "-" + DateTimeStamp(ZUX_Input().epochMs());
}

// The figure's transparent materials blend their colour as on the screen,
// but only raise the picture's alpha (the larger wins): opaque wherever an
// opaque surface lies behind them, theirs where nothing does. The models set
// their own blend factors, so the blend equation is what is changed.
class AlphaTakesTheLarger {
public:
    AlphaTakesTheLarger()
        : on_(allegro_gl_is_extension_supported("GL_EXT_blend_equation_separate") && glBlendEquationSeparateEXT) {
        if (on_) glBlendEquationSeparateEXT(GL_FUNC_ADD, GL_MAX_EXT);
    }
    ~AlphaTakesTheLarger() {
        if (on_) glBlendEquationSeparateEXT(GL_FUNC_ADD, GL_FUNC_ADD);
    }
    AlphaTakesTheLarger(const AlphaTakesTheLarger&) = delete;
    AlphaTakesTheLarger& operator=(const AlphaTakesTheLarger&) = delete;

private:
    bool on_;
};

// Blended over the clear black, a see-through pixel holds its colour times
// its alpha; a PNG holds the colour itself.
void UndoBlackBehind(RgbaImage& picture) {
    for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        const int alpha = picture.pixels[i + 3];
        if (alpha == 0 || alpha == 255) continue;
        for (size_t c = 0; c < 3; ++c)
            picture.pixels[i + c] = static_cast<uint8_t>(std::min(255, (picture.pixels[i + c] * 255 + alpha / 2) / alpha));
    }
}

}  // namespace

bool SaveFigurePicture(const FigurePass& drawFigures, std::string* savedPath) {
    OffscreenTarget target;
    std::string error;
    RgbaImage picture;
    if (target.Begin(kPictureScale * SCREEN_W, kPictureScale * SCREEN_H, error)) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        {
            AlphaTakesTheLarger alpha;
            drawFigures();
        }
        picture = target.Read();
        target.End();
        UndoBlackBehind(picture);
    }
    std::string path;
    if (!error.empty() ||
        !WriteNewUserFile("screenshots", "gimbly3d-figure-" + DateTimeStamp(ZUX_Input().epochMs()), "png",
                          EncodePng(picture, true), path, error)) {
        ZUX_ShotFailed("Figure picture not saved: " + error);
        return false;
    }
    ZUX_Log("Figure picture saved as %s", path.c_str());
    if (savedPath) *savedPath = path;
    return true;
}

bool ExportLocalFigure(GameData& game, std::string* savedPath, std::string* failure) {
    const PlayerInfo* local = game.LocalPlayer();
    std::string glb, error, path;
    ExportSummary summary;
    if (!local) {
        error = "Unable to export: there is no figure";
    } else if (ExportFigure(game, *local, GlTextureSource(), glb, error, &summary) &&
               WriteNewUserFile("exports", ExportStem(game, *local), "glb", glb, path, error)) {
        ZUX_Log("Figure exported as %s (%d meshes, %d triangles, %d textures)", path.c_str(),
                summary.meshes, summary.triangles, summary.textures);
        if (savedPath) *savedPath = path;
        return true;
    }
    const std::string why = "Figure not exported: " + error;
    ZUX_Log("%s", why.c_str());
    if (failure) *failure = why;
    return false;
}
