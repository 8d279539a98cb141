// The editor's camera and the reset of the view state it starts from.
#include "app/editor_view.h"
#include "app/editor_session.h"
#include "game/game_data.h"
#include "gui/zux_scale.h"
#include <GL/gl.h>
#include <GL/glu.h>
#include <allegro.h>

ScreenArea FreeArea(const EditorSession& session) {
    const PickerBar& picker = session.pickers.bars[0];  // every bar stands in the same place
    ScreenArea area;
    area.left = picker.x + picker.width;
    area.top = session.toolbar.y + session.toolbar.height;
    area.right = ZUX_ScreenWidth();
    area.bottom = ZUX_ScreenHeight();
    return area;
}

// Picker and toolbar edges come from FreeArea in interface pixels and are multiplied up: at a
// scale of 2 a left edge of 130 becomes 260. The right and bottom edges are the caller's, already
// in screen pixels, so they must not be multiplied as well.
ScreenArea RowArea(const EditorSession& session, int screenW, int screenH) {
    // The widgets stand in interface pixels, the row in screen pixels.
    const int f = ZUX_InterfaceScale();
    ScreenArea area = FreeArea(session);
    area.left *= f;
    area.top *= f;
    area.right = screenW;
    area.bottom = screenH;
    return area;
}

ScreenPoint ProjectToScreen(double x, double y, double z) {
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    ScreenPoint point;
    double depth = 0;
    // When the projection fails the point goes back with inView still false and its y not turned
    // over.
    if (gluProject(x, y, z, model, projection, viewport, &point.x, &point.y, &depth) != GL_TRUE) return point;
    // GL counts window rows up from the bottom, the screen down from the top: on a screen 600
    // high, 0 becomes 599 and 599 becomes 0.
    point.y = SCREEN_H - 1 - point.y;
    // Only the depth is tested, against the near and far planes. A point in view by this flag can
    // still lie left, right, above or below the screen.
    point.inView = depth >= 0.0 && depth <= 1.0;
    return point;
}

ViewCamera EditorCamera(GameData& game, const EditorSession& session) {
    if (game.mode != ModeSingle) {
        const int count = static_cast<int>(game.roster.size());
        return RowCamera(count, SCREEN_W, SCREEN_H, RowArea(session, SCREEN_W, SCREEN_H));
    }
    ViewCamera camera;
    camera.eye = game.cameraEye;
    const PlayerInfo* local = game.LocalPlayer();
    const CharacterInfo* body = local ? game.CharacterOf(*local) : nullptr;
    // Without a body the camera keeps its default target.
    if (body) camera.target = body->target;
    return camera;
}

// Also drops the turns the user gave the view, so the figure actions call it only when the body
// has changed.
void ResetView(GameData& game, EditorSession& session) {
    const PlayerInfo* local = game.LocalPlayer();
    const CharacterInfo* body = local ? game.CharacterOf(*local) : nullptr;
    game.cameraEye = body ? body->camera : Vector3(0.0f, 0.0f, -500.0f);
    game.sway = 0.0f;
    game.swayTarget = 0.0f;
    game.cameraZTarget = 0.0f;
    game.viewRotation = Vector3();
    const char* suffix = game.mode == ModeServer   ? " (server mode)"
                         : game.mode == ModeClient ? " (connected to server)"
                                                   : "";
    session.toolbar.SetTitle("%s%s", body ? body->name.c_str() : "", suffix);
}
