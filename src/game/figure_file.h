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

// A figure's looks are keys per category, after the category's key:
// "eyesColour = RRGGBB" (hex; absent: as made), "eyesSize = 1.15",
// "eyesRaise = 2", "eyesSpacing = -1"; only what differs from as made is
// written, so a figure nobody adjusted reads as it always did.
struct FigureRecord {
    std::string name;  // the figure's own name, as the player gave it
    std::string date;  // "YYYY-MM-DD HH:MM:SS"
    FigureChoice choices[kCategoryCount];  // by PartCategory; 0 is the body
    // As the file has them, not yet clamped: a value that is no number reads
    // as one that is not finite (a colour as one outside 24 bits).
    PartLook looks[kCategoryCount];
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
// The looks clamped to their ranges; the file keys of the values that were
// outside them (or no number) are named in `clamped` ("eyesSize").
struct ResolvedFigure {
    int index[kCategoryCount] = {0, -1, -1, -1, -1, -1, -1, -1, -1};
    PartLook looks[kCategoryCount];
    std::vector<std::string> missing;
    std::vector<std::string> clamped;
};
ResolvedFigure ResolveFigure(const GameData& game, const FigureRecord& figure);
