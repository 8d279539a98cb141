// The player list: its rows, drawn on a dark panel right of the picker and
// below the toolbar, and on the host the highlight and the removal key.
#include "app/player_list.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"
#include "net/colours.h"
#include "net/names.h"
#include "net/peer_tags.h"
#include <allegro.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kInset = 6;    // from the free area's corner
constexpr int kPadding = 4;  // inside the panel
constexpr int kRowGap = 2;

// The host's highlight: on a client in the roster, the first when it is on nobody.
int HighlightedIndex(const GameData& game, const PlayerListState& list) {
    if (game.mode != ModeServer || game.roster.size() < 2) return -1;
    for (size_t i = 1; i < game.roster.size(); ++i)
        if (game.roster[i].id == list.highlightId) return static_cast<int>(i);
    return 1;
}

// Up and Down move the highlight a row (they do not wrap), Delete asks; the
// other typed keys are handed back for the frame's other widgets.
void TakeHostKeys(const GameData& game, PlayerListState& list) {
    const int count = static_cast<int>(game.roster.size());
    int index = HighlightedIndex(game, list);
    if (index < 0) return;
    ZUX_TakeKey(KEY_UP);
    ZUX_TakeKey(KEY_DOWN);
    ZUX_TakeKey(KEY_DEL);
    std::vector<int> unused;
    while (ZUX_KeyWaiting()) {
        const int k = ZUX_ReadKey();
        switch (k >> 8) {
            case KEY_UP: index = std::max(index - 1, 1); break;
            case KEY_DOWN: index = std::min(index + 1, count - 1); break;
            case KEY_DEL: list.removalAsked = game.roster[static_cast<size_t>(index)].id; break;
            default: unused.push_back(k); break;
        }
    }
    for (int k : unused) ZUX_HandBackKey(k);
    list.highlightId = game.roster[static_cast<size_t>(index)].id;
}

std::string RowText(const PlayerRowInfo& row) {
    std::string text = row.name;
    if (row.you)
        text += " (you)";
    else if (row.host)
        text += " (host)";
    if (row.roundTripMs >= 0) text += " (" + std::to_string(row.roundTripMs) + " ms)";
    return text;
}

}  // namespace

std::vector<PlayerRowInfo> PlayerRows(const GameData& game, const PlayerListState& list) {
    std::vector<PlayerRowInfo> rows;
    const int highlighted = HighlightedIndex(game, list);
    for (size_t i = 0; i < game.roster.size(); ++i) {
        const PlayerInfo& player = game.roster[i];
        PlayerRowInfo row;
        row.name = NET_PrintableText(player.name);
        row.colour = NET_PlayerColour(player.id);
        row.you = static_cast<int>(i) == game.localPlayerIndex;
        row.host = i == 0;
        if (game.mode == ModeServer && i > 0) row.roundTripMs = NET_RoundTripMs(player.id);
        row.highlighted = static_cast<int>(i) == highlighted;
        rows.push_back(row);
    }
    return rows;
}

void RunPlayerList(const GameData& game, PlayerListState& list, const ScreenArea& free, bool keys) {
    if (!list.open || (game.mode != ModeServer && game.mode != ModeClient)) return;
    if (keys) TakeHostKeys(game, list);
    const std::vector<PlayerRowInfo> rows = PlayerRows(game, list);
    if (rows.empty()) return;

    FONT* font = ZUX_StandardFont();
    const int th = ZUX_TextHeight();
    const int pitch = th + kRowGap;
    const int swatch = th - 2;
    int textWidth = 0;
    for (const PlayerRowInfo& row : rows) textWidth = std::max(textWidth, ZUX_TextWidth(font, RowText(row).c_str()));
    const int x = free.left + kInset, y = free.top + kInset;
    const int width = kPadding + swatch + kPadding + textWidth + kPadding;
    const int height = kPadding + static_cast<int>(rows.size()) * pitch - kRowGap + kPadding;
    ZUX_DrawRectWH(x, y, width, height, ColourBlack, true, 140);
    for (size_t i = 0; i < rows.size(); ++i) {
        const PlayerRowInfo& row = rows[i];
        const int rowY = y + kPadding + static_cast<int>(i) * pitch;
        ZUX_DrawRectWH(x + kPadding, rowY + 1, swatch, swatch, row.colour, true, 255);
        ZUX_DrawText(font, x + kPadding + swatch + kPadding, rowY, ColourWhite, RowText(row).c_str());
        if (row.highlighted)
            ZUX_DrawRect(x + 1, rowY - kRowGap / 2 - 1, x + width - 2, rowY + th + kRowGap / 2, ColourYellow, false, 255);
    }
}
