// The drawing tools' window, catalogues and off-screen pictures.
#include "drawing_session.h"
#include "game/catalogue.h"
#include "gui/zux_core.h"
#include "gui/zux_offscreen.h"
#include "platform/user_files.h"
#include <allegro.h>
#include <alleggl.h>
#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {
// An empty folder for the user's files while the session lasts: the
// pictures show the shipped content only, never someone's extras/.
std::string gUserFolder;
}  // namespace

// Changes the process's working folder, so relative paths used afterwards resolve inside
// programFolder; a caller with a relative output path must make it absolute first, as the contact
// sheet tool does.
bool OpenDrawingSession(const char* tool, const std::string& programFolder, int width, int height) {
    if (allegro_init() != 0 || chdir(programFolder.c_str()) != 0) {
        fprintf(stderr, "%s: cannot start in %s\n", tool, programFolder.c_str());
        return false;
    }
    // A writable array, because mkdtemp replaces the six X's in place with the name it made.
    char folder[] = "/tmp/gimbly-drawing-XXXXXX";
    if (!mkdtemp(folder)) {
        fprintf(stderr, "%s: no folder for the user's files\n", tool);
        return false;
    }
    // Set before the catalogues load below, so that loading already sees the empty folder.
    gUserFolder = folder;
    SetUserFilesRoot(gUserFolder);
    install_timer();
    install_keyboard();
    install_mouse();
    install_allegro_gl();
    if (!ZUX_Init(width, height, 32, true, 45, true)) {
        fprintf(stderr, "%s: no OpenGL window\n", tool);
        return false;
    }
    // The GL settings from here on need the context that comes with the window, so they follow
    // ZUX_Init.
    allegro_gl_use_mipmapping(TRUE);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    gGame.sound.available = false;
    if (!LoadAllCatalogues(gGame)) {
        fprintf(stderr, "%s: the catalogues do not load: %s\n", tool, gGame.loadError.c_str());
        return false;
    }
    gGame.mode = ModeSingle;
    return true;
}

// The folder goes last, and the error_code overload keeps a failed removal from throwing.
void CloseDrawingSession() {
    UnloadAllCatalogues(gGame);
    ZUX_Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(gUserFolder, ec);
}

// With supersample 4, a 120 x 120 picture is drawn at 480 x 480 and averages down to smoother
// edges. Colours are given as 0 to 255.
RgbaImage DrawOffscreen(int width, int height, int supersample, int red, int green, int blue,
                        const std::function<void()>& draw) {
    OffscreenTarget target;
    std::string error;
    if (!target.Begin(width * supersample, height * supersample, error)) {
        fprintf(stderr, "no off-screen picture: %s\n", error.c_str());
        return RgbaImage();
    }
    glClearColor(red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    draw();
    glFinish();
    // The pixels are copied out while the target is still current, before End.
    const RgbaImage big = target.Read();
    target.End();
    return ScaleImage(big, width, height);
}

// parts must hold kPartCount catalogue indices. The body has its own index, so slot c belongs to
// category c + 1: the eyes are parts[0].
PlayerInfo FigureOf(int body, const int parts[kPartCount]) {
    PlayerInfo player;
    player.bodyIndex = body;
    for (int c = 0; c < kPartCount; ++c) player.partIndex[c] = parts[c];
    return player;
}
