// One shared windowed AllegroGL context for the drawing tests (under Xvfb),
// with the toolkit started on the real datafiles, and pixel read-back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Starts Allegro, AllegroGL and the toolkit once per process (640x480 window
// unless the first caller asks otherwise). Returns false when no display.
bool EnsureToolkit(int width = 640, int height = 480);
// Starts the toolkit again in a window of another size (after EnsureToolkit).
bool RestartToolkit(int width, int height);

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
};
// Reads a pixel of the back buffer at 2D screen coordinates (y downwards).
Pixel ReadPixel(int x, int y);

// The folder with the runnable tree (datafiles, data/).
std::string DistDir();
// A fresh empty temporary folder, removed at process exit.
std::string MakeTempDir();
// The names of what a folder holds, sorted; none when it is not a folder.
std::vector<std::string> FileNames(const std::string& dir);

// The status a test program ends with: 1 when a case failed, else
// kSkippedStatus when a case was skipped, else 0 (tests/CMakeLists.txt maps
// kSkippedStatus to ctest's "skipped").
constexpr int kSkippedStatus = 77;
int TestProgramStatus();
