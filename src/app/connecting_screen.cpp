// One frame of the screen shown while a client connects: the address, the
// hint to cancel, and the spinning connecting picture.
#include "app/dialogs.h"
#include "app/settings.h"
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "net/session.h"
#include <allegro.h>

void DrawConnectingScreen(int phase, uint8_t frame) {
    ZUX_BeginFrame();
    DrawMenuBackground(true);
    if (phase == 1) {
        ZUX_Print(10, 10, ColourWhite, "Connecting to %s:%d...", gSettings.remoteServerAddress.c_str(),
                  static_cast<int>(NET_PortFromText(gSettings.remoteServerPort.c_str())));
        ZUX_Print(10, SCREEN_H - ZUX_TextHeight() - 2, ColourWhite, "Press escape to cancel...");
    } else if (phase == 2) {
        ZUX_Print(10, 10, ColourWhite,
                  "Waiting for player number from server, press escape to cancel...");
    }
    const TextureClass& image = gGame.connectingImage;
    ZUX_DrawIcon(image, (SCREEN_W - image.width) / 2, (SCREEN_H - image.height) / 2, frame, true, 255);
    ZUX_DrawLog();
    ZUX_WaitFrame();
    ZUX_EndFrame();
}
