// The editor screen: the figure (or every player's figure), the category
// toolbar, the picker bar, the view keys and the idle animation.
#pragma once

struct GameData;

void RunEditor(GameData& game);
void ResetView(GameData& game);
