// Program entry: brings Allegro, AllegroGL, sound and the toolkit up in order,
// loads the catalogues, runs the main menu, and takes it all down again.
#include "app/command_line.h"
#include "app/main_menu.h"
#include "app/settings.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "gui/file_path.h"
#include "gui/user_paths.h"
#include "gui/zux.h"
#include "build_info.h"
#include <allegro.h>
#include <alleggl.h>
#include <jpgalleg.h>
#include <loadpng.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>

static const char* const kMainDatafile = "Gimbly3D.dat";

int main(int argc, char** argv) {
    const CommandLine commandLine = ParseCommandLine(argc, argv);
    if (commandLine.action != CommandAction::Run)
        return AnswerCommandLine(commandLine, GIMBLY_VERSION, GIMBLY_BUILD, stdout, stderr);
    // A --config file is named from where the program was started; everything
    // else is read from the program's own folder.
    const std::string settingsOption = AbsolutePath(commandLine.settingsFile);
    EnterProgramFolder(GIMBLY_INSTALLED_DATA_DIR);

    srand(static_cast<unsigned>(time(nullptr)));

    if (allegro_init() != 0) {
        fprintf(stderr, "Unable to initialise Allegro: %s\n", allegro_error);
        return 1;
    }
    install_timer();
    install_keyboard();
    set_keyboard_rate(900, 50);
    // Model textures and thumbnails made elsewhere are often PNG or JPEG.
    register_png_file_type();
    jpgalleg_init();

    DATAFILE* mainData = load_datafile(ResolvePath(kMainDatafile).c_str());
    if (!mainData) {
        allegro_message("Unable to load %s", kMainDatafile);
        return 1;
    }
    install_mouse();
    install_allegro_gl();

    gSettings.fileName = settingsOption.empty() ? SettingsFile(gSettings.fileName) : settingsOption;
    LoadSettings(gSettings);

    gSoundAvailable = false;
    if (gSettings.soundEnabled) {
        if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, "") != 0)
            allegro_message("%s", allegro_error);
        else
            gSoundAvailable = true;
    }

    if (!ZUX_Init(gSettings.width, gSettings.height, gSettings.bpp,
                  WindowedThisRun(commandLine, gSettings.window), 45))
        return 0;

    FONT* textFont = allegro_gl_convert_allegro_font_ex(static_cast<FONT*>(mainData[0].dat),
                                                        AGL_FONT_TYPE_TEXTURED, -1.0f, GL_ALPHA8);
    if (textFont) {
        ZUX_SetStandardFont(textFont, static_cast<FONT*>(mainData[0].dat));
        ZUX_SetLogTop(SCREEN_H - text_height(textFont) * 10 - 60);
    }
    allegro_gl_use_mipmapping(TRUE);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);

    if (!LoadAllCatalogues(gGame)) {
        ZUX_MessageBox("%s", gGame.loadError.c_str());
    } else {
        RunMainMenu();
        UnloadAllCatalogues(gGame);
    }

    SaveSettings(gSettings);
    ZUX_Shutdown();
    unload_datafile(mainData);
    if (gSoundAvailable) remove_sound();
    return 0;
}
END_OF_MAIN()
