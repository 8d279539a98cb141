// The editor's 3D scene: every shown figure stepped and drawn in order, and
// the picture of the local figure that a saved figure keeps.
#pragma once
#include "app/name_tags.h"
#include "game/game_data.h"
#include "gui/frame_pixels.h"

struct EditorSession;

// The sky the figures stand in.
int EditorSkyColour();

// The idle step of every shown figure, in the order they are drawn.
void StepFigures(GameData& game);

// A square of the screen, y down from the top.
struct ScreenSquare {
    int x = 0, y = 0, size = 0;
};
// Draws every shown figure with the editor's camera and view turns; `local`
// (when given) gets the square of the screen around the local figure, and
// `tags` (when given) the name tag of every figure.
void DrawFigures(GameData& game, const EditorSession& session, ScreenSquare* local = nullptr,
                 std::vector<NameTagInfo>* tags = nullptr);

// The local figure as it stands now, drawn afresh into the back buffer with
// nothing over it, read back from its square and scaled to the saved
// picture's size. Leaves the toolkit out of 2D mode; empty without a body.
RgbaImage FigurePicture(GameData& game, const EditorSession& session);
