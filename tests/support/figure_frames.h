// Frames of dressed figures from the loaded catalogues, drawn as the editor
// draws them (a served game's row, or one figure close up) and read back.
#pragma once
#include "game/game_data.h"
#include <cstddef>
#include <vector>

struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // bottom row first, as GL reads it
    // Pixels where some channel differs by more than `by`.
    size_t PixelsOver(const Frame& other, int by) const;
    // Where the frames differ beyond an edge moving by a pixel: pixels more
    // than `by` in some channel from every pixel within one pixel of the same
    // place in the other frame (either way round).
    std::vector<bool> MovedOver(const Frame& other, int by) const;
    // Pixels not of the cleared sky: how much of the frame the figures cover.
    double Covered() const;
    size_t CoveredPixels() const { return static_cast<size_t>(Covered() * width * height); }
};

// Set pixels of the mask, and those whose eight neighbours are set too: a
// changed area rather than a changed edge.
size_t Count(const std::vector<bool>& mask);
size_t CountSolid(const std::vector<bool>& mask, int width);

struct FigureShot {
    const char* name;
    int figures;
    bool closeUp;  // the first animated body alone, from its own camera
    float turn;    // degrees about the vertical axis
    float frame;   // the animated bodies' pose
    int dress = 0; // figure i wears part (dress + i + category) of every category
};

// The program's own GL settings for drawing figures (see main.cpp).
void UseFigureSettings();
// The first animated body (the close-ups show it, so that its poses count).
int AnimatedBody(const GameData& game);
// Dresses the roster for the shot, draws it into the back buffer and reads it.
// Leaves the roster dressed and the game in the shot's mode.
Frame DrawFigureShot(GameData& game, const FigureShot& shot);
