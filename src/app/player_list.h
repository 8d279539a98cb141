// The player list of a network game (Tab opens and closes it): every player
// with name and colour, the host first (marked "(host)" on the clients) and
// "(you)" beside this copy's own; on
// the host also each client's round trip, a highlight that Up and Down move
// over the clients, and Delete to ask for the highlighted one's removal.
#pragma once
#include "figure/figure.h"
#include "game/game_data.h"

struct PlayerListState {
    // Closed when a game starts: Up and Down then turn the view as they always did.
    bool open = false;
    int highlightId = -1;  // the client the host's highlight is on (-1: the first)
    int removalAsked = -1;  // the client Delete asked to remove, for the editor to confirm (-1: none)
};

// The rows of the list: one per player, in roster order (the host's first).
struct PlayerRowInfo {
    std::string name;  // as shown: printable text
    int colour = 0;
    bool you = false;
    bool host = false;  // the first row; marked on the clients' lists
    int roundTripMs = -1;  // shown on the host for each client
    bool highlighted = false;
};
std::vector<PlayerRowInfo> PlayerRows(const GameData& game, const PlayerListState& list);

// One frame of the list, its top-left corner just inside `free` (the part
// of the screen the editor's widgets leave). With keys, the host's list takes
// Up, Down and Delete while it has a client to highlight.
void RunPlayerList(const GameData& game, PlayerListState& list, const ScreenArea& free, bool keys);
