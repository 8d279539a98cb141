// The Save Figure dialog (a name box) and the Load Figure list, shown over
// the editor between two of its frames.
#pragma once
#include "app/modal_boxes.h"
#include "platform/png_file.h"
#include <string>

struct GameData;
struct EditorSession;

// Asks for a name, showing `name` (cut to the longest a name can be)
// selected, so typing replaces it; a name cut, or typed beyond that length,
// is said in the dialog and the log. False when cancelled (Esc) or when the
// backdrop ends. Enter or the Save button confirm.
bool AskFigureName(const Backdrop& backdrop, std::string& name);

// Asks for a name (the last one used first) and saves the local figure with
// its picture; a taken file asks, naming the figure it holds, before it is
// replaced, an unusable name asks again, a failed write is shown in an error box.
void RunSaveFigureDialog(GameData& game, EditorSession& session, const RgbaImage& picture,
                         const Backdrop& backdrop);
// The saved figures, newest first and highlighted, then the examples: Enter
// or a click loads one and closes the list, Delete removes one of the
// player's own after asking (an example stays), Esc closes. A damaged file
// is shown in a message box and changes nothing.
void RunLoadFigureList(GameData& game, EditorSession& session, const Backdrop& backdrop);
