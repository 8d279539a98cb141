// Loading every catalogue, interface image and sound into the game, and releasing them.
#pragma once

struct GameData;

bool LoadAllCatalogues(GameData& game);   // false: game.loadError says why
void UnloadAllCatalogues(GameData& game);
