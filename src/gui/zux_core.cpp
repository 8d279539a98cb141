// Toolkit start-up and shutdown, the fixed GL state, 2D/3D switching,
// clipping and the start of a frame.
#include "gui/zux_core.h"
#include "gui/cpu_mipmaps.h"
#include "gui/zux_quads.h"
#include "platform/phase_times.h"
#include "platform/user_paths.h"
#include "gui/zux_context.h"
#include "gui/zux_input.h"
#include <GL/glu.h>

namespace {

const char* const kDatafile = "ZUX.dat";

void ApplyGLSettings(int colourDepth, bool windowed) {
    allegro_gl_clear_settings();
    allegro_gl_set(AGL_COLOR_DEPTH, colourDepth);
    allegro_gl_set(AGL_DOUBLEBUFFER, 1);
    allegro_gl_set(AGL_Z_DEPTH, 24);
    allegro_gl_set(AGL_WINDOWED, windowed ? TRUE : FALSE);
    allegro_gl_set(AGL_RENDERMETHOD, 1);
    allegro_gl_set(AGL_SUGGEST, AGL_COLOR_DEPTH | AGL_DOUBLEBUFFER | AGL_Z_DEPTH |
                                    AGL_RENDERMETHOD | (windowed ? AGL_WINDOWED : AGL_FULLSCREEN));
}

}  // namespace

bool ZUX_Init(int width, int height, int colourDepth, bool windowed, int framesPerSecond, bool quiet) {
    ZuxContext& ctx = ZUX_Context();
    if (ctx.initialised) ZUX_Shutdown();

    ApplyGLSettings(colourDepth, windowed);
    // makecol and the colour splitting follow the screen's depth.
    set_color_depth(colourDepth);
    const bool opened = [&] {
        const ScopedPhase phase("screen");
        return set_gfx_mode(GFX_OPENGL, width, height, 0, 0) == 0;
    }();
    if (!opened) {
        if (!quiet) allegro_message("ZUX_Init: set_gfx_mode failed - %s", allegro_error);
        return false;
    }

    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    const bool fonts = [] {
        const ScopedPhase phase("toolkit fonts");
        // AllegroGL's own font textures are only measured with (the glyph
        // atlases draw the text), so GLU's levels serve.
        const CpuMipmaps cpuMipmaps(nullptr);
        return ZUX_LoadFonts(kDatafile);
    }();
    if (!fonts) {
        ZUX_DestroyFonts();
        allegro_message("Unable to read standard font from datafile");
        set_gfx_mode(GFX_TEXT, 80, 25, 0, 0);
        return false;
    }

    ZUX_MakeColourScheme();
    ZUX_SetFrameRate(framesPerSecond);
    ZUX_ResetFocus();
    {
        const ScopedPhase phase("icons");
        ZUX_RegisterIcons(kDatafile);
    }

    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(48.0, static_cast<double>(SCREEN_W) / static_cast<double>(SCREEN_H), 1.0,
                   8192.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    ctx.initialised = true;
    ctx.errorLogged = false;
    ctx.in2D = false;
    ctx.clipActive = false;
    ctx.windowed = windowed;
    MessageLog& log = ctx.log;
    log.maxLines = 10;
    log.left = 3;
    log.top = ZUX_ScreenHeight() - 10 * ZUX_TextHeight() - 60;
    log.colour = ColourWhite;
    log.lifetime = 12;
    return true;
}

bool ZUX_Reopen(int width, int height, int colourDepth, bool windowed) {
    ZuxContext& ctx = ZUX_Context();
    // The user hears about the error log once, when the program ends.
    const bool errors = ctx.errorLogged;
    ctx.errorLogged = false;
    const bool opened = ZUX_Init(width, height, colourDepth, windowed, ctx.frameRate, true);
    ctx.errorLogged = errors || ctx.errorLogged;
    return opened;
}

void ZUX_Shutdown() {
    ZuxContext& ctx = ZUX_Context();
    if (!ctx.initialised) return;
    ZUX_FlushQuads();
    ZUX_ClearIcons();
    ctx.tooltips.clear();
    if (ctx.errorLogged)
        allegro_message("ZUX generated 1 or more error messages, view \"%s\" for details",
                        UserDataFile(ZUX_ERROR_LOG).c_str());
    ZUX_DestroyFonts();
    set_gfx_mode(GFX_TEXT, 80, 25, 0, 0);
    ctx.in2D = false;
    ctx.clipActive = false;
    ctx.initialised = false;
}

bool ZUX_IsInitialised() { return ZUX_Context().initialised; }
bool ZUX_Windowed() { return ZUX_Context().windowed; }

void ZUX_BeginFrame() {
    ZUX_FlushQuads();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ZUX_Enter2D();
}

void ZUX_ClearScreen(int colour) {
    ZUX_FlushQuads();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(getr(colour) / 255.0f, getg(colour) / 255.0f, getb(colour) / 255.0f, 1.0f);
}

void ZUX_Enter2D() {
    ZuxContext& ctx = ZUX_Context();
    if (ctx.in2D) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Integer coordinates land on pixel centres, y grows downwards; one unit
    // is one interface pixel, f screen pixels each way, so the interface's
    // pixel (x, y) covers exactly the screen's f x f block at (f x, f y).
    const double f = ZUX_InterfaceScale();
    const double nudge = 0.375 / f;  // three eighths of a screen pixel
    glOrtho(-nudge, SCREEN_W / f - nudge, SCREEN_H / f - nudge, -nudge, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    ctx.in2D = true;
}

void ZUX_Leave2D() {
    ZuxContext& ctx = ZUX_Context();
    if (!ctx.in2D) return;
    ZUX_FlushTooltips();
    ZUX_DrawPointer();
    ZUX_FlushQuads();
    ZUX_ClearClip();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    ctx.in2D = false;
}

void ZUX_SetClip(int x, int y, int w, int h) {
    ZUX_ClearClip();  // draws what was gathered under the old clip
    // The interface rows y + 1 .. y + h (GL counts rows from the bottom).
    const int f = ZUX_InterfaceScale();
    glScissor(x * f, SCREEN_H - (y + h + 1) * f, w * f, h * f);
    glEnable(GL_SCISSOR_TEST);
    ZUX_Context().clipActive = true;
}

void ZUX_ClearClip() {
    ZUX_FlushQuads();
    ZuxContext& ctx = ZUX_Context();
    if (!ctx.clipActive) return;
    glDisable(GL_SCISSOR_TEST);
    ctx.clipActive = false;
}
