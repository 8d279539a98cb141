// The load list: one row per saved figure with its picture, name and date
// (an example says "example" there, in a quieter colour), a highlighted row
// moved by the keys, scrolled by the keys and the wheel, and a click that
// picks a row.
#pragma once
#include "game/figure_store.h"
#include "gui/zux_draw.h"
#include <vector>

class FigureList {
public:
    static constexpr int kRowHeight = 68;
    static constexpr int kPictureSide = 64;

    // Lays the list out in the rectangle (as many whole rows as fit).
    void Setup(int x, int y, int width, int height);
    // Replaces the rows (pictures loaded from the figures' .png files; a
    // missing one draws an empty frame). The highlight goes to row
    // `highlight`, kept inside the list.
    void SetFigures(std::vector<SavedFigure> figures, int highlight);
    // Releases the pictures and empties the list.
    void Clear();
    // Draws the rows, takes Up, Down, Page Up, Page Down, Home and End from
    // the key queue and the wheel; returns the row clicked (once let go over
    // the row it went down on), or -1.
    int Update();
    void MoveHighlight(int by);

    const std::vector<SavedFigure>& Figures() const { return figures_; }
    int Highlighted() const { return highlight_; }  // -1 when the list is empty
    int Top() const { return top_; }
    int VisibleRows() const { return rows_; }
    // The screen rectangle of visible row `slot` (0 = top row shown).
    int RowY(int slot) const { return y_ + 2 + slot * kRowHeight; }

private:
    void ScrollBy(int rows);
    void KeepHighlightShown();
    void ReadKeys();
    void DrawRow(int index, int rowY) const;

    std::vector<SavedFigure> figures_;
    std::vector<TextureClass> pictures_;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    int rows_ = 1;
    int top_ = 0;
    int highlight_ = -1;
    int lastWheel_ = 0;
    int pressedRow_ = -1;  // the row button 1 went down on, until let go
};
