// Loading every catalogue, interface image and sound into the game, and releasing them.
#pragma once

struct GameData;

struct CatalogueOptions {
    // false: the models without textures or display lists, and no thumbnails,
    // interface images or sounds (for tools that run without a display).
    bool display = true;
    // false: once a model's lists are compiled, its vertices and triangles are
    // let go (they are most of its memory); an export reads the file again.
    bool keepGeometry = false;
};

bool LoadAllCatalogues(GameData& game, const CatalogueOptions& options = CatalogueOptions());  // false: game.loadError says why
void UnloadAllCatalogues(GameData& game);
