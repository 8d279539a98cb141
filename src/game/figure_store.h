// Saved figures on disk: NAME.ini (the figure's text, see figure_file.h) and
// NAME.png (its picture) in the user's "figures" folder, listed newest first.
#pragma once
#include "game/figure_file.h"
#include "platform/png_file.h"
#include "gui/zux_core.h"
#include <string>
#include <vector>

constexpr int kFigurePictureSize = 128;

struct SavedFigure {
    std::string stem;  // the file name without ".ini"
    std::string name;  // the figure's own name; the stem when the file names none
    std::string date;  // the file's date key; its time on disk when the key is missing or malformed
    std::string iniPath;
    std::string pngPath;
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
bool ReadSavedFigure(const std::string& iniPath, FigureRecord& figure, std::string& error);
// Removes the .ini and its picture.
bool DeleteSavedFigure(const SavedFigure& figure, std::string& error);

// "YYYY-MM-DD HH:MM:SS".
std::string DateText(const DateTime& when);
bool IsDateText(const std::string& text);
