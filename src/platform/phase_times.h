// Where a start of the program spends its time, phase by phase, for the
// start-up benchmark. With GIMBLY_PHASE_TIMES naming a file, every phase's
// total is written there whenever WritePhaseTimes is called; without it a
// phase costs a test of one flag. Phases may nest and repeat: each name adds
// up its own time.
#pragma once
#include <string>
#include <vector>

struct PhaseTotal {
    std::string name;
    double ms = 0.0;        // all its spans together
    int spans = 0;
    double firstMs = 0.0;   // the monotonic clock (CLOCK_MONOTONIC, ms) at its first start
    double lastMs = 0.0;    // and at its last end
};

struct PhaseTimes {
    bool on = false;
    std::string file;
    std::vector<PhaseTotal> totals;  // in the order their names first came
};

// Starts timing when the environment asks for it.
void StartPhaseTimes();
// The clock phases are timed on, in milliseconds.
double PhaseClockMs();
// Adds a span of the named phase.
void AddPhaseSpan(const char* name, double startMs, double endMs);
// A moment of the start (a span of no length).
void MarkPhase(const char* name);
// Writes every phase so far, one line each: the name in double quotes, then
// its total ms, spans, first start and last end. Nothing without a file.
void WritePhaseTimes();

// Times its own life as a span of the phase.
class ScopedPhase {
public:
    explicit ScopedPhase(const char* name);
    ~ScopedPhase();
    ScopedPhase(const ScopedPhase&) = delete;
    ScopedPhase& operator=(const ScopedPhase&) = delete;

private:
    const char* name_;
    double startMs_;
};
