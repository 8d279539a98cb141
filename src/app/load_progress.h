// The progress bar shown while the catalogues load ("Loading hats 120/3000",
// "Loading your hats 120/2000" for the extras), so that a long load never
// shows a black screen. Installed on the game's load hook for its lifetime;
// it draws nothing for loads under half a second. And the content load of a
// start, which goes on behind the menu.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct GameData;

// What one progress frame shows: "Loading hats 120/3000", and the part of the
// bar filled (0..1). A total below 1 (an unreadable count) shows no total.
std::string LoadProgressText(const char* what, int done, int total);
float LoadProgressFraction(int done, int total);

class LoadProgressScreen {
public:
    explicit LoadProgressScreen(GameData& game);
    ~LoadProgressScreen();
    LoadProgressScreen(const LoadProgressScreen&) = delete;
    LoadProgressScreen& operator=(const LoadProgressScreen&) = delete;

    // Draws a frame when the load has taken half a second and waiting for
    // the next report (as far off as the last one, and at least 20 ms) would
    // leave the last frame more than a tenth of a second old; true when it drew.
    bool Update(const char* what, int done, int total);

private:
    GameData& game_;
    int64_t start_;
    int64_t lastReport_;
    int64_t lastDraw_ = -1;
};

class CatalogueLoad;

// The content load of a start: the interface images at once (the menu needs
// its background), the rest piece by piece in the frame waits of whatever
// screens run meanwhile, so the menu shows before the models are loaded. A
// game needs everything: Finish loads what is left at once, behind the
// progress screen (which shows when that takes long). A load that fails,
// behind the screens or in Finish, asks the screens to end (as a quit request
// would), so that the program can tell why and stop, as when the load fails
// before the first screen.
class BackgroundContentLoad {
public:
    explicit BackgroundContentLoad(GameData& game);
    ~BackgroundContentLoad();
    BackgroundContentLoad(const BackgroundContentLoad&) = delete;
    BackgroundContentLoad& operator=(const BackgroundContentLoad&) = delete;

    // Loads the interface images and hands the rest to the frame waits;
    // false when the images do not load (game.loadError says why).
    bool Start();
    // Loads what is left; true when all of the content is there.
    bool Finish();
    bool Finished() const;
    bool Failed() const;
    // The quit request a failure made, if it made one (a request that was
    // there already is not its own).
    bool AskedToQuit() const { return askedToQuit_; }

private:
    bool Piece();  // one piece in a frame wait; false when none is left
    void Ended();

    GameData& game_;
    std::unique_ptr<CatalogueLoad> load_;
    bool inFrameWaits_ = false;  // its pieces are the frame waits' work
    bool askedToQuit_ = false;
};
