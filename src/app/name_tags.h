// Name tags in a network game: each figure's player name above its head, in
// the player's colour, found where the figure is drawn and written in 2D.
#pragma once
#include "figure/figure_placement.h"
#include "game/game_data.h"
#include <string>
#include <vector>

struct NameTagInfo {
    std::string name;  // as shown: printable text
    int colour = 0;
    int x = 0, y = 0;  // the middle of the tag's bottom edge, in screen pixels
};

struct NameTags {
    bool shown = true;  // N hides and shows them
    std::vector<NameTagInfo> tags;  // this frame's, found while its figures were drawn
};

// The tag of the player's placed figure under the current GL matrices: just
// above the highest point of everything it wears. False when the figure has
// no body or its head is behind the eye.
bool ProjectNameTag(const FigurePlacement& placement, const PlayerInfo& player, NameTagInfo& tag);
// Draws the tags (2D), each centred over its point with a light edge that
// keeps it readable on the sky and on the figures.
void DrawNameTags(const std::vector<NameTagInfo>& tags);
