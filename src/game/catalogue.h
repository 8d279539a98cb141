// Loading every catalogue, interface image and sound into the game, and releasing them.
#pragma once
#include <memory>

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

// The same load a piece at a time, in the same order and with the same
// results: the interface images, then for each catalogue its file, its
// entries one by one and its extras, then the sounds. A screen can show
// itself once the images are there and load the rest between its frames.
class CatalogueLoad {
public:
    explicit CatalogueLoad(GameData& game, const CatalogueOptions& options = CatalogueOptions());
    ~CatalogueLoad();
    CatalogueLoad(const CatalogueLoad&) = delete;
    CatalogueLoad& operator=(const CatalogueLoad&) = delete;

    // Loads the next piece; false when none is left: the load has finished,
    // or failed (game.loadError says why).
    bool Step();
    bool Finished() const;
    bool Failed() const;
    bool ImagesLoaded() const;  // the first piece is done and did not fail

private:
    struct State;
    std::unique_ptr<State> state_;
};
void UnloadAllCatalogues(GameData& game);
