// Saved figures on disk: NAME.ini (the figure's text, see figure_file.h) and
// NAME.png (its picture) in the user's "figures" folder, listed newest first,
// and the example figures that ship with the program, listed after them.
#pragma once
#include "game/figure_file.h"
#include "platform/png_file.h"
#include "gui/zux_core.h"
#include <string>
#include <vector>

constexpr int kFigurePictureSize = 128;

// The examples' folder in the program's folder, which the program works in.
// It is never written: the player's own figures always go to FiguresFolder,
// even when that is beside data/ (a build run from its own folder).
constexpr const char* kExampleFiguresFolder = "data/figures";
constexpr const char* kExamplesCannotBeDeleted = "Examples cannot be deleted";

struct SavedFigure {
    std::string stem;  // the file name without ".ini"
    std::string name;  // the figure's own name; the stem when the file names none
    std::string date;  // the file's date key; its time on disk when the key is missing or malformed
    std::string iniPath;
    std::string pngPath;
    bool example = false;  // shipped with the program: loaded like any other, never removed
};

// The figures folder, made when missing.
bool FiguresFolder(std::string& folder, std::string& error);
// folder/stem + extension (".ini", ".png").
std::string SavedFigurePath(const std::string& folder, const std::string& stem, const char* extension);
bool SavedFigureExists(const std::string& folder, const std::string& stem);

// Writes stem.ini and, when there is a picture, stem.png (without one, an
// old stem.png goes) as one: both are written whole before either replaces
// an old file. False with `error` set when anything fails, and then the old
// pair (if any) is as it was.
bool WriteSavedFigure(const std::string& folder, const std::string& stem, const FigureRecord& figure,
                      const RgbaImage& picture, std::string& error);
// Every .ini of the folder, newest date first (equal dates by name). Damaged
// files are listed too: reading them tells what is wrong.
std::vector<SavedFigure> ListSavedFigures(const std::string& folder);
// The examples of a folder, marked as such, by name; none when the folder is missing.
std::vector<SavedFigure> ListExampleFigures(const std::string& folder);
// What the load list offers: the player's own figures (newest first), then the examples.
std::vector<SavedFigure> ListFiguresToLoad(const std::string& ownFolder, const std::string& exampleFolder);
bool ReadSavedFigure(const std::string& iniPath, FigureRecord& figure, std::string& error);
// Removes the .ini and its picture; an example is refused (kExamplesCannotBeDeleted).
bool DeleteSavedFigure(const SavedFigure& figure, std::string& error);

// "YYYY-MM-DD HH:MM:SS".
std::string DateText(const DateTime& when);
bool IsDateText(const std::string& text);
