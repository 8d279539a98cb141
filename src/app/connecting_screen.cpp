// The screen shown while a client connects (the address, the hint to cancel,
// the spinning connecting picture) and the game starts that use the settings;
// a host answers game searches on the settings' discovery port.
#include "app/dialogs.h"
#include "platform/quit_request.h"
#include "app/settings.h"
#include "game/game_data.h"
#include "platform/input_seam.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "net/connect.h"
#include "net/discovery.h"
#include "net/session.h"
#include <allegro.h>

void DrawConnectingScreen(int phase, uint8_t frame) {
    ZUX_BeginFrame();
    DrawMenuBackground(true);
    if (phase == 1) {
        ZUX_Print(10, 10, ColourWhite, "Connecting to %s:%d...", gSettings.remoteServerAddress.c_str(),
                  static_cast<int>(NET_PortFromText(gSettings.remoteServerPort.c_str())));
        ZUX_Print(10, ZUX_ScreenHeight() - ZUX_TextHeight() - 2, ColourWhite, "Press escape to cancel...");
    } else if (phase == 2) {
        ZUX_Print(10, 10, ColourWhite,
                  "Waiting for player number from server, press escape to cancel...");
    }
    const TextureClass& image = gGame.connectingImage;
    ZUX_DrawIcon(image, (ZUX_ScreenWidth() - image.width) / 2, (ZUX_ScreenHeight() - image.height) / 2, frame, true,
                 255);
    ZUX_DrawLog();
    ZUX_WaitFrame();
    ZUX_EndFrame();
}

namespace {

// Escape held: the screen freezes until the key is let go, then it cancels.
bool EscapeHeld() {
    if (ZUX_QuitRequested()) return true;
    if (!ZUX_Input().keyDown(KEY_ESC)) return false;
    while (ZUX_Input().keyDown(KEY_ESC)) ZUX_Input().poll();
    return true;
}

}  // namespace

bool StartServer() {
    if (!NET_StartServer(gSettings.localServerPort.c_str())) return false;
    // Without its discovery port a game is still served, only not found by searches.
    unsigned short port = 0;
    if (NET_ParsePort(gSettings.discoveryPort, port))
        NET_StartDiscovery(port);
    else
        ZUX_Log("Game searches are not answered: DiscoveryPort %s is no port", gSettings.discoveryPort.c_str());
    return true;
}

bool ConnectToServer() {
    const ConnectTarget target{gSettings.remoteServerAddress, gSettings.remoteServerPort, gSettings.playerName};
    return NET_ConnectToServer(target, ConnectScreens{DrawConnectingScreen, EscapeHeld});
}
