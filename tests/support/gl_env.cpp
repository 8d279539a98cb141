// Shared GL context for tests.
#include <gtest/gtest.h>  // before Allegro: X11 defines None
#include "support/gl_env.h"
#include "gui/zux_quads.h"
#include "gui/zux_core.h"
#include <allegro.h>
#include <alleggl.h>
#include <GL/gl.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {
bool gStarted = false;
bool gOk = false;
std::vector<std::string> gTempDirs;

void RemoveTempDirs() {
    for (auto& d : gTempDirs) {
        std::error_code ec;
        std::filesystem::remove_all(d, ec);
    }
    gTempDirs.clear();
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer's final scan crashes on the threads Mesa's software renderer
// leaves running at exit. A program that opened the GL window ends before
// that scan, with the test run's verdict; ASan and UBSan still check it all.
// The temporary folders go first: _exit skips the handler that removes them.
void EndBeforeLeakScan() {
    RemoveTempDirs();
    _exit(TestProgramStatus());
}
#endif

int TestProgramStatus() {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (!unit.Passed()) return 1;
    return unit.skipped_test_count() > 0 ? kSkippedStatus : 0;
}

std::string DistDir() {
    const char* env = getenv("GIMBLY_DIST");
    return env ? env : GIMBLY_DIST_DIR;
}

bool EnsureToolkit(int width, int height) {
    if (gStarted) return gOk;
    gStarted = true;
    if (!getenv("DISPLAY")) return false;
    if (allegro_init() != 0) return false;
    install_timer();
    install_keyboard();
    install_mouse();
    install_allegro_gl();
    std::string cwd = std::filesystem::current_path().string();
    if (chdir(DistDir().c_str()) != 0) return false;
    gOk = ZUX_Init(width, height, 32, true, 45);
#if defined(__SANITIZE_ADDRESS__)
    atexit(EndBeforeLeakScan);
#endif
    if (chdir(cwd.c_str()) != 0) return false;
    return gOk;
}

bool RestartToolkit(int width, int height) {
    if (!EnsureToolkit()) return false;
    const std::string cwd = std::filesystem::current_path().string();
    if (chdir(DistDir().c_str()) != 0) return false;
    gOk = ZUX_Init(width, height, 32, true, 45);
    if (chdir(cwd.c_str()) != 0) return false;
    return gOk;
}

Pixel ReadPixel(int x, int y) {
    unsigned char px[4] = {0, 0, 0, 0};
    ZUX_FlushQuads();
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(x, SCREEN_H - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return Pixel{px[0], px[1], px[2]};
}

std::vector<std::string> FileNames(const std::string& dir) {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(dir)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string MakeTempDir() {
    char tmpl[] = "/tmp/gimbly-test-XXXXXX";
    char* d = mkdtemp(tmpl);
    if (!d) return "/tmp";
    if (gTempDirs.empty()) atexit(RemoveTempDirs);
    gTempDirs.push_back(d);
    return d;
}
