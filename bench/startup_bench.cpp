// From starting the program (build/dist/gimbly3d with the default content) to
// its first steady menu frame: the time until the main menu's title bar shows
// in its window, read back from the X server (a loading screen does not
// count). Each run has settings and user folders of its own and ends with
// SIGTERM. Next to it, the same for a program that only opens an AllegroGL
// window of that size and clears it (what no start can beat), run the same
// way, in turns with the program; the ratio is that of the medians. The
// program reports its phases (GIMBLY_PHASE_TIMES), and a table at the end
// shows where a start spends its time: each phase's median total and when,
// after the start, it first began and last ended.
#include <benchmark/benchmark.h>
#include "support/gl_env.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSinceEpochOfClock(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// Whether a few pixels across the window are no longer black: a frame is up.
bool FrameShown(Display* display, Window window, const XWindowAttributes& attributes) {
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

// Whether the main menu shows: its title bar lays pure blue (0, 0, 240) at
// half strength over the background from row 8 down, so against row 4 just
// above it red and green halve and blue goes half way to 240, whatever the
// picture. The loading screen dims both rows alike.
bool MenuShown(Display* display, Window window, const XWindowAttributes& attributes) {
    const int left = attributes.width * 3 / 10, width = attributes.width * 4 / 10;
    if (attributes.height < 12 || width < 5) return false;
    XImage* image = XGetImage(display, window, left, 4, width, 6, AllPlanes, ZPixmap);
    if (!image) return false;
    int hits = 0;
    for (int k = 0; k < 5; ++k) {
        const int x = width * k / 4 - (k == 4);
        const unsigned long above = XGetPixel(image, x, 0), bar = XGetPixel(image, x, 5);
        auto channel = [](unsigned long p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
        const int expected[3] = {channel(above, 16) / 2, channel(above, 8) / 2, (channel(above, 0) + 240) / 2};
        const int got[3] = {channel(bar, 16), channel(bar, 8), channel(bar, 0)};
        bool near = true;
        for (int c = 0; c < 3; ++c) near = near && std::abs(got[c] - expected[c]) <= 6;
        hits += near;
    }
    XDestroyImage(image);
    return hits >= 4;
}

using ShownTest = bool (*)(Display*, Window, const XWindowAttributes&);

// Whether a top-level window named `title` passes the test (the platform
// library opens more than one window of the program's name).
bool AnyWindowShows(Display* display, const char* title, ShownTest shown) {
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned count = 0;
    bool passed = false;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return false;
    for (unsigned i = 0; i < count && !passed; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            XWindowAttributes attributes;
            passed = strcmp(name, title) == 0 && XGetWindowAttributes(display, children[i], &attributes) &&
                     attributes.map_state == IsViewable && shown(display, children[i], attributes);
            XFree(name);
        }
    }
    if (children) XFree(children);
    return passed;
}

// One phase of a start as the program reported it, in ms after the start.
struct Phase {
    double ms = 0, from = 0, to = 0;
};
using Phases = std::map<std::string, Phase>;

// The program's report: lines of "name" total spans first last.
Phases ReadPhases(const std::string& file, double startMs) {
    Phases phases;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const size_t close = line.find('"', 1);
        if (line.empty() || line[0] != '"' || close == std::string::npos) continue;
        std::istringstream numbers(line.substr(close + 1));
        Phase p;
        int spans = 0;
        if (numbers >> p.ms >> spans >> p.from >> p.to) {
            p.from -= startMs;
            p.to -= startMs;
            phases[line.substr(1, close - 1)] = p;
        }
    }
    return phases;
}

bool Reported(const std::string& file, const char* phase) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find(std::string("\"") + phase + "\"") != std::string::npos;
}

struct Run {
    double ms = -1;  // to the first frame that passed the test; negative: none within 20 s
    Phases phases;
};

// Starts `program` in `folder` with its own settings and user folders, and
// times it until its window named `title` passes `shown`. The process is
// ended after, once it has reported its content loaded (for 10 s at most).
Run StartAndTime(const std::string& folder, const std::string& program, const char* title, ShownTest shown) {
    const std::string home = MakeTempDir();
    const std::string report = home + "/phases.txt";
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("GIMBLY_PHASE_TIMES", report.c_str(), 1);
        if (chdir(folder.c_str()) != 0) _exit(127);
        execl(program.c_str(), program.c_str(), "--window", static_cast<char*>(nullptr));
        _exit(127);
    }
    Run run;
    Display* display = XOpenDisplay(nullptr);
    while (display) {
        const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (elapsed > 20000) break;
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            XCloseDisplay(display);
            return run;
        }
        if (AnyWindowShows(display, title, shown)) {
            run.ms = elapsed;
            break;
        }
        usleep(500);
    }
    if (display) XCloseDisplay(display);
    for (int waited = 0; run.ms >= 0 && waited < 10000 && !Reported(report, "content ready"); waited += 5)
        usleep(5000);
    kill(child, SIGTERM);
    const auto stop = Clock::now();
    int status;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() - stop > std::chrono::seconds(5)) kill(child, SIGKILL);
        usleep(1000);
    }
    run.phases = ReadPhases(report, MsSinceEpochOfClock(start));
    return run;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

std::vector<Run> gRuns;  // the program's starts, for the table

void BM_StartToFirstFrame(benchmark::State& state) {
    if (!getenv("DISPLAY")) return state.SkipWithError("no display");
    const std::string dist = GIMBLY_DIST_DIR;
    const std::string bare = std::string(GIMBLY_BINARY_DIR) + "/bench/bare_window";
    std::vector<double> own, bareMs;
    for (auto _ : state) {
        const Run b = StartAndTime(dist, bare, "bare window", FrameShown);
        const Run run = StartAndTime(dist, dist + "/gimbly3d", "gimbly3d", MenuShown);
        if (run.ms < 0 || b.ms < 0) return state.SkipWithError("no frame was shown");
        own.push_back(run.ms);
        bareMs.push_back(b.ms);
        gRuns.push_back(run);
        state.SetIterationTime(run.ms / 1000.0);
    }
    state.counters["start_ms"] = Median(own);
    state.counters["bare_window_ms"] = Median(bareMs);
    state.counters["ratio"] = Median(own) / Median(bareMs);
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// The phases in the order they first began, with their medians.
void PrintPhases() {
    if (gRuns.empty()) return;
    std::map<std::string, std::vector<Phase>> all;
    for (const Run& run : gRuns) {
        Phases phases = run.phases;
        const auto menu = phases.find("menu");
        if (menu != phases.end()) phases["first menu frame"] = {run.ms - menu->second.from, menu->second.from, run.ms};
        for (const auto& [name, phase] : phases) all[name].push_back(phase);
    }
    struct Row {
        std::string name;
        double ms, from, to;
    };
    std::vector<Row> rows;
    for (const auto& [name, phases] : all) {
        std::vector<double> ms, from, to;
        for (const Phase& p : phases) {
            ms.push_back(p.ms);
            from.push_back(p.from);
            to.push_back(p.to);
        }
        rows.push_back({name, Median(ms), Median(from), Median(to)});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.from < b.from; });
    std::vector<double> own;
    for (const Run& run : gRuns) own.push_back(run.ms);
    std::printf("\nPhases of a start (medians of %zu starts; ms after the start; nested phases count in both)\n",
                gRuns.size());
    std::printf("  %-20s %10s %10s %10s\n", "phase", "total ms", "begins", "ends");
    for (const Row& r : rows) std::printf("  %-20s %10.1f %10.1f %10.1f\n", r.name.c_str(), r.ms, r.from, r.to);
    std::printf("  first steady menu frame at %.1f ms\n", Median(own));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintPhases();
    benchmark::Shutdown();
    return 0;
}
