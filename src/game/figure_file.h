// Saved figures: the body and every part named by its catalogue entry's
// model file and name (never by index, so an edited catalogue still finds
// them), as the text of one "[figure]" section, and back to indices.
#pragma once
#include "game/game_data.h"
#include <string>
#include <vector>

// One choice of a saved figure; an empty model is none.
struct FigureChoice {
    std::string model;
    std::string name;
};

struct FigureRecord {
    std::string name;  // the figure's own name, as the player gave it
    std::string date;  // "YYYY-MM-DD HH:MM:SS"
    FigureChoice choices[kCategoryCount];  // by PartCategory; 0 is the body
};

// The key of a category in the file ("character", "eyes", ..., "hat").
std::string FigureKey(PartCategory category);

// What the player wears now.
FigureRecord DescribeFigure(const GameData& game, const PlayerInfo& player);

// The longest text a saved figure may have (a figure's text is a few hundred bytes).
constexpr size_t kMaxFigureTextBytes = 64 * 1024;

std::string FigureText(const FigureRecord& figure);
// False with `error` set for text that is not a saved figure (no [figure]
// section, no body, bytes that are not text, too long). A UTF-8 byte order
// mark at the start is skipped.
bool ParseFigure(const std::string& text, FigureRecord& figure, std::string& error);

// Catalogue indices for a saved figure: the body's index and each part's
// (-1 for none). An entry the catalogues no longer have becomes body 0 or
// none, and is named in `missing`.
struct ResolvedFigure {
    int index[kCategoryCount] = {0, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<std::string> missing;
};
ResolvedFigure ResolveFigure(const GameData& game, const FigureRecord& figure);
