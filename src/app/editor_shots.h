// The editor's ways of taking the figure away besides the toolkit's
// screenshot: the picture of the figure alone on a transparent background
// (Shift+F12), and Export Figure (F9) as a glTF model. Each logs the file it
// wrote, or why it wrote none (the picture, as a failed screenshot is, also
// in an error box once its frame is shown).
#pragma once
#include <functional>
#include <string>

struct GameData;

// The editor's figure pass (camera, lights, every shown figure), as it draws it.
using FigurePass = std::function<void()>;

// The figure pass drawn off screen at twice the screen's size, on a clear
// background (alpha 0), saved as an RGBA PNG in the screenshots folder.
bool SaveFigurePicture(const FigurePass& drawFigures, std::string* savedPath = nullptr);

// The local player's figure as it stands in this frame, as a .glb in the
// exports folder, named after the player (or the body) and the time. False
// with `failure` (when given) set to the line it logged when none was written.
bool ExportLocalFigure(GameData& game, std::string* savedPath = nullptr, std::string* failure = nullptr);
