// Loading every catalogue, interface image and sound into the game, and releasing them.
#pragma once

struct GameData;

struct CatalogueOptions {
    // false: the models without textures or display lists, and no thumbnails,
    // interface images or sounds (for tools that run without a display).
    bool display = true;
};

bool LoadAllCatalogues(GameData& game, const CatalogueOptions& options = CatalogueOptions());  // false: game.loadError says why
void UnloadAllCatalogues(GameData& game);
