// The quit request. A signal handler may only set a flag of this type,
// which is why it lives here on its own and not in the toolkit's context.
// A window destroyed by another client sends the program nothing it hears,
// so the window is looked for before every flip.
#include "platform/quit_request.h"
#include <allegro.h>
#include <xalleg.h>
#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t gQuitRequested = 0;
bool gWindowGone = false;

void OnSignal(int) { gQuitRequested = 1; }
void OnCloseButton() { gQuitRequested = 1; }

// Once the window is gone, the X requests still made for it on the way out
// (swapping, destroying it) fail harmlessly instead of ending the process.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool WindowExists() {
    Display* display = _xwin.display;
    const Window window = _xwin.window;
    if (!display || window == None) return true;  // no X window to lose (tests, tools)
    XLOCK();
    XSync(display, False);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
    XWindowAttributes attributes;
    const bool exists = XGetWindowAttributes(display, window, &attributes) != 0;
    XSync(display, False);
    if (exists) XSetErrorHandler(previous);
    XUNLOCK();
    return exists;
}

}  // namespace

void ZUX_InstallQuitHandlers() {
    three_finger_flag = FALSE;
    set_close_button_callback(OnCloseButton);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool ZUX_QuitRequested() { return gQuitRequested != 0; }

bool ZUX_CheckWindow() {
    if (!gWindowGone && system_driver) {
        gWindowGone = !WindowExists();
        if (gWindowGone) gQuitRequested = 1;
    }
    return !gWindowGone;
}

bool ZUX_WindowGone() { return gWindowGone; }
void ZUX_RequestQuit() { gQuitRequested = 1; }
void ZUX_ClearQuitRequest() { gQuitRequested = 0; }
