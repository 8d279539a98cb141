// The phase totals and the file they are written to. They run on their own
// clock (not the input seam's), as they time the program rather than drive it.
#include "platform/phase_times.h"
#include "platform/file_path.h"
#include "platform/platform_context.h"
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Adds up the time spent in named phases and writes the totals to a file. StartPhaseTimes must run
// first: it takes the file name from the environment, sets the flag the others test, and empties
// the totals. ScopedPhase and MarkPhase both record through AddPhaseSpan.
PhaseTimes& Times() { return PlatformState().phaseTimes; }

}  // namespace

void StartPhaseTimes() {
    PhaseTimes& times = Times();
    const char* file = getenv("GIMBLY_PHASE_TIMES");
    times.on = file && *file;
    // Made absolute now, so a later change of the working folder does not move the output.
    times.file = times.on ? AbsolutePath(file) : std::string();
    times.totals.clear();
}

double PhaseClockMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

void AddPhaseSpan(const char* name, double startMs, double endMs) {
    PhaseTimes& times = Times();
    if (!times.on) return;
    for (PhaseTotal& total : times.totals) {
        if (total.name != name) continue;
        // Spans of 10 to 14 and 20 to 21 under one name give 5 ms, 2 spans, first start 10 and
        // last end 21.
        total.ms += endMs - startMs;
        ++total.spans;
        total.lastMs = endMs;
        return;
    }
    times.totals.push_back({name, endMs - startMs, 1, startMs, endMs});
}

void MarkPhase(const char* name) {
    if (!Times().on) return;
    const double now = PhaseClockMs();
    AddPhaseSpan(name, now, now);
}

void WritePhaseTimes() {
    const PhaseTimes& times = Times();
    if (!times.on) return;
    // Each call replaces the earlier report with all totals so far.
    FILE* out = OpenFile(times.file, "w");
    if (!out) return;
    for (const PhaseTotal& total : times.totals)
        fprintf(out, "\"%s\" %.3f %d %.3f %.3f\n", total.name.c_str(), total.ms, total.spans, total.firstMs,
                total.lastMs);
    fclose(out);
}

// Only the pointer is kept, so the name must outlive the object; a string literal does.
ScopedPhase::ScopedPhase(const char* name) : name_(name), startMs_(Times().on ? PhaseClockMs() : 0.0) {}

ScopedPhase::~ScopedPhase() {
    if (Times().on) AddPhaseSpan(name_, startMs_, PhaseClockMs());
}
