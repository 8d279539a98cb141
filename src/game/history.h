// The local figure's undo history: each change is one step (the figure
// before and after it), kept up to a bound, the oldest dropped first.
#pragma once
#include "game/figure_choices.h"
#include <cstddef>
#include <cstdint>
#include <deque>

struct FigureStep {
    FigureChoices before;
    FigureChoices after;
};

// The figure `current` with the categories the step changed put back as
// they were before it (Undone) or after it (Redone); the rest stay as they are.
FigureChoices Undone(const FigureChoices& current, const FigureStep& step);
FigureChoices Redone(const FigureChoices& current, const FigureStep& step);

class FigureHistory {
public:
    static constexpr size_t kLimit = 64;

    // A change from `before` to `after`; nothing when they are the same.
    // Drops the undone steps ahead of it, and the oldest step past the bound.
    void Record(const FigureChoices& before, const FigureChoices& after);
    // Changes made with one control (`control`, any number the caller gives
    // it) each within kJoinMs of the last, with nothing undone between, are
    // one step: the last one, reaching further.
    static constexpr int64_t kJoinMs = 1000;
    void Record(const FigureChoices& before, const FigureChoices& after, int control, int64_t nowMs);
    // The step to take back (or to take again), moving through the history;
    // false when there is none.
    bool Undo(FigureStep& step);
    bool Redo(FigureStep& step);
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    size_t Size() const { return steps_.size(); }
    void Clear();

private:
    std::deque<FigureStep> steps_;
    size_t done_ = 0;  // steps_[0 .. done_) are done, the rest undone
    int lastControl_ = -1;  // the control of the last step recorded with one, while it may grow
    int64_t lastMs_ = 0;
};
