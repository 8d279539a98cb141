// The editor screen taken apart into its steps, so that one frame, the view
// keys and the idle animation can each be run on their own.
#pragma once
#include "app/category_pickers.h"
#include "app/chat_box.h"
#include "app/look_panel.h"
#include "app/name_tags.h"
#include "app/player_list.h"
#include "game/history.h"
#include "gui/zux_input.h"
#include "gui/zux_toolbar.h"
#include "figure/figure.h"
#include <string>

struct GameData;

// A dialog asked for by the toolbar, run between two frames.
enum class FigureDialog { Closed, Save, Load };

// What the editor owns while it runs: its widgets and its own flags.
struct EditorSession {
    bool quit = false;
    bool spin = false;
    ToolbarClass toolbar;
    int32_t currentCategory = 0;
    CategoryPickers pickers;
    LookPanel lookPanel;  // the current category's colour, size and place
    FigureHistory history;  // the local figure's changes made here
    FigureDialog pendingDialog = FigureDialog::Closed;
    std::string pendingError;  // what failed in this frame (an export), told in an error box after it
    std::string lastFigureName;  // the save dialog's first name: the last figure saved or loaded
    int logLeft = 3;             // where the message log stood before the editor moved it
    // R, A, Ctrl+Z and Ctrl+Y act when let go; the frames go on while they are held.
    ZuxKeyRelease resetKey, spinKey, undoKey, redoKey;
    // A network game's chat box (T), player list (Tab) and name tags (N); the keys act when let go.
    ChatBox chat;
    PlayerListState players;
    NameTags nameTags;
    ZuxKeyRelease chatKey, listKey, tagsKey;
};

// While the chat box is open every key is the box's: no key of the editor's
// acts (view keys, shortcuts, the toolbar's hotkeys, Esc), whatever handles it.
inline bool KeysForChat(const EditorSession& session) { return session.chat.IsOpen(); }

// Builds the toolbar and the pickers and gives the local player body 0 and
// every part 0. False when there is no local player or no body to show.
bool EnterEditor(GameData& game, EditorSession& session);
// One frame: network, idle step, figures, player list, toolbar, picker,
// pacing, keys, idle, then the dialog the toolbar asked for.
void EditorFrame(GameData& game, EditorSession& session);
// The part of a frame before its wait: network, idle step, figures, 2D widgets, log.
// Leaves the toolkit in 2D mode; the frame ends with ZUX_EndFrame.
void DrawEditorFrame(GameData& game, EditorSession& session);
// Tells the network, clears the widgets and the roster, sets mode none.
void LeaveEditor(GameData& game, EditorSession& session);

// The toolbar's action for a returned position.
void RunToolbarAction(GameData& game, EditorSession& session, int position);
// The toolbar position of the first button with this caption, or -1.
int ToolbarPosition(const char* caption);
void ReadViewKeys(GameData& game, EditorSession& session);
// In a network game: T opens the chat box, Tab opens and closes the player
// list, N hides and shows the name tags, each once the key is let go.
void ReadNetworkKeys(GameData& game, EditorSession& session);
// Ctrl+Z and Ctrl+Y: Undo and Redo, each once the key is let go; and the
// look keys of the current category (LookPanel::ReadKeys).
// Keys a widget took this frame (the picker under the pointer) turn nothing.
void ReadFigureKeys(GameData& game, EditorSession& session);
void AdvanceIdle(GameData& game);
// Shows the error of this frame, then runs the dialog the toolbar asked for
// (Save takes the figure's picture first).
void RunPendingDialog(GameData& game, EditorSession& session);
// The x where the message log starts while the editor runs: clear of the picker.
constexpr int kEditorLogLeft = 132;
