// The idle animation of one figure: its models' clocks, the wandering eyes
// and the jumping eyebrows. Run once per drawn figure per frame, before drawing.
#pragma once
#include "game/game_data.h"

// Advances the body's and every worn part's animation clock and the idle pose.
// A body index that does not fit the catalogue leaves the figure as it is.
void StepFigure(GameData& game, PlayerInfo& player);
// The eye and eyebrow moves: new targets by chance (not on a client, which
// mirrors the server's), one step towards them, announced by a server.
void UpdateIdlePose(GameData& game, PlayerInfo& player);
