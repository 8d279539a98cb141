// What the tools that draw the shipped figures share: an AllegroGL window
// with the program's GL settings, the shipped catalogues loaded the way the
// program loads them, and pictures read back from off-screen targets.
#pragma once
#include "game/game_data.h"
#include "platform/png_file.h"
#include <functional>
#include <string>

// Starts Allegro and the toolkit in a window of the size, moves into the
// program's folder (where data/ is) and loads every catalogue. False with a
// message on stderr when any of it fails.
bool OpenDrawingSession(const char* tool, const std::string& programFolder, int width, int height);
void CloseDrawingSession();

// A picture of what `draw` draws, `supersample` times as large each way and
// scaled down: the view is cleared to the colour and `draw` sets its own
// camera. Empty (with a message on stderr) when no off-screen target can be made.
RgbaImage DrawOffscreen(int width, int height, int supersample, int red, int green, int blue,
                        const std::function<void()>& draw);

// A figure standing alone in single-player placement: the body and only the
// parts asked for (-1 none).
PlayerInfo FigureOf(int body, const int parts[kPartCount]);
