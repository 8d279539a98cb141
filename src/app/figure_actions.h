// The editor's changes of the local figure, each one step of its history:
// Surprise Me, loading a saved figure, Undo and Redo; and saving it.
// Everything goes through the setters with a report, so in a network game
// the others see it as if it had been chosen by hand.
#pragma once
#include "platform/png_file.h"
#include <functional>
#include <string>

struct GameData;
struct EditorSession;
struct FigureChoices;

// Puts the choices on the local player (ApplyChoices: one sound), resets the
// view when the body changed, and records the change as one step.
void ChangeLocalFigure(GameData& game, EditorSession& session, const FigureChoices& target);
void SurpriseMe(GameData& game, EditorSession& session);
// Take back the last step, or take the last undone one again; a log line
// when there is none.
void UndoFigureChange(GameData& game, EditorSession& session);
void RedoFigureChange(GameData& game, EditorSession& session);

// Reads a saved figure and puts it on: entries the catalogues no longer have
// are logged by name and left as none (body 0 for the body). A file that is
// not a saved figure changes nothing: false with `error` saying why.
bool LoadFigureFile(GameData& game, EditorSession& session, const std::string& iniPath, std::string& error);

// The longest name a saved figure gets.
constexpr int kFigureNameChars = 60;

enum class SaveOutcome { Saved, NoName, Declined, Failed };
// Saves the local figure as the typed name in the folder: NoName when no
// file name is left of it, Declined when its file is taken and `replace`
// (asked with the name that file holds) says no, Failed with `error` set
// when a write fails.
SaveOutcome SaveLocalFigure(GameData& game, EditorSession& session, const std::string& folder,
                            const std::string& typed, const RgbaImage& picture,
                            const std::function<bool(const std::string& name)>& replace, std::string& error);
