// The Save Figure dialog and the Load Figure list.
#include "app/figure_dialogs.h"
#include "app/editor_session.h"
#include "app/figure_actions.h"
#include "app/figure_list.h"
#include "game/figure_store.h"
#include "platform/input_seam.h"
#include "gui/zux_button.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"
#include "gui/zux_log.h"
#include "gui/zux_textbox.h"
#include <allegro.h>
#include <algorithm>

namespace {

constexpr int kInset = 10;
constexpr int kSavePanelW = 420;
constexpr int kListPanelW = 440;

// A text button with its hotkey, placed later.
ButtonClass MakeButton(const char* caption, const char* icon, int hotkey) {
    ButtonClass button;
    button.Create(caption, icon, 0, 0, hotkey);
    button.MakeTextButton(-1, -1);
    return button;
}

// Puts the buttons in a row from the right edge of a panel, bottom aligned.
void PlaceButtons(ButtonClass* const* buttons, int count, int right, int bottom) {
    // Placed from the last button to the first, so the array order reads left to right. With right
    // at 500 and widths 80 and 60, the last button gets x 440 and the first 350, kInset apart.
    // Widths and heights must be final before this runs.
    int x = right;
    for (int i = count - 1; i >= 0; --i) {
        x -= buttons[i]->width;
        buttons[i]->x = x;
        buttons[i]->y = bottom - buttons[i]->height;
        x -= kInset;
    }
}

std::string SaveError(const std::string& name, const std::string& error) {
    return "Unable to save the figure " + name + ": " + error;
}

}  // namespace

// `name` is both the text first shown and the result. It is written only when Save is clicked or
// its hotkey pressed; leaving in another way returns false and keeps it as it was.
bool AskFigureName(const Backdrop& backdrop, std::string& name) {
    const int th = ZUX_TextHeight();
    const int panelH = 6 * th + 60;
    const int x0 = (ZUX_ScreenWidth() - kSavePanelW) / 2;
    const int y0 = (ZUX_ScreenHeight() - panelH) / 2;
    ButtonClass save = MakeButton("Save", "save", KEY_ENTER);
    ButtonClass cancel = MakeButton("Cancel", "cancel", KEY_ESC);
    ButtonClass* const row[] = {&save, &cancel};
    PlaceButtons(row, 2, x0 + kSavePanelW - kInset, y0 + panelH - kInset);

    // Measured before the box gets its shortened copy, since the box's own text no longer shows
    // that something was lost. A name of 70 characters starts as its first 60, with the note below
    // shown from the first frame.
    const bool cut = name.size() > static_cast<size_t>(kFigureNameChars);
    TextBoxClass box;
    box.Setup(name.substr(0, kFigureNameChars).c_str(), "Figure Name", x0 + kInset, y0 + 3 * th,
              kSavePanelW - 2 * kInset, kFigureNameChars + 1);
    // Typing replaces the name shown; an arrow key or End keeps it to change.
    box.SelectAll();
    ZUX_SetFocus(box.focusId);
    // Keys typed in the editor (view keys, the hotkey) are not the name's.
    ZUX_Input().clearKeybuf();

    // Said in the dialog, and once in the log, when the name is or gets longer than a name can be.
    const std::string cutNote = "The name was cut to " + std::to_string(kFigureNameChars) + " characters";
    bool confirmed = false;
    bool told = false;
    for (;;) {
        // A false return ends the dialog as Cancel does, because `confirmed` is still false.
        if (!BeginModalFrame(backdrop)) break;
        ZUX_DrawWindow(x0, y0, x0 + kSavePanelW, y0 + panelH, 255, "Save Figure");
        const bool saveClicked = save.Update();
        const bool cancelClicked = cancel.Update();
        box.Update();
        // The note is drawn in every frame in which it holds, but `told` lets only the first one
        // reach the log.
        if (cut || box.refusedAtLimit) {
            ZUX_DrawText(ZUX_StandardFont(), box.x, box.y + box.height + 4, ColourBlack, cutNote.c_str());
            if (!told) ZUX_Log("%s", cutNote.c_str());
            told = true;
        }
        // The clicks noted above are acted on only after the frame has ended, so leaving the loop
        // never skips the end of a frame.
        EndModalFrame();
        if (saveClicked) {
            name = box.GetText();
            confirmed = true;
            break;
        }
        if (cancelClicked) break;
    }
    // Each way out of the loop passes here, so the box does not keep the focus once the dialog is
    // gone.
    box.ReleaseFocus();
    return confirmed;
}

void RunSaveFigureDialog(GameData& game, EditorSession& session, const RgbaImage& picture,
                         const Backdrop& backdrop) {
    std::string folder, error;
    if (!FiguresFolder(folder, error)) {
        ShowErrorOver(backdrop, "Unable to save the figure: " + error);
        return;
    }
    // With nothing saved or loaded yet in this session, the first figure listed in the folder
    // gives the proposed name. It is stored in the session, so it stays proposed even when this
    // dialog is cancelled.
    if (session.lastFigureName.empty()) {
        const std::vector<SavedFigure> saved = ListSavedFigures(folder);
        if (!saved.empty()) session.lastFigureName = saved.front().name;
    }
    // Kept outside the loop, so after a refused name or a declined replacement the dialog opens
    // again with what was typed.
    std::string name = session.lastFigureName;
    const auto replace = [&backdrop](const std::string& taken) {
        return AskYesNo(backdrop, "A figure called " + taken + " is saved already. Replace it?");
    };
    while (AskFigureName(backdrop, name)) {
        // Saved and Failed end the dialog. NoName and Declined only break out of the switch, and
        // the loop asks for a name again.
        switch (SaveLocalFigure(game, session, folder, name, picture, replace, error)) {
            case SaveOutcome::Saved: return;
            case SaveOutcome::Failed: ShowErrorOver(backdrop, SaveError(name, error)); return;
            case SaveOutcome::NoName:
                ShowErrorOver(backdrop, name.empty() ? "Type a name for the figure"
                                                     : "\"" + name + "\" cannot be a file name: use letters or digits");
                break;
            case SaveOutcome::Declined: break;
        }
    }
}

void RunLoadFigureList(GameData& game, EditorSession& session, const Backdrop& backdrop) {
    std::string folder, error;
    if (!FiguresFolder(folder, error)) {
        ShowErrorOver(backdrop, "Unable to list the saved figures: " + error);
        return;
    }
    const int th = ZUX_TextHeight();
    // Room for about six rows, but at least 40 pixels less than the screen's height; on a low
    // screen the list gets shorter, not the buttons.
    const int panelH = std::min(ZUX_ScreenHeight() - 40, 6 * FigureList::kRowHeight + th + 80);
    const int x0 = (ZUX_ScreenWidth() - kListPanelW) / 2;
    const int y0 = (ZUX_ScreenHeight() - panelH) / 2;
    ButtonClass load = MakeButton("Load", "load", KEY_ENTER);
    ButtonClass remove = MakeButton("Delete", "delete", KEY_DEL);
    ButtonClass cancel = MakeButton("Cancel", "cancel", KEY_ESC);
    ButtonClass* const row[] = {&load, &remove, &cancel};
    PlaceButtons(row, 3, x0 + kListPanelW - kInset, y0 + panelH - kInset);

    FigureList list;
    const int listTop = y0 + th + 4 + kInset;
    // The list takes what is left between the title and the buttons, so PlaceButtons has to run
    // first. With listTop at 130 and load.y at 400 its height is 400 - 10 - 130 = 260.
    list.Setup(x0 + kInset, listTop, kListPanelW - 2 * kInset, load.y - kInset - listTop);
    list.SetFigures(ListFiguresToLoad(folder, kExampleFiguresFolder), 0);
    ZUX_Input().clearKeybuf();

    for (;;) {
        if (!BeginModalFrame(backdrop)) break;
        ZUX_DrawWindow(x0, y0, x0 + kListPanelW, y0 + panelH, 255, "Load Figure");
        const int clicked = list.Update();
        const bool loadClicked = load.Update();
        const bool removeClicked = remove.Update();
        const bool cancelClicked = cancel.Update();
        // The frame is closed before any action, since the error box and the question below are
        // run over the same backdrop from inside this loop.
        EndModalFrame();

        // A clicked row is loaded at once and wins over the Load button, which takes the
        // highlighted row. Below zero means there is nothing to load, and the Delete and Cancel
        // branches get their turn.
        const int chosen = clicked >= 0 ? clicked : loadClicked ? list.Highlighted() : -1;
        if (chosen >= 0) {
            const SavedFigure& figure = list.Figures()[static_cast<size_t>(chosen)];
            // Only a successful load closes the list; after an error it stays open for another
            // choice.
            if (LoadFigureFile(game, session, figure.iniPath, error)) break;
            ShowErrorOver(backdrop, "Unable to load the figure " + figure.name + ": " + error);
        } else if (removeClicked && list.Highlighted() >= 0) {
            const int at = list.Highlighted();
            const SavedFigure figure = list.Figures()[static_cast<size_t>(at)];
            // Example figures share the list with the user's own, so they are told apart here,
            // before the question is asked.
            if (figure.example) {
                ZUX_Log("%s", kExamplesCannotBeDeleted);
            } else if (AskYesNo(backdrop, "Delete the saved figure " + figure.name + "?")) {
                if (DeleteSavedFigure(figure, error))
                    ZUX_Log("Deleted figure %s", figure.name.c_str());
                else
                    ShowErrorOver(backdrop, "Unable to delete the figure " + figure.name + ": " + error);
                // The folder is read again whether or not the deletion worked, so the rows match
                // the files on disk. The old row number is handed over in place of the 0 used at
                // the start.
                list.SetFigures(ListFiguresToLoad(folder, kExampleFiguresFolder), at);
            }
        } else if (cancelClicked) {
            break;
        }
    }
    list.Clear();
}
