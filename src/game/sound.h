// The nine category sounds: loading, releasing and playing them.
#pragma once

struct GameData;

// Loads the nine sounds (a sound that does not load stays absent).
void LoadCategorySounds(GameData& game);
// Destroys every loaded sound and marks it absent.
void UnloadCategorySounds(GameData& game);
