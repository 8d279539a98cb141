// The editor's view: the camera of a frame (the body's own in single player,
// the network row fitted between the picker and the screen's edges in a
// network game) and the view state's reset.
#pragma once
#include "figure/figure.h"

struct GameData;
struct EditorSession;

// What the editor's widgets leave of a screenW x screenH screen for the row:
// right of the picker bar and below the toolbar.
ScreenArea RowArea(const EditorSession& session, int screenW, int screenH);
// The same in interface pixels, for the 2D widgets that stand in it (the
// player list, the chat box).
ScreenArea FreeArea(const EditorSession& session);
// Where a point shows on the screen under the current GL matrices, in
// pixels from the top-left corner; inView is false for one behind the eye.
struct ScreenPoint {
    double x = 0, y = 0;
    bool inView = false;
};
ScreenPoint ProjectToScreen(double x, double y, double z);

// The camera of this frame: the body's view in single player, the row view otherwise.
ViewCamera EditorCamera(GameData& game, const EditorSession& session);
// Sets the camera and animation state from the local player's body, and the
// toolbar's title to the body's name and the network mode.
void ResetView(GameData& game, EditorSession& session);
