// The editor screen: the figure (or every player's figure), the category
// toolbar, the picker bar, the view keys and the idle animation.
#pragma once

struct GameData;
class ToolbarClass;

void RunEditor(GameData& game);
// The editor toolbar: nine categories, Reload Data (F5), Exit (Esc), then
// Save Figure (F2), Load Figure (F3), Surprise Me (F6), Undo and Redo.
void BuildEditorToolbar(ToolbarClass& toolbar);
