// From starting the program (build/dist/gimbly3d with the default content) to
// its first frame on the screen: the time until the main menu's picture shows
// in its window, read back from the X server. Each run has settings and user
// folders of its own and ends with SIGTERM. Next to it, the same for a program
// that only opens an AllegroGL window of that size and clears it (what no
// start can beat), run the same way.
#include <benchmark/benchmark.h>
#include "support/gl_env.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Whether a few pixels across the window are no longer black: a frame is up.
bool FrameShown(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    for (int i = 1; i <= 3; ++i) {
        const int x = attributes.width * i / 4, y = attributes.height * i / 4;
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) continue;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        if ((pixel & 0xFFFFFF) != 0) return true;
    }
    return false;
}

// Whether a top-level window named `title` shows a frame (the platform
// library opens more than one window of the program's name).
bool AnyFrameShown(Display* display, const char* title) {
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned count = 0;
    bool shown = false;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            shown = strcmp(name, title) == 0 && FrameShown(display, children[i]);
            XFree(name);
        }
    }
    if (children) XFree(children);
    return shown;
}

// Starts `program` in `folder` with its own settings and user folders, and
// returns the milliseconds until its window named `title` shows a frame
// (negative when it does not within 20 seconds). The process is ended after.
double MsToFirstFrame(const std::string& folder, const std::string& program, const char* title) {
    const std::string home = MakeTempDir();
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        if (chdir(folder.c_str()) != 0) _exit(127);
        execl(program.c_str(), program.c_str(), "--window", static_cast<char*>(nullptr));
        _exit(127);
    }
    double ms = -1;
    Display* display = XOpenDisplay(nullptr);
    while (display) {
        const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (elapsed > 20000) break;
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            display = (XCloseDisplay(display), nullptr);
            return -1;
        }
        if (AnyFrameShown(display, title)) {
            ms = elapsed;
            break;
        }
        usleep(500);
    }
    if (display) XCloseDisplay(display);
    kill(child, SIGTERM);
    const auto stop = Clock::now();
    int status;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() - stop > std::chrono::seconds(5)) kill(child, SIGKILL);
        usleep(1000);
    }
    return ms;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    if (!getenv("DISPLAY")) return state.SkipWithError("no display");
    const std::string dist = GIMBLY_DIST_DIR;
    const std::string bare = std::string(GIMBLY_BINARY_DIR) + "/bench/bare_window";
    double ownMs = 0, bareMs = 0;
    for (auto _ : state) {
        const double b = MsToFirstFrame(dist, bare, "bare window");
        const double ms = MsToFirstFrame(dist, dist + "/gimbly3d", "gimbly3d");
        if (ms < 0 || b < 0) return state.SkipWithError("no frame was shown");
        ownMs += ms;
        bareMs += b;
        state.SetIterationTime(ms / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["start_ms"] = ownMs / n;
    state.counters["bare_window_ms"] = bareMs / n;
    state.counters["ratio"] = ownMs / bareMs;
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
