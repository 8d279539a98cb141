// The progress bar shown while the catalogues load ("Loading hats 120/3000",
// "Loading your hats 120/2000" for the extras), so that a long load never
// shows a black screen. Installed on the game's load hook for its lifetime;
// it draws nothing for loads under half a second.
#pragma once
#include <cstdint>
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
