// gimbly-example-figures PROGRAM_DIR: dresses the example figures from the
// catalogues in PROGRAM_DIR/data and saves each the way the editor saves a
// figure (its text and its 128 x 128 picture, drawn by the editor's own
// code) into PROGRAM_DIR/data/figures/. Needs an X display.
#include "drawing_session.h"
#include "app/editor.h"
#include "app/editor_scene.h"
#include "app/editor_session.h"
#include "app/editor_view.h"
#include "game/figure_store.h"
#include "gui/zux_core.h"
#include <allegro.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A figure by the model files of its entries (the left one of a pair);
// empty for none, in the order of the categories after the body.
struct ExampleFigure {
    const char* name;
    const char* file;  // the stem of its files: one word, as package listings need
    const char* body;
    const char* parts[kPartCount];  // eyes, ears, nose, mouth, eyebrows, moustache, feet, hat
};

const ExampleFigure kFigures[] = {
    {"Sir Blobby", "sir_blobby", "blobby.ms3d",
     {"sparkly_l.ms3d", "round_l.ms3d", "schnozz.ms3d", "smile.ms3d", "bushy_l.ms3d", "handlebar.ms3d", "boot_l.ms3d",
      "tophat.ms3d"}},
    {"Pip the Wizard", "pip_the_wizard", "pip.ms3d",
     {"starry_l.ms3d", "elf_l.ms3d", "button.ms3d", "surprised.ms3d", "silver_l.ms3d", "walrus.ms3d",
      "bunny_l.ms3d", "wizard.ms3d"}},
    {"Ghost Pirate", "ghost_pirate", "boo.ms3d",
     {"googly_l.ms3d", "", "", "fangs.ms3d", "angry_l.ms3d", "curly.ms3d", "", "pirate.ms3d"}},
    {"Chef Blocky", "chef_blocky", "blocky.ms3d",
     {"happy_l.ms3d", "", "potato.ms3d", "grin.ms3d", "thin_l.ms3d", "dali.ms3d", "clogs_l.ms3d", "chef.ms3d"}},
    {"Cowboy Bean", "cowboy_bean", "beanpole.ms3d",
     {"blue_l.ms3d", "", "dog.ms3d", "meh.ms3d", "block_l.ms3d", "horseshoe.ms3d", "cowboy_l.ms3d", "cowboy.ms3d"}},
    {"Queen Gumdrop", "queen_gumdrop", "gumdrop.ms3d",
     {"sparkly_l.ms3d", "flower_l.ms3d", "heart.ms3d", "pucker.ms3d", "dots_l.ms3d", "", "flipflops_l.ms3d",
      "crown.ms3d"}},
    {"Toad the Viking", "toad_the_viking", "toadstool.ms3d",
     {"grumpy_l.ms3d", "ram_l.ms3d", "snout.ms3d", "frown.ms3d", "curl_l.ms3d", "puffy.ms3d", "dino_l.ms3d",
      "viking.ms3d"}},
    {"Robo Pear", "robo_pear", "pear.ms3d",
     {"camera_l.ms3d", "bolt_l.ms3d", "clown.ms3d", "buck.ms3d", "lightning_l.ms3d", "toothbrush.ms3d",
      "skates_l.ms3d", "helmet.ms3d"}},
    {"Kitty Blob", "kitty_blob", "blobby.ms3d",
     {"cat_l.ms3d", "pointy_l.ms3d", "kitty.ms3d", "kitty.ms3d", "comma_l.ms3d", "", "paws_l.ms3d", ""}},
    {"Star Pip", "star_pip", "pip.ms3d",
     {"shades_l.ms3d", "wings_l.ms3d", "star.ms3d", "wobbly.ms3d", "feathery_l.ms3d", "split.ms3d",
      "flippers_l.ms3d", "propeller.ms3d"}},
    {"Party Boo", "party_boo", "boo.ms3d",
     {"button_l.ms3d", "earmuffs_l.ms3d", "strawberry.ms3d", "laugh.ms3d", "wavy_l.ms3d", "gull.ms3d",
      "sneaker_l.ms3d", "party.ms3d"}},
};

// The figure's text as a saved figure names it, and its catalogue entries.
bool Resolve(const ExampleFigure& example, int index, FigureRecord& record, PlayerInfo& player) {
    record = FigureRecord();
    record.name = example.name;
    char date[32];
    snprintf(date, sizeof date, "2024-06-01 12:%02d:00", index);
    record.date = date;
    record.choices[CategoryCharacter].model = example.body;
    for (int c = 0; c < kPartCount; ++c) record.choices[c + 1].model = example.parts[c];
    const ResolvedFigure resolved = ResolveFigure(gGame, record);
    for (const std::string& missing : resolved.missing)
        fprintf(stderr, "gimbly-example-figures: %s: no %s\n", example.name, missing.c_str());
    if (!resolved.missing.empty()) return false;
    player = PlayerInfo();
    player.bodyIndex = resolved.index[CategoryCharacter];
    for (int c = 0; c < kPartCount; ++c) player.partIndex[c] = resolved.index[c + 1];
    // Saved as the editor saves what the player wears: names from the catalogues.
    const FigureRecord described = DescribeFigure(gGame, player);
    for (int c = 0; c < kCategoryCount; ++c) record.choices[c] = described.choices[c];
    return true;
}

// The picture the editor keeps with a saved figure, of the figure standing
// in its own view as the editor first shows it.
RgbaImage Picture(const PlayerInfo& player) {
    gGame.roster.assign(1, player);
    gGame.localPlayerIndex = 0;
    EditorSession session;
    ResetView(gGame, session);
    return FigurePicture(gGame, session);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: gimbly-example-figures PROGRAM_DIR\n");
        return 2;
    }
    if (!OpenDrawingSession("gimbly-example-figures", argv[1], 800, 600)) return 1;
    // A clear takes the colour set by the clear before it, as between the
    // editor's frames: the first picture gets the sky too.
    ZUX_ClearScreen(EditorSkyColour());
    const std::string folder = "data/figures";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = true;
    int index = 0;
    for (const ExampleFigure& example : kFigures) {
        FigureRecord record;
        PlayerInfo player;
        if (!Resolve(example, index++, record, player)) {
            ok = false;
            continue;
        }
        std::string error;
        if (!WriteSavedFigure(folder, example.file, record, Picture(player), error)) {
            fprintf(stderr, "gimbly-example-figures: %s: %s\n", example.name, error.c_str());
            ok = false;
        }
    }
    gGame.roster.clear();
    CloseDrawingSession();
    return ok ? 0 : 1;
}
END_OF_MAIN()
