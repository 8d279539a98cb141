// The catalogues read without a display, for exporting saved figures from
// scripts: the program's files and keys, each model read with msModel and
// centred as the program centres it, but no textures, display lists,
// thumbnails or sounds. Needs Allegro (for its config reader), no graphics.
#pragma once
#include "game/game_data.h"
#include <map>
#include <string>

struct HeadlessCatalogues {
    // The file each loaded model was read from, for finding its textures.
    std::map<const ModelResource*, std::string> modelPaths;
    // Why a catalogue stopped before its count, by category ("" when it did not).
    std::string stopped[kCategoryCount];
};

// Reads the nine catalogues into the game's records. As the program does, a
// catalogue stops at its first entry that cannot load, and a catalogue with
// no entries fails the whole load (false with `error` set, nothing kept).
bool LoadCataloguesWithoutDisplay(GameData& game, HeadlessCatalogues& loaded, std::string& error);
void UnloadCataloguesWithoutDisplay(GameData& game, HeadlessCatalogues& loaded);

// A model as ModelResource::LoadModel loads it (read, checked, centred,
// skeleton built), without making textures or display lists.
bool LoadModelWithoutDisplay(ModelResource& model, const std::string& path);
