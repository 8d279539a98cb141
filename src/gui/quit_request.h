// A request to quit from outside the program's own screens: the window's
// close button or a termination signal. Every screen ends at its next frame
// as if the user had left it, and the program shuts down normally.
#pragma once

// Hooks the window's close button and SIGTERM, SIGINT and SIGHUP, and turns
// off the platform library's emergency exit key (Ctrl+Alt+End), which
// would freeze the program.
void ZUX_InstallQuitHandlers();
// Also true once the window was destroyed from outside.
bool ZUX_QuitRequested();
// The window was destroyed from outside: nothing may be drawn any more, and
// the screen has nothing to be restored.
bool ZUX_WindowGone();
void ZUX_RequestQuit();
void ZUX_ClearQuitRequest();
