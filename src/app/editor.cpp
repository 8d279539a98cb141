// The editor screen: its entry, frame loop and exit, its toolbar's actions
// and keys, and in a network game the chat box, the player list and the name tags.
#include "app/editor.h"
#include "app/editor_scene.h"
#include "app/editor_session.h"
#include "app/editor_shots.h"
#include "app/editor_view.h"
#include "app/figure_actions.h"
#include "app/figure_dialogs.h"
#include "app/load_progress.h"
#include "app/modal_boxes.h"
#include "app/name_tags.h"
#include "app/player_list.h"
#include "platform/quit_request.h"
#include "app/picker_bar.h"
#include "game/catalogue.h"
#include "game/categories.h"
#include "game/choosing.h"
#include "game/game_data.h"
#include "platform/input_seam.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "gui/zux_screenshot.h"
#include "net/chat.h"
#include "net/client.h"
#include "net/names.h"
#include "net/packets.h"
#include "net/removal.h"
#include "net/roster.h"
#include "net/server.h"
#include <GL/gl.h>
#include <allegro.h>
#include <cstdlib>
#include <string>

namespace {

// What a toolbar button does.
enum class EditorAction {
    Nothing, Category, ReloadData, Exit, SaveFigure, LoadFigure, SurpriseMe, Undo, Redo, Screenshot,
    ExportFigure
};

struct ToolbarEntry {
    const char* caption;  // null: a separator
    const char* icon;
    int hotkey;
    EditorAction action;
    const char* keys;  // the keys shown in the tooltip when they are not the hotkey (null: none)
};

// Position k of the toolbar; 0..8 choose the category of the same number.
const ToolbarEntry kToolbar[] = {
    {"Characters", "character", -1, EditorAction::Category, nullptr},
    {"Eyes", "eyes", -1, EditorAction::Category, nullptr},
    {"Ears", "ears", -1, EditorAction::Category, nullptr},
    {"Noses", "nose", -1, EditorAction::Category, nullptr},
    {"Mouths", "mouth", -1, EditorAction::Category, nullptr},
    {"Eyebrows", "eyebrows", -1, EditorAction::Category, nullptr},
    {"Moustaches", "moustache", -1, EditorAction::Category, nullptr},
    {"Feet", "feet", -1, EditorAction::Category, nullptr},
    {"Hats", "hat", -1, EditorAction::Category, nullptr},
    {nullptr, nullptr, -1, EditorAction::Nothing, nullptr},
    {"Reload Data", "refresh", KEY_F5, EditorAction::ReloadData, nullptr},
    {nullptr, nullptr, -1, EditorAction::Nothing, nullptr},
    {"Exit", "exit", KEY_ESC, EditorAction::Exit, nullptr},
    {nullptr, nullptr, -1, EditorAction::Nothing, nullptr},
    {"Save Figure", "save", KEY_F2, EditorAction::SaveFigure, nullptr},
    {"Load Figure", "load", KEY_F3, EditorAction::LoadFigure, nullptr},
    {"Surprise Me", "surprise", KEY_F6, EditorAction::SurpriseMe, nullptr},
    {"Undo", "undo", -1, EditorAction::Undo, "Ctrl+Z"},
    {"Redo", "redo", -1, EditorAction::Redo, "Ctrl+Y"},
    {nullptr, nullptr, -1, EditorAction::Nothing, nullptr},
    // F12 is the toolkit's own key for screenshots, in every screen.
    {"Screenshot", "camera", -1, EditorAction::Screenshot, nullptr},
    {"Export Figure", "export", KEY_F9, EditorAction::ExportFigure, nullptr},
};
constexpr int kToolbarCount = static_cast<int>(sizeof kToolbar / sizeof kToolbar[0]);

bool NetworkGame(const GameData& game) { return game.mode == ModeServer || game.mode == ModeClient; }

void PumpNetwork(GameData& game, EditorSession& session) {
    if (game.mode == ModeServer) {
        NET_ServerUpdate();
    } else if (game.mode == ModeClient && !NET_ClientUpdate()) {
        const char* why = NET_RemovedByHost() ? "You were removed from the game by the host" : "Server shutdown";
        ZUX_Log("%s", why);  // kept in the log's file too
        ZUX_ErrorBox("%s", why);
        session.quit = true;
    }
}

// The shortcuts wait for their keys to be let go, so that nothing typed into
// the chat box acts, nor its Enter or Esc still held as it closes: the
// toolbar's hotkeys, F12 and the editor's own keys.
void HoldEditorShortcuts(EditorSession& session) {
    for (ButtonClass& button : session.toolbar.buttons) {
        button.waitRelease = true;
        button.armed = false;
    }
    ZUX_Context().screenshot.keyWasDown = true;
    for (ZuxKeyRelease* key : {&session.resetKey, &session.spinKey, &session.undoKey, &session.redoKey,
                               &session.chatKey, &session.listKey, &session.tagsKey}) {
        key->down = true;
        key->armed = false;
    }
}

// Where the player list may stand: right of the picker, below the toolbar,
// and right of the look panel while that shows.
ScreenArea PlayerListArea(const EditorSession& session) {
    ScreenArea free = FreeArea(session);
    if (session.lookPanel.Shown(session)) {
        const LookPanelLayout panel = LookPanel::Layout(session, session.currentCategory);
        free.left = panel.x + panel.width;
    }
    return free;
}

// The chat box, while open, along the bottom of the screen right of the picker.
void RunChatBox(EditorSession& session) {
    if (!session.chat.IsOpen()) return;
    const ScreenArea free = FreeArea(session);
    const int x = free.left + 4;
    std::string line;
    if (session.chat.Update(x, free.bottom - ZUX_TextHeight() - 6, free.right - x - 24, line)) NET_SendChat(line);
}

// The host's question before a player is removed; the player may have gone meanwhile.
void AskToRemove(GameData& game, EditorSession& session, int id, const Backdrop& backdrop) {
    const int index = FindPlayer(id);
    if (index < 1 || game.mode != ModeServer) return;
    const std::string name = NET_PrintableText(game.roster[static_cast<size_t>(index)].name);
    if (AskYesNo(backdrop, "Remove " + name + " from the game?") && !session.quit) NET_RemovePlayer(id);
}

void RunPicker(GameData& game, EditorSession& session) {
    PickerBar* picker = session.pickers.Find(session.currentCategory);
    if (!picker) return;
    if (const PlayerInfo* wearing = game.LocalPlayer()) session.pickers.MarkChoices(*wearing);
    const int entry = picker->Run(!KeysForChat(session));
    PlayerInfo* local = game.LocalPlayer();
    if (entry < 0 || !local) return;
    const FigureChoices before = ChoicesOf(*local);
    const PartCategory category = static_cast<PartCategory>(session.currentCategory);
    if (category == CategoryCharacter) {
        SetPlayerCharacter(*local, entry, true);
        ResetView(game, session);
    } else {
        SetPlayerPart(*local, category, entry - 1, true);  // entry 0 is none
    }
    session.history.Record(before, ChoicesOf(*local));
}

// The world behind the widgets: network, idle step, figures and their name
// tags. Leaves the toolkit in 2D mode.
void DrawEditorWorld(GameData& game, EditorSession& session) {
    ZUX_Leave2D();
    PumpNetwork(game, session);
    ZUX_ClearScreen(EditorSkyColour());
    StepFigures(game);
    std::vector<NameTagInfo>& tags = session.nameTags.tags;
    tags.clear();
    DrawFigures(game, session, nullptr, NetworkGame(game) && session.nameTags.shown ? &tags : nullptr);
    ZUX_Enter2D();
    DrawNameTags(tags);
}

bool ControlDown() {
    InputSeam& input = ZUX_Input();
    return input.keyDown(KEY_LCONTROL) || input.keyDown(KEY_RCONTROL);
}

// The pickers stand under the toolbar where it opens, however many rows it
// needs on this screen.
int PickerTop(EditorSession& session) {
    session.toolbar.Layout();
    return session.toolbar.height;
}

// Reload Data. A failed load is shown, and when no body is left to stand
// the local player on, the editor ends rather than draw from nothing.
void ReloadData(GameData& game, EditorSession& session) {
    if (game.mode == ModeServer) {
        ZUX_Log("Cannot reload data while hosting a server");
        return;
    }
    session.pickers.Clear();
    // The history's indices name the old catalogues' entries.
    session.history.Clear();
    UnloadAllCatalogues(game);
    bool loaded;
    {
        LoadProgressScreen progress(game);
        loaded = LoadAllCatalogues(game);
    }
    if (!loaded) ZUX_ErrorBox("%s", game.loadError.c_str());
    session.pickers.Fill(game, PickerTop(session));
    PlayerInfo* local = game.LocalPlayer();
    if (local) SetPlayerCharacter(*local, local->bodyIndex, false);
    if (!local || game.characters.empty()) {
        session.quit = true;
        return;
    }
    ResetView(game, session);
}

// A view key the frame's widgets did not take for themselves.
bool ViewKeyDown(int key) { return ZUX_Input().keyDown(key) && !ZUX_KeyTaken(key); }

float MoveTowards(float value, float target, float step) {
    if (target < value) return value - step;
    if (target > value) return value + step;
    return value;
}

}  // namespace

void BuildEditorToolbar(ToolbarClass& toolbar) {
    toolbar.Init(0, 0, false);
    for (const ToolbarEntry& entry : kToolbar) {
        if (!entry.caption) {
            toolbar.AddSeparator();
            continue;
        }
        // The tooltip shows "caption - [keys]", as it does for a hotkey.
        const std::string caption = entry.keys ? std::string(entry.caption) + " - [" + entry.keys + "]"
                                               : std::string(entry.caption);
        toolbar.AddButton(caption.c_str(), entry.icon, entry.hotkey);
    }
}

int ToolbarPosition(const char* caption) {
    for (int position = 0; position < kToolbarCount; ++position)
        if (kToolbar[position].caption && caption && std::string(kToolbar[position].caption) == caption)
            return position;
    return -1;
}

bool EnterEditor(GameData& game, EditorSession& session) {
    session.quit = false;
    session.spin = false;
    BuildEditorToolbar(session.toolbar);
    session.currentCategory = 0;
    session.pickers.Fill(game, PickerTop(session));
    session.history.Clear();
    session.pendingDialog = FigureDialog::Closed;
    session.pendingError.clear();
    session.chat.Close();
    session.players = PlayerListState();
    session.nameTags = NameTags();
    // The start-up lines would cover the picker's thumbnails.
    session.logLeft = ZUX_GetLog().left;
    ZUX_GetLog().left = kEditorLogLeft;
    PlayerInfo* local = game.LocalPlayer();
    if (!local) return false;
    SetPlayerCharacter(*local, 0, false);
    for (int32_t& part : local->partIndex) part = 0;
    for (PartLook& look : local->looks) look = PartLook();
    ResetView(game, session);
    ZUX_SetShiftScreenshot([&game, &session] { SaveFigurePicture([&game, &session] { DrawFigures(game, session); }); });
    return game.CharacterOf(*local) != nullptr;
}

void RunToolbarAction(GameData& game, EditorSession& session, int position) {
    if (position < 0 || position >= kToolbarCount) return;
    switch (kToolbar[position].action) {
        case EditorAction::Category:
            session.currentCategory = position;
            if (const PlayerInfo* local = game.LocalPlayer()) {
                session.pickers.MarkChoices(*local);
                if (PickerBar* picker = session.pickers.Find(position)) picker->ScrollTo(picker->current);
            }
            break;
        case EditorAction::ReloadData: ReloadData(game, session); break;
        case EditorAction::Exit: session.quit = true; break;
        case EditorAction::SaveFigure: session.pendingDialog = FigureDialog::Save; break;
        case EditorAction::LoadFigure: session.pendingDialog = FigureDialog::Load; break;
        case EditorAction::SurpriseMe: SurpriseMe(game, session); break;
        case EditorAction::Undo: UndoFigureChange(game, session); break;
        case EditorAction::Redo: RedoFigureChange(game, session); break;
        case EditorAction::Screenshot: ZUX_RequestScreenshot(); break;
        case EditorAction::ExportFigure: ExportLocalFigure(game, nullptr, &session.pendingError); break;
        case EditorAction::Nothing: break;
    }
}

void ReadViewKeys(GameData& game, EditorSession& session) {
    if (KeysForChat(session)) return;
    InputSeam& input = ZUX_Input();
    Vector3& turn = game.viewRotation;
    if (input.keyDown(KEY_LEFT))
        turn.y += 2;
    else if (input.keyDown(KEY_RIGHT))
        turn.y -= 2;
    if (ViewKeyDown(KEY_UP))
        turn.x -= 2;
    else if (ViewKeyDown(KEY_DOWN))
        turn.x += 2;
    if (!ControlDown()) {  // Ctrl+Z is Undo, not a roll
        if (ViewKeyDown(KEY_Z))
            turn.z += 2;
        else if (ViewKeyDown(KEY_X))
            turn.z -= 2;
    }
    if (session.resetKey.Step(ViewKeyDown(KEY_R))) ResetView(game, session);
    if (session.spinKey.Step(ViewKeyDown(KEY_A))) session.spin = !session.spin;
}

void ReadNetworkKeys(GameData& game, EditorSession& session) {
    if (!NetworkGame(game) || KeysForChat(session)) return;
    if (session.chatKey.Step(ViewKeyDown(KEY_T))) {
        session.chat.Open();
        HoldEditorShortcuts(session);
        return;
    }
    if (session.listKey.Step(ViewKeyDown(KEY_TAB))) session.players.open = !session.players.open;
    if (session.tagsKey.Step(ViewKeyDown(KEY_N))) session.nameTags.shown = !session.nameTags.shown;
}

void ReadFigureKeys(GameData& game, EditorSession& session) {
    if (KeysForChat(session)) return;
    InputSeam& input = ZUX_Input();
    const bool control = ControlDown();
    const bool undo = session.undoKey.Step(input.keyDown(KEY_Z), control);
    const bool redo = session.redoKey.Step(input.keyDown(KEY_Y), control);
    if (undo)
        UndoFigureChange(game, session);
    else if (redo)
        RedoFigureChange(game, session);
    session.lookPanel.ReadKeys(game, session);
}

void AdvanceIdle(GameData& game) {
    if (game.mode != ModeSingle) return;
    if (rand() % 300 == 0) game.swayTarget = static_cast<float>(rand() % 60 - 15);
    game.sway = MoveTowards(game.sway, game.swayTarget, 0.25f);
    if (rand() % 100 == 0) {
        const PlayerInfo* local = game.LocalPlayer();
        const CharacterInfo* body = local ? game.CharacterOf(*local) : nullptr;
        const float drift = static_cast<float>(rand() % 64 - 32);
        if (body) game.cameraZTarget = body->camera.z + drift;
    }
    game.cameraEye.z = MoveTowards(game.cameraEye.z, game.cameraZTarget, 0.05f);
}

void DrawEditorFrame(GameData& game, EditorSession& session) {
    DrawEditorWorld(game, session);
    const bool chatting = KeysForChat(session);
    if (chatting) HoldEditorShortcuts(session);
    RunToolbarAction(game, session, session.toolbar.Update());
    RunPicker(game, session);
    session.lookPanel.Run(game, session);
    RunPlayerList(game, session.players, PlayerListArea(session), !chatting);
    RunChatBox(session);
    if (chatting) HoldEditorShortcuts(session);
    ZUX_DrawLog();
}

void EditorFrame(GameData& game, EditorSession& session) {
    DrawEditorFrame(game, session);
    ZUX_WaitFrame();
    ZUX_EndFrame();
    if (session.spin) {
        game.viewRotation.x += 2;
        game.viewRotation.y += 2;
        game.viewRotation.z += 2;
    }
    ReadViewKeys(game, session);
    ReadFigureKeys(game, session);
    ReadNetworkKeys(game, session);
    AdvanceIdle(game);
    RunPendingDialog(game, session);
    // The window's close button or a signal: left as Exit leaves it.
    if (ZUX_QuitRequested()) session.quit = true;
}

void RunPendingDialog(GameData& game, EditorSession& session) {
    const FigureDialog dialog = session.pendingDialog;
    session.pendingDialog = FigureDialog::Closed;
    const std::string error = session.pendingError;
    session.pendingError.clear();
    const int removal = session.players.removalAsked;
    session.players.removalAsked = -1;
    if (session.quit) return;
    // A dialog's text boxes take the keyboard: the chat box gives it up.
    if (dialog != FigureDialog::Closed || removal >= 0) session.chat.Close();
    const Backdrop backdrop = [&game, &session] {
        DrawEditorWorld(game, session);
        return !session.quit;
    };
    if (!error.empty()) ShowErrorOver(backdrop, error, true);
    if (removal >= 0) AskToRemove(game, session, removal, backdrop);
    if (dialog == FigureDialog::Closed || session.quit) return;
    if (dialog == FigureDialog::Save)
        RunSaveFigureDialog(game, session, FigurePicture(game, session), backdrop);
    else
        RunLoadFigureList(game, session, backdrop);
}

void LeaveEditor(GameData& game, EditorSession& session) {
    const PlayerInfo* local = game.LocalPlayer();
    if (game.mode == ModeServer && local)
        NP_SendPacket(-2, PT_UpdateQuit, "%d", local->id);
    else if (game.mode == ModeClient)
        NP_SendPacket(-1, PT_ReportQuit, "%s", "");
    ZUX_SetShiftScreenshot(nullptr);
    session.chat.Close();
    session.toolbar.Clear();
    session.pickers.Clear();
    session.history.Clear();
    ZUX_GetLog().left = session.logLeft;
    game.roster.clear();
    ZUX_Input().clearKeybuf();
    game.mode = ModeNone;
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glDisable(GL_LIGHTING);
}

void RunEditor(GameData& game) {
    EditorSession session;
    if (EnterEditor(game, session)) {
        while (!session.quit) EditorFrame(game, session);
    } else if (game.LocalPlayer()) {
        ZUX_ErrorBox("%s", game.loadError.empty() ? "No characters found in characters.ini"
                                                    : game.loadError.c_str());
    }
    LeaveEditor(game, session);
}
