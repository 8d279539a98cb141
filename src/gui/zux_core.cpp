// Toolkit start-up and shutdown, the fixed GL state, fonts, 2D/3D switching,
// clipping and the frame boundaries.
#include "gui/zux_core.h"
#include "gui/zux_quads.h"
#include "platform/file_path.h"
#include "platform/input_seam.h"
#include "platform/quit_request.h"
#include "platform/user_paths.h"
#include "gui/zux_colours.h"
#include "gui/zux_context.h"
#include "gui/zux_input.h"
#include "gui/zux_screenshot.h"
#include <GL/glu.h>

const char* const ZUX_ERROR_LOG = "ZUX Error Log.txt";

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

bool LoadFonts(ZuxContext& ctx) {
    DATAFILE* obj = load_datafile_object(ResolvePath(kDatafile).c_str(), "_font_standard");
    if (!obj) return false;
    FONT* font = static_cast<FONT*>(obj->dat);
    ctx.standardFont = allegro_gl_convert_allegro_font_ex(font, AGL_FONT_TYPE_TEXTURED, -1.0f,
                                                          GL_ALPHA8);
    // A negative scale is a divisor of the pixel size in AllegroGL, so the
    // font at 0.8 of its size takes -1 / 0.8.
    ctx.smallFont = allegro_gl_convert_allegro_font_ex(font, AGL_FONT_TYPE_TEXTURED,
                                                       -1.0f / 0.8f, GL_ALPHA8);
    ZUX_AddGlyphAtlas(ctx.standardFont, font);
    ZUX_AddGlyphAtlas(ctx.smallFont, font);
    unload_datafile_object(obj);  // destroys the Allegro font with its wrapper
    return ctx.standardFont != nullptr;
}

void RegisterIcons() {
    const size_t first = ZUX_Context().icons.size();
    std::vector<BITMAP*> pictures;
    BITMAP* blank = create_bitmap(32, 32);
    clear_to_color(blank, ColourWhite);
    ZUX_AddIcon(blank, "(no texture)");
    pictures.push_back(blank);

    DATAFILE* dat = load_datafile(ResolvePath(kDatafile).c_str());
    for (DATAFILE* obj = dat; obj && obj->type != DAT_END; ++obj) {
        if (obj->type != DAT_BITMAP) continue;
        ZUX_AddIcon(static_cast<BITMAP*>(obj->dat), get_datafile_property(obj, DAT_NAME));
        pictures.push_back(static_cast<BITMAP*>(obj->dat));
    }
    ZUX_MakeIconAtlas(first, pictures);
    destroy_bitmap(blank);
    if (dat) unload_datafile(dat);
}

void DestroyFont(FONT* font) {
    if (!font) return;
    ZUX_RemoveGlyphAtlas(font);
    allegro_gl_destroy_font(font);
}

void DestroyFonts(ZuxContext& ctx) {
    DestroyFont(ctx.standardFont);
    DestroyFont(ctx.smallFont);
    ctx.standardFont = nullptr;
    ctx.smallFont = nullptr;
}

}  // namespace

bool ZUX_Init(int width, int height, int colourDepth, bool windowed, int framesPerSecond, bool quiet) {
    ZuxContext& ctx = ZUX_Context();
    if (ctx.initialised) ZUX_Shutdown();

    ApplyGLSettings(colourDepth, windowed);
    // makecol and the colour splitting follow the screen's depth.
    set_color_depth(colourDepth);
    if (set_gfx_mode(GFX_OPENGL, width, height, 0, 0) != 0) {
        if (!quiet) allegro_message("ZUX_Init: set_gfx_mode failed - %s", allegro_error);
        return false;
    }

    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    if (!LoadFonts(ctx)) {
        DestroyFonts(ctx);
        allegro_message("Unable to read standard font from datafile");
        set_gfx_mode(GFX_TEXT, 80, 25, 0, 0);
        return false;
    }

    ZUX_MakeColourScheme();
    ZUX_SetFrameRate(framesPerSecond);
    ZUX_ResetFocus();
    RegisterIcons();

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
    MessageLog& log = ctx.log;
    log.maxLines = 10;
    log.left = 3;
    log.top = SCREEN_H - 10 * ZUX_TextHeight() - 60;
    log.colour = ColourWhite;
    log.lifetime = 12;
    return true;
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
    DestroyFonts(ctx);
    set_gfx_mode(GFX_TEXT, 80, 25, 0, 0);
    ctx.in2D = false;
    ctx.clipActive = false;
    ctx.initialised = false;
}

bool ZUX_IsInitialised() { return ZUX_Context().initialised; }

FONT* ZUX_StandardFont() { return ZUX_Context().standardFont; }
FONT* ZUX_SmallFont() { return ZUX_Context().smallFont; }

void ZUX_SetStandardFont(FONT* font, FONT* source) {
    ZuxContext& ctx = ZUX_Context();
    if (ctx.standardFont != font) DestroyFont(ctx.standardFont);
    ctx.standardFont = font;
    ZUX_AddGlyphAtlas(font, source);
}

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
    // Integer coordinates land on pixel centres, y grows downwards.
    glOrtho(-0.375, SCREEN_W - 0.375, SCREEN_H - 0.375, -0.375, -1.0, 1.0);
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

void ZUX_EndFrame() {
    ZUX_ScreenshotFrameEnd();
    ZUX_Leave2D();
    ZUX_FlushQuads();
    if (ZUX_CheckWindow()) allegro_gl_flip();
    ZUX_DropUnusedKeys();
    ZUX_Input().endFrame();
    ZUX_ShowShotFailure();
}

void ZUX_SetClip(int x, int y, int w, int h) {
    ZUX_ClearClip();  // draws what was gathered under the old clip
    glScissor(x, SCREEN_H - y - h - 1, w, h);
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
