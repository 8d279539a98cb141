// gimbly-figure-shot DIST_DIR OUT_PREFIX: loads the shipped catalogues the way
// the program does and renders every body wearing a full set of parts, from
// the body's own camera and turned aside, into OUT_PREFIX<body>_<view>.tga.
// For looking at the content; needs an X display.
#include "image.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "platform/input_seam.h"
#include "gui/zux_core.h"
#include "figure/figure.h"
#include <allegro.h>
#include <alleggl.h>
#include <GL/gl.h>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool Shot(PlayerInfo& player, const CharacterInfo& body, float turn, const std::string& out) {
    glViewport(0, 0, SCREEN_W, SCREEN_H);
    glClearColor(161 / 255.0f, 214 / 255.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ViewCamera camera;
    camera.eye = body.camera;
    camera.target = body.target;
    SetupView3D(camera);
    {
        SceneLights lights;
        glPushMatrix();
        glRotatef(turn, 0, 1, 0);
        DrawFigure(player, 0, 0, 0);
        glPopMatrix();
    }
    glFinish();
    std::vector<uint8_t> rows(size_t(SCREEN_W) * SCREEN_H * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, SCREEN_W, SCREEN_H, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    allegro_gl_flip();
    return WriteTgaRows(out, SCREEN_W, SCREEN_H, rows);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: gimbly-figure-shot DIST_DIR OUT_PREFIX\n");
        return 2;
    }
    std::string prefix = argv[2];
    if (prefix[0] != '/') prefix = std::string(getcwd(nullptr, 0)) + "/" + prefix;
    if (allegro_init() != 0 || chdir(argv[1]) != 0) return 1;
    install_timer();
    install_keyboard();
    install_mouse();
    install_allegro_gl();
    if (!ZUX_Init(640, 480, 32, true, 45)) return 1;
    allegro_gl_use_mipmapping(TRUE);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    int64_t start = ZUX_NowMs();
    if (!LoadAllCatalogues(gGame)) {
        fprintf(stderr, "load failed: %s\n", gGame.loadError.c_str());
        return 1;
    }
    printf("catalogues loaded in %lld ms\n", static_cast<long long>(ZUX_NowMs() - start));
    gGame.mode = ModeSingle;
    bool ok = true;
    for (size_t b = 0; b < gGame.characters.size(); ++b) {
        PlayerInfo player;
        player.bodyIndex = int32_t(b);
        // A different set of parts on every body, so each part is seen somewhere.
        for (int c = 1; c <= kPartCount; ++c)
            player.Part(PartCategory(c)) = int32_t(b) % gGame.CatalogueSize(PartCategory(c));
        const CharacterInfo& body = gGame.characters[b];
        for (float turn : {0.0f, 40.0f, 90.0f}) {
            std::string out = prefix + std::to_string(b) + "_" + std::to_string(int(turn)) + ".tga";
            ok = Shot(player, body, turn, out) && ok;
        }
    }
    UnloadAllCatalogues(gGame);
    ZUX_Shutdown();
    return ok ? 0 : 1;
}
END_OF_MAIN()
