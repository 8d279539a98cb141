// A request to quit from outside the program's own screens: the window's
// close button or a termination signal. Every screen ends at its next frame
// as if the user had left it, and the program shuts down normally.
#pragma once

// Hooks the window's close button and SIGTERM, SIGINT and SIGHUP, and turns
// off the platform library's emergency exit key (Ctrl+Alt+End), which
// would freeze the program.
void ZUX_InstallQuitHandlers();
// Also true once the window was found destroyed from outside.
bool ZUX_QuitRequested();
// Looks whether the window still exists (once it is found gone, a quit is
// requested). ZUX_EndFrame asks before every flip: the GL driver re-reads the
// window's size at a flip, and doing that for a destroyed window corrupts its
// memory, so a lost window is never flipped again.
bool ZUX_CheckWindow();
// The window was destroyed from outside: nothing may be drawn any more, and
// the screen has nothing to be restored.
bool ZUX_WindowGone();
void ZUX_RequestQuit();
void ZUX_ClearQuitRequest();
