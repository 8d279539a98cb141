// The menu background picture behind the menus, the dialogs and the connecting screen.
#include "app/dialogs.h"
#include "game/game_data.h"
#include "gui/zux_core.h"
#include <allegro.h>

void DrawMenuBackground(bool dim) {
    if (gGame.menuBackground.loaded)
        ZUX_DrawTexture(gGame.menuBackground, 0, 0, ZUX_ScreenWidth(), ZUX_ScreenHeight(), 0, false, 255);
    if (dim) ZUX_DrawRect(0, 0, ZUX_ScreenWidth() - 1, ZUX_ScreenHeight() - 1, ColourMenuBar, true, 128);
}
