// Changes of the local figure made in the editor, and saving it.
#include "app/figure_actions.h"
#include "app/editor_session.h"
#include "app/editor_view.h"
#include "game/figure_choices.h"
#include "game/figure_store.h"
#include "game/game_data.h"
#include "game/surprise.h"
#include "platform/user_files.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"

void ChangeLocalFigure(GameData& game, EditorSession& session, const FigureChoices& target) {
    PlayerInfo* local = game.LocalPlayer();
    if (!local) return;
    const FigureChoices before = ChoicesOf(*local);
    ApplyChoices(*local, target, true);
    // Read back from the player instead of taken from the target, so the history records what the
    // figure holds after ApplyChoices.
    const FigureChoices after = ChoicesOf(*local);
    // A change of hat or colour keeps the user's view turns; only another body, with its own
    // camera and title, starts the view afresh.
    if (after.index[CategoryCharacter] != before.index[CategoryCharacter]) ResetView(game, session);
    session.history.Record(before, after);
}

void SurpriseMe(GameData& game, EditorSession& session) { ChangeLocalFigure(game, session, SurpriseChoices(game)); }

namespace {

// One step back (undo) or forward (redo) through the local figure's history.
void StepThroughHistory(GameData& game, EditorSession& session, bool back) {
    // Shared by Undo and Redo. The step is worked into the choices the figure has now, and the
    // result is applied directly instead of through ChangeLocalFigure, which would record the undo
    // itself as a new change.
    PlayerInfo* local = game.LocalPlayer();
    FigureStep step;
    // The player is tested first, so without a figure the history is not asked and its position
    // stays where it was.
    if (!local || !(back ? session.history.Undo(step) : session.history.Redo(step))) {
        ZUX_Log(back ? "Nothing to undo" : "Nothing to redo");
        return;
    }
    const FigureChoices before = ChoicesOf(*local);
    ApplyChoices(*local, back ? Undone(before, step) : Redone(before, step), true);
    // The player's bodyIndex is compared with the body held before the step, so the view is reset
    // only when the step swapped bodies.
    if (local->bodyIndex != before.index[CategoryCharacter]) ResetView(game, session);
}

}  // namespace

void UndoFigureChange(GameData& game, EditorSession& session) { StepThroughHistory(game, session, true); }

void RedoFigureChange(GameData& game, EditorSession& session) { StepThroughHistory(game, session, false); }

bool LoadFigureFile(GameData& game, EditorSession& session, const std::string& iniPath, std::string& error) {
    FigureRecord record;
    // Reading comes before any change, so a file that fails here leaves the figure, the history
    // and the last name as they were.
    if (!ReadSavedFigure(iniPath, record, error)) return false;
    const ResolvedFigure resolved = ResolveFigure(game, record);
    // Missing entries and clamped values are only logged; the load goes on with what ResolveFigure
    // put in their place.
    for (const std::string& missing : resolved.missing)
        ZUX_Log("%s is not in the catalogues any more", missing.c_str());
    if (!resolved.clamped.empty()) {
        std::string keys;
        // The separator goes before each key but the first: "a" and "b" become "a, b".
        for (const std::string& key : resolved.clamped) keys += (keys.empty() ? "" : ", ") + key;
        ZUX_Log("Clamped to their ranges: %s", keys.c_str());
    }
    // Every category is filled in before the one call below, so a whole loaded figure is a single
    // step and one Undo takes it back.
    FigureChoices target;
    for (int c = 0; c < kCategoryCount; ++c) {
        target.index[c] = resolved.index[c];
        target.look[c] = resolved.looks[c];
    }
    ChangeLocalFigure(game, session, target);
    // A file written by hand may name no figure: its file name does then.
    std::string name = record.name;
    if (name.empty()) {
        // "figures/tall.v2.ini" gives "tall.v2": the text after the last slash, cut at its last
        // dot. With no slash the whole path is used, and with no dot nothing is cut.
        const size_t slash = iniPath.find_last_of('/');
        name = iniPath.substr(slash == std::string::npos ? 0 : slash + 1);
        name = name.substr(0, name.rfind('.'));
    }
    session.lastFigureName = name;
    ZUX_Log("Loaded figure %s", name.c_str());
    return true;
}

namespace {

// The name a saved figure's file holds; its stem when it names none or
// cannot be read (names that differ only in what a file name leaves out,
// "a/b" and "a:b", share one file).
std::string StoredName(const std::string& folder, const std::string& stem) {
    FigureRecord record;
    std::string error;
    // A failed read is not reported, because the result only words the question about replacing
    // the file.
    if (ReadSavedFigure(SavedFigurePath(folder, stem, ".ini"), record, error) && !record.name.empty())
        return record.name;
    return stem;
}

}  // namespace

SaveOutcome SaveLocalFigure(GameData& game, EditorSession& session, const std::string& folder,
                            const std::string& typed, const RgbaImage& picture,
                            const std::function<bool(const std::string& name)>& replace, std::string& error) {
    const PlayerInfo* local = game.LocalPlayer();
    const std::string stem = SafeFileName(typed);
    // A missing local player gives NoName too, before the folder is looked at.
    if (stem.empty() || !local) return SaveOutcome::NoName;
    // The question comes before anything is written. An empty `replace` counts as a no, so an
    // existing file is never overwritten without an answer.
    if (SavedFigureExists(folder, stem) && !(replace && replace(StoredName(folder, stem))))
        return SaveOutcome::Declined;
    FigureRecord record = DescribeFigure(game, *local);
    // The record keeps the name as typed, while the file is named by the stem, so characters a
    // file name leaves out still show in the lists.
    record.name = typed;
    DateTime now;
    ZUX_GetDateTime(now);
    record.date = DateText(now);
    if (!WriteSavedFigure(folder, stem, record, picture, error)) return SaveOutcome::Failed;
    session.lastFigureName = typed;
    ZUX_Log("Saved figure %s", typed.c_str());
    return SaveOutcome::Saved;
}
