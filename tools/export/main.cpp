// gimbly3d-export [--floor] FIGURE.ini OUT.glb: a saved figure as the editor's
// Export Figure writes it, from the catalogues under data/ in the current
// folder, without a display (for scripts and tests).
#include "game/figure_file.h"
#include "game/figure_store.h"
#include "platform/file_path.h"
#include "platform/user_files.h"
#include "figure/figure_export.h"
#include "game/catalogue.h"
#include "figure/figure_textures.h"
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Converts one saved figure to a GLB file in a single pass. main handles the arguments and starts
// Allegro without a display; Export then reads the figure, loads the catalogues, lets Dress turn
// the saved record into a PlayerInfo, builds the model in memory and writes it out. Each step
// depends on the one before, and the first failure is printed by Fail and becomes exit status 1.
// The output file is touched last, after everything else has succeeded.
const char* const kUsage =
    "usage: gimbly3d-export [--floor] FIGURE.ini OUT.glb\n"
    "\n"
    "Writes a saved figure (the [figure] file Save Figure writes) as one binary\n"
    "glTF 2.0 model, as the editor's Export Figure does: every part placed as\n"
    "drawn, materials, textures embedded as PNG, and an animated body's\n"
    "skeleton and animation. The catalogues are read from data/ in the current\n"
    "folder; no display is needed. 1 unit of the program is 1 cm.\n"
    "\n"
    "  --floor   stand the figure on the floor (y = 0) as in a network game;\n"
    "            without it the body is centred, as in the single-player editor\n"
    "  --help    print this and exit\n"
    "\n"
    "Exit status: 0 written, 1 not written (the reason is printed), 2 wrong use.\n";

int Fail(const std::string& message) {
    fprintf(stderr, "gimbly3d-export: %s\n", message.c_str());
    return 1;
}

struct Options {
    bool floor = false;
    std::string figure, out;
};

// Options and file names may be mixed in any order; the first name is the figure and the second
// the output. False means wrong use: an unknown option, a third name, or fewer than two names
// without --help.
bool ParseArguments(int argc, char** argv, Options& options, bool& help) {
    help = false;
    std::string files[2];
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--floor") {
            options.floor = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return false;
        } else if (count < 2) {
            files[count++] = arg;
        } else {
            return false;
        }
    }
    options.figure = files[0];
    options.out = files[1];
    // Help needs no file names, but an unknown option after it still counts as wrong use because
    // the loop has already returned.
    return help || count == 2;
}

// The player wearing the saved figure with its looks; false with the entries that the
// catalogues do not have (or lost when an entry before them failed).
bool Dress(const GameData& game, const FigureRecord& figure, PlayerInfo& player, std::string& error) {
    const ResolvedFigure resolved = ResolveFigure(game, figure);
    // Refuses the whole figure if even one entry is missing, listing them all at once together
    // with any load error that may explain the gap.
    if (!resolved.missing.empty()) {
        error = "not in the catalogues:";
        for (const std::string& m : resolved.missing) error += "\n  " + m;
        if (!game.loadError.empty()) error += "\n(" + game.loadError + ")";
        return false;
    }
    player = PlayerInfo();
    player.name = figure.name;
    player.bodyIndex = resolved.index[CategoryCharacter];
    // Starts at 1 because the body has its own field, bodyIndex; the looks below cover every
    // category, so that loop starts at 0.
    for (int c = 1; c < kCategoryCount; ++c) player.Part(static_cast<PartCategory>(c)) = resolved.index[c];
    // The looks as the file has them, within their ranges (as the editor would load them).
    for (int c = 0; c < kCategoryCount; ++c) player.looks[c] = resolved.looks[c];
    return true;
}

// Whether two paths name one file, however spelt: the same device and inode
// when both exist, or the same place once links, "." and ".." are resolved.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    const fs::path first = ResolvePath(a), second = ResolvePath(b);
    std::error_code failed;
    // Catches two names for one existing file, including hard links, which comparing path text
    // would miss.
    if (fs::equivalent(first, second, failed)) return true;
    // The output often does not exist yet; weakly_canonical resolves the part of the path that
    // does and tidies the rest, so "new.glb" and "./x/../new.glb" compare equal.
    const fs::path left = fs::weakly_canonical(first, failed);
    if (failed) return false;
    const fs::path right = fs::weakly_canonical(second, failed);
    // Paths that cannot be resolved count as different.
    return !failed && left == right;
}

int Export(const Options& options) {
    // Comes before any reading or writing, since the output would replace the user's saved figure.
    if (SameFile(options.figure, options.out))
        return Fail(options.figure + " and " + options.out + " are the same file: the figure would be overwritten");
    std::string error;
    FigureRecord figure;
    if (!ReadSavedFigure(options.figure, figure, error)) return Fail(options.figure + ": " + error);

    // Opened only to see whether it is there, so that a run from the wrong folder gets a message
    // saying what to do.
    if (FILE* catalogue = OpenFile("data\\characters.ini", "rb"))
        fclose(catalogue);
    else
        return Fail("no data/characters.ini in the current folder (run it where the catalogues are, e.g. build/dist)");
    GameData game;
    game.mode = options.floor ? ModeNone : ModeSingle;
    CatalogueOptions withoutDisplay;
    // Must be set before the catalogues load, as this program opens no graphics mode.
    withoutDisplay.display = false;
    if (!LoadAllCatalogues(game, withoutDisplay)) return Fail(game.loadError);
    PlayerInfo player;
    int status = 0;
    std::string glb;
    ExportSummary summary;
    // Textures are looked up through each model's source path rather than taken from a display.
    const TextureSource textures = FileTextureSource([](const ModelResource& model) { return model.sourcePath; });
    // Each condition runs only if the ones before it succeeded, and no branch returns, so the
    // unload below is reached after success and failure alike.
    if (!Dress(game, figure, player, error))
        status = Fail(options.figure + ": " + error);
    else if (!ExportFigure(game, player, textures, glb, error, &summary))
        status = Fail(error);
    else if (!WriteFileAtomically(options.out, glb, error))
        status = Fail(error);
    else
        printf("Wrote %s: %d meshes, %d vertices, %d triangles, %d materials, %d textures, %d joints, %d keys\n",
               options.out.c_str(), summary.meshes, summary.vertices, summary.triangles,
               summary.materials, summary.textures, summary.joints, summary.keys);
    UnloadAllCatalogues(game);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help = false;
    // Arguments are settled before Allegro starts, so wrong use and --help work without it. Wrong
    // use prints to stderr with status 2; requested help goes to stdout with status 0.
    if (!ParseArguments(argc, argv, options, help)) {
        fputs(kUsage, stderr);
        return 2;
    }
    if (help) {
        fputs(kUsage, stdout);
        return 0;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return Fail("unable to start Allegro");
    const int status = Export(options);
    fflush(stdout);
    return status;
}
END_OF_MAIN()
