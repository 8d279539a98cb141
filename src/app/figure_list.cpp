// The load list's rows, keys, wheel and clicks.
#include "app/figure_list.h"
#include "platform/input_seam.h"
#include "platform/user_files.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"
#include <allegro.h>
#include <vector>
#include <algorithm>

// Shows figures as a scrolling list and reports the row picked. SetFigures fills two parallel
// vectors, figures and pictures, that share an index. Setup has to come before it, because the
// number of rows that fit decides how far the list scrolls. In each frame Update takes the keys
// and the wheel before it draws, so the rows drawn and the row found under the pointer already
// reflect them.
void FigureList::Setup(int x, int y, int width, int height) {
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    // Two pixels stay free above and below the rows: a height of 344 gives (344 - 4) / 68 = 5
    // rows.
    rows_ = std::max(1, (height - 4) / kRowHeight);
    // Turns of the wheel made before this point do not scroll the list.
    lastWheel_ = ZUX_Input().mouseZ();
}

void FigureList::SetFigures(std::vector<SavedFigure> figures, int highlight) {
    Clear();
    figures_ = std::move(figures);
    for (const SavedFigure& figure : figures_) {
        TextureClass picture;
        if (UserFileExists(figure.pngPath)) picture.Load(figure.pngPath.c_str());
        // Pushed even when nothing was loaded, so that both vectors keep the same indices; DrawRow
        // tests `loaded`.
        pictures_.push_back(picture);
    }
    // An empty list is handled apart, as clamp needs an upper bound that is not below the lower
    // one.
    highlight_ = figures_.empty() ? -1 : std::clamp(highlight, 0, static_cast<int>(figures_.size()) - 1);
    top_ = 0;
    KeepHighlightShown();
}

void FigureList::Clear() {
    for (TextureClass& picture : pictures_) picture.Release();
    pictures_.clear();
    figures_.clear();
    highlight_ = -1;
    top_ = 0;
    pressedRow_ = -1;
}

void FigureList::MoveHighlight(int by) {
    if (figures_.empty()) return;
    highlight_ = std::clamp(highlight_ + by, 0, static_cast<int>(figures_.size()) - 1);
    KeepHighlightShown();
}

// Leaves the highlight where it is, perhaps out of view; the next move by key brings it back.
void FigureList::ScrollBy(int rows) {
    // The largest first row that still fills the list: 12 figures with 5 rows shown give 7.
    const int last = std::max(0, static_cast<int>(figures_.size()) - rows_);
    top_ = std::clamp(top_ + rows, 0, last);
}

void FigureList::KeepHighlightShown() {
    if (highlight_ < 0) return;
    if (highlight_ < top_) top_ = highlight_;
    // Scrolls just far enough to make it the bottom row: highlight 9 with 5 rows gives top 5.
    if (highlight_ >= top_ + rows_) top_ = highlight_ - rows_ + 1;
}

void FigureList::ReadKeys() {
    InputSeam& in = ZUX_Input();
    const int count = static_cast<int>(figures_.size());
    // Typed keys the list has no use for go back to the frame's other widgets.
    std::vector<int> unused;
    while (ZUX_KeyWaiting()) {
        const int k = ZUX_ReadKey();
        // The scan code is in the high byte of a key.
        switch (k >> 8) {
            case KEY_UP: MoveHighlight(-1); break;
            case KEY_DOWN: MoveHighlight(1); break;
            case KEY_PGUP: MoveHighlight(-rows_); break;
            case KEY_PGDN: MoveHighlight(rows_); break;
            // A move by the whole count is clamped to the first row, and for End to the last.
            case KEY_HOME: MoveHighlight(-count); break;
            case KEY_END: MoveHighlight(count); break;
            default: unused.push_back(k); break;
        }
    }
    for (int k : unused) ZUX_HandBackKey(k);
    // The wheel turned away from the user (z grows) scrolls up.
    const int wheel = in.mouseZ();
    // A wheel going from 3 to 5 gives -2, two rows up.
    ScrollBy(lastWheel_ - wheel);
    lastWheel_ = wheel;
}

void FigureList::DrawRow(int index, int rowY) const {
    const SavedFigure& figure = figures_[static_cast<size_t>(index)];
    const bool lit = index == highlight_;
    if (lit) ZUX_DrawRect(x_ + 2, rowY, x_ + width_ - 2, rowY + kRowHeight - 1, ColourButtonHover, true, 255);
    const TextureClass& picture = pictures_[static_cast<size_t>(index)];
    if (picture.loaded)
        ZUX_DrawTexture(picture, x_ + 4, rowY + 2, kPictureSide, kPictureSide, 0.0f, false, 255);
    ZUX_DrawRect(x_ + 3, rowY + 1, x_ + 5 + kPictureSide, rowY + 3 + kPictureSide, ColourListEdge, false, 255);
    const int textX = x_ + 12 + kPictureSide;
    const int textColour = lit ? ColourWhite : ColourBlack;
    ZUX_DrawText(ZUX_StandardFont(), textX, rowY + 8, textColour, figure.name.c_str());
    // An example's date says nothing to the player; that it came with the program does.
    const int noteColour = figure.example ? (lit ? ColourLight : ColourDark) : textColour;
    ZUX_DrawText(ZUX_SmallFont(), textX, rowY + 12 + ZUX_TextHeight(), noteColour,
                 figure.example ? "example" : figure.date.c_str());
}

int FigureList::Update() {
    ReadKeys();
    ZUX_DrawBevelBox(x_, y_, x_ + width_, y_ + height_, ColourListEdge, ColourWhite, ColourListBack, 255);
    if (figures_.empty()) {
        ZUX_DrawText(ZUX_StandardFont(), x_ + 8, y_ + 8, ColourBlack, "No saved figures yet");
        return -1;
    }
    ZUX_SetClip(x_, y_, width_, height_);
    const int count = static_cast<int>(figures_.size());
    int hovered = -1;
    for (int slot = 0; slot < rows_ && top_ + slot < count; ++slot) {
        DrawRow(top_ + slot, RowY(slot));
        if (ZUX_MouseIn(x_ + 2, RowY(slot), x_ + width_ - 2, RowY(slot) + kRowHeight - 1)) hovered = top_ + slot;
    }
    ZUX_ClearClip();
    if (count > rows_) {
        // Where the rows shown sit in the whole list.
        const int track = height_ - 4;
        const int knob = std::max(8, track * rows_ / count);
        // At the last top row the fraction is 1, so the knob ends exactly at the track's end.
        const int knobY = y_ + 2 + (track - knob) * top_ / std::max(1, count - rows_);
        ZUX_DrawRect(x_ + width_ - 6, knobY, x_ + width_ - 3, knobY + knob, ColourScrollKnob, true, 255);
    }
    // Picked when let go over the row it went down on.
    return ZUX_TrackRowPress({this, 0}, hovered, pressedRow_);
}
