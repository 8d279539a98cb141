// Program entry: brings Allegro, AllegroGL, sound and the toolkit up in order,
// loads the catalogues, runs the main menu, and takes it all down again.
#include "app/command_line.h"
#include "app/load_progress.h"
#include "app/main_menu.h"
#include "app/settings.h"
#include "app/video_mode.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "platform/file_path.h"
#include "platform/input_seam.h"
#include "platform/log_file.h"
#include "platform/phase_times.h"
#include "platform/quit_request.h"
#include "platform/random_seed.h"
#include "platform/user_files.h"
#include "platform/user_paths.h"
#include "gui/cpu_mipmaps.h"
#include "gui/zux.h"
#include "net/reports.h"
#include "build_info.h"
#include <allegro.h>
#include <alleggl.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

static const char* const kMainDatafile = "Gimbly3D.dat";
static const char* const kLogFileName = "gimbly3d.log";

// Opens the screen with the settings' mode where it can work, else with the
// defaults, else in a window of 800 x 600; the settings then hold the mode
// that opened, so that is what is written back. False: nothing opened.
// windowed: this run's choice (the setting, or what the command line asked
// for just this once, which is not written back).
static bool OpenScreen(Settings& settings, bool windowed, std::string& notes) {
    int desktopWidth = 0, desktopHeight = 0;
    if (get_desktop_resolution(&desktopWidth, &desktopHeight) != 0) desktopWidth = desktopHeight = 0;
    std::string refused;
    VideoMode mode = CheckVideoMode({settings.width, settings.height, settings.bpp, windowed},
                                    desktopWidth, desktopHeight, refused);
    if (!refused.empty())
        notes = "Refused video settings " + refused + "; using " + std::to_string(mode.width) + " x " +
                std::to_string(mode.height) + " at " + std::to_string(mode.bpp) + " bits";
    if (!ZUX_Init(mode.width, mode.height, mode.bpp, mode.window, 45, true)) {
        const VideoMode fallback = FallbackVideoMode(mode);
        if (!notes.empty()) notes += "\n";
        notes += "Unable to open a " + std::to_string(mode.width) + " x " + std::to_string(mode.height) +
                 " screen; using a window of 800 x 600";
        mode = fallback;
        if (!ZUX_Init(mode.width, mode.height, mode.bpp, mode.window, 45)) return false;
    }
    settings.width = mode.width;
    settings.height = mode.height;
    settings.bpp = mode.bpp;
    if (mode.window != windowed) settings.window = mode.window;  // the fallback window
    ZUX_SetInterfaceScale(ZUX_InterfaceScaleFor(settings.interfaceScale, SCREEN_W, SCREEN_H));
    return true;
}

// The steps of a run, in their order (below main).
static bool StartAllegro();
static DATAFILE* LoadMainDatafile();
static void ReadSettings(const std::string& settingsOption, const ProgramFolder& program);
static void KeepLogInFile();
static void StartSound();
static void TellScreenNotes(const std::string& notes);
static void UseProgramFont(DATAFILE* mainData);
static void SetSceneState();
static int LoadAndRunMenu();
static bool ReopenScreen(const VideoMode& wanted, std::string& why);
static void WriteSettingsBack();
static void ReleaseAllegro(DATAFILE* mainData);
static int ShutDown(DATAFILE* mainData, int status);

int main(int argc, char** argv) {
    const CommandLine commandLine = ParseCommandLine(argc, argv);
    if (commandLine.action != CommandAction::Run)
        return AnswerCommandLine(commandLine, GIMBLY_VERSION, GIMBLY_BUILD, stdout, stderr);
    // A --config file is named from where the program was started; everything
    // else is read from the program's own folder.
    const std::string settingsOption = AbsolutePath(commandLine.settingsFile);
    const ProgramFolder program = EnterProgramFolder(GIMBLY_INSTALLED_DATA_DIR);

    StartPhaseTimes();
    srand(NewRandomSeed());

    if (!StartAllegro()) return 1;
    DATAFILE* mainData = LoadMainDatafile();
    if (!mainData) return 1;
    install_mouse();
    install_allegro_gl();

    ReadSettings(settingsOption, program);
    KeepLogInFile();
    StartSound();
    NET_InstallGameHooks(gGame);

    std::string screenNotes;
    if (!OpenScreen(gSettings, WindowedThisRun(commandLine, gSettings.window), screenNotes)) {
        fprintf(stderr, "Unable to open the screen: %s\n", allegro_error);
        ReleaseAllegro(mainData);
        return 1;
    }
    TellScreenNotes(screenNotes);
    ZUX_InstallQuitHandlers();
    UseProgramFont(mainData);
    SetSceneState();

    const int status = LoadAndRunMenu();
    WriteSettingsBack();
    return ShutDown(mainData, status);
}
END_OF_MAIN()

// Starts the platform library with its timer and keyboard (the key repeat
// at 900 ms, then every 50 ms) and the image types beyond its own.
static bool StartAllegro() {
    const ScopedPhase phase("allegro");
    if (allegro_init() != 0) {
        // Allegro leaves its error text empty when it finds no X display.
        fprintf(stderr, "Unable to initialise Allegro: %s\n",
                allegro_error[0] ? allegro_error : "no display was found (is DISPLAY set?)");
        return false;
    }
    install_timer();
    install_keyboard();
    set_keyboard_rate(900, 50);
    // Model textures and thumbnails made elsewhere are often PNG or JPEG.
    return true;
}

// The main datafile, whose first object is the program's font; null (and
// told) when it cannot be read.
static DATAFILE* LoadMainDatafile() {
    const ScopedPhase phase("main datafile");
    DATAFILE* mainData = load_datafile(ResolvePath(kMainDatafile).c_str());
    if (!mainData) allegro_message("Unable to load %s", kMainDatafile);
    return mainData;
}

// Reads the settings from the --config file or the usual settings file, and
// puts the user's own files (figures, screenshots, exports, extras) beside
// them, or in the desktop's data folder for an installed program.
static void ReadSettings(const std::string& settingsOption, const ProgramFolder& program) {
    gSettings.fileName = settingsOption.empty() ? SettingsFile(gSettings.fileName) : settingsOption;
    LoadSettings(gSettings);
    if (!program.installed) {
        const size_t slash = gSettings.fileName.find_last_of("/\\");
        SetUserFilesRoot(slash == std::string::npos ? std::string() : gSettings.fileName.substr(0, slash));
    }
}

// The message log's file, beside the settings (in the user data folder when
// installed); made when first asked for, once the settings have said where.
static LogFile& ProgramLogFile() {
    static LogFile file(UserDataFile(kLogFileName));
    return file;
}

// Every line the message log shows from here on is kept in the log's file
// too, written once a frame. A failure to write it is told once, in the
// message log, and the file is then left alone.
static void KeepLogInFile() {
    LogFile& file = ProgramLogFile();
    ZUX_SetLogSink({[&file](const std::string& text) { file.Append(text, ZUX_Input().epochMs()); },
                    [&file] {
                        if (file.Flush()) return;
                        const std::string error = file.TakeError();
                        if (!error.empty()) ZUX_Log("%s", error.c_str());
                    }});
}

// Installs sound when the settings ask for it; the game plays its sounds
// only when the driver is there.
static void StartSound() {
    const ScopedPhase phase("sound driver");
    gGame.sound.available = false;
    gGame.sound.volume = gSettings.soundVolume;
    if (gSettings.soundEnabled) {
        if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, "") != 0)
            allegro_message("%s", allegro_error);
        else
            gGame.sound.available = true;
    }
}

// What OpenScreen had to change, on standard error and in the message log,
// one line of the log each.
static void TellScreenNotes(const std::string& notes) {
    if (notes.empty()) return;
    fprintf(stderr, "%s\n", notes.c_str());
    ZUX_LogLines(notes);
}

// The program's own font (the main datafile's first object) as the toolkit's
// standard font, with the message log placed for its height.
static void UseProgramFont(DATAFILE* mainData) {
    const ScopedPhase phase("program font");
    const CpuMipmaps cpuMipmaps(nullptr);  // as for the toolkit's fonts (gui/zux_core.cpp)
    FONT* textFont = allegro_gl_convert_allegro_font_ex(static_cast<FONT*>(mainData[0].dat),
                                                        AGL_FONT_TYPE_TEXTURED, -1.0f, GL_ALPHA8);
    if (textFont) {
        ZUX_SetStandardFont(textFont, static_cast<FONT*>(mainData[0].dat));
        ZUX_SetLogTop(ZUX_ScreenHeight() - text_height(textFont) * 10 - 60);
    }
}

// The GL state the 3D views rely on: mipmapped textures from here on,
// back faces culled, smooth shading.
static void SetSceneState() {
    allegro_gl_use_mipmapping(TRUE);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
}

// The start's content load, while the menu runs (see app/load_progress.h).
static BackgroundContentLoad* gContentLoad = nullptr;

// A game needs all of the content: what is not loaded yet loads first. A
// load that failed ends the menu instead, and the program tells why.
static bool ContentLoaded() { return !gContentLoad || gContentLoad->Finish(); }
static void RunEditorWithContent(GameData& game) {
    if (ContentLoaded()) DefaultFrontEndHooks().runEditor(game);
}
static bool StartServerWithContent() { return ContentLoaded() && DefaultFrontEndHooks().startServer(); }
static bool ConnectWithContent() { return ContentLoaded() && DefaultFrontEndHooks().connectToServer(); }
static bool ReopenScreen(const VideoMode& wanted, std::string& why);

// Runs the main menu until the user leaves it, from the moment its
// background is loaded, with the catalogues loading behind it; the exit
// status (1 when the content did not load, which is shown in an error box).
static int LoadAndRunMenu() {
    BackgroundContentLoad load(gGame);
    const bool started = load.Start();
    if (started) {
        gContentLoad = &load;
        FrontEndHooks hooks = DefaultFrontEndHooks();
        hooks.runEditor = RunEditorWithContent;
        hooks.startServer = StartServerWithContent;
        hooks.connectToServer = ConnectWithContent;
        hooks.reopenScreen = ReopenScreen;
        MarkPhase("menu");
        RunMainMenu(hooks);
        gContentLoad = nullptr;
    }
    if (!started || load.Failed()) {
        if (load.AskedToQuit()) ZUX_ClearQuitRequest();
        fprintf(stderr, "%s\n", gGame.loadError.c_str());
        ZUX_ErrorBox("%s", gGame.loadError.c_str());
        return 1;
    }
    UnloadAllCatalogues(gGame);
    return 0;
}

// A screen opened anew from the Options screen: everything the GL context
// held goes with it and is made again in the new one, as at start-up: the
// toolkit's fonts, icons and atlases (ZUX_Reopen), the program's font, the
// scene's GL state, and every catalogue's textures and display lists (loaded
// again behind the progress bar, as Reload Data does). When the mode does not
// open, the screen before comes back and `why` says so.
static bool ReopenScreen(const VideoMode& wanted, std::string& why) {
    // The catalogues load again in the new screen: a load still going on
    // behind the menu ends first.
    if (!ContentLoaded()) {
        why = gGame.loadError;
        return false;
    }
    const VideoMode before{SCREEN_W, SCREEN_H, gSettings.bpp, ZUX_Windowed()};
    UnloadAllCatalogues(gGame);
    // As at start-up, the toolkit's own textures are made without mipmaps.
    allegro_gl_use_mipmapping(FALSE);
    const bool opened = ZUX_Reopen(wanted.width, wanted.height, wanted.bpp, wanted.window);
    if (!opened) {
        why = allegro_error[0] ? allegro_error : "the display refused it";
        const VideoMode fallback = FallbackVideoMode(before);
        if (!ZUX_Reopen(before.width, before.height, before.bpp, before.window) &&
            !ZUX_Reopen(fallback.width, fallback.height, fallback.bpp, fallback.window)) {
            fprintf(stderr, "Unable to open the screen again: %s\n", allegro_error);
            ZUX_RequestQuit();  // nothing to draw on: the program ends
            return false;
        }
    }
    ZUX_SetInterfaceScale(ZUX_InterfaceScaleFor(gSettings.interfaceScale, SCREEN_W, SCREEN_H));
    ZUX_InstallQuitHandlers();
    if (DATAFILE* mainData = LoadMainDatafile()) {
        UseProgramFont(mainData);
        unload_datafile(mainData);
    }
    SetSceneState();
    bool loaded;
    {
        LoadProgressScreen progress(gGame);
        loaded = LoadAllCatalogues(gGame);
    }
    if (!loaded) ZUX_ErrorBox("%s", gGame.loadError.c_str());
    return opened;
}

// Writes the settings back. A failure is told on standard error and, while
// the screen is there and nobody asked the program to end, in an error box
// that waits for the user before the program ends.
static void WriteSettingsBack() {
    std::string saveError;
    if (SaveSettings(gSettings, &saveError)) return;
    fprintf(stderr, "Unable to save the settings: %s\n", saveError.c_str());
    if (!ZUX_QuitRequested()) ZUX_ErrorBox("Unable to save the settings: %s", saveError.c_str());
}

// What the platform library holds for the program: its main datafile and
// the sound driver.
static void ReleaseAllegro(DATAFILE* mainData) {
    unload_datafile(mainData);
    if (gGame.sound.available) remove_sound();
}

// Takes the toolkit and the platform library down and ends with the status.
static int ShutDown(DATAFILE* mainData, int status) {
    // The lines since the last frame (a lost window ends without the destructors).
    ProgramLogFile().Flush();
    const bool windowGone = ZUX_WindowGone();
    if (!windowGone) ZUX_Shutdown();
    ReleaseAllegro(mainData);
    if (windowGone) {
        // The platform library's own exit would still unmap the lost window,
        // which X answers with an error that ends the process badly.
        fflush(nullptr);
        _exit(status);
    }
    return status;
}
