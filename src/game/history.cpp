// The undo history of the local figure.
#include "game/history.h"

namespace {

// Keeps the local figure's changes as a row of before-and-after steps and applies a step to a
// figure. Record cuts off the undone tail and appends; Undo and Redo move done_ along the row and
// hand out a step. Undone and Redone then pass that step to Restored, which copies only the values
// that differ between its two sides.
FigureChoices Restored(const FigureChoices& current, const FigureStep& step, const FigureChoices& side) {
    FigureChoices result = current;
    for (int c = 0; c < kCategoryCount; ++c) {
        if (step.before.index[c] != step.after.index[c]) result.index[c] = side.index[c];
        // Each value of a look on its own: undoing a size leaves a later colour.
        const PartLook &from = step.before.look[c], &to = step.after.look[c];
        PartLook& look = result.look[c];
        if (from.colour != to.colour) look.colour = side.look[c].colour;
        if (from.size != to.size) look.size = side.look[c].size;
        if (from.raise != to.raise) look.raise = side.look[c].raise;
        if (from.spacing != to.spacing) look.spacing = side.look[c].spacing;
    }
    return result;
}

}  // namespace

FigureChoices Undone(const FigureChoices& current, const FigureStep& step) {
    return Restored(current, step, step.before);
}

FigureChoices Redone(const FigureChoices& current, const FigureStep& step) {
    return Restored(current, step, step.after);
}

void FigureHistory::Record(const FigureChoices& before, const FigureChoices& after, int control, int64_t nowMs) {
    // A step grows only while it is the newest, nothing is undone, and this change starts exactly
    // where it ended. The time runs from the previous change, not the first: changes at 0, 900 and
    // 1800 ms make one step.
    const bool joins = control >= 0 && control == lastControl_ && nowMs - lastMs_ < kJoinMs && done_ > 0 &&
                       done_ == steps_.size() && steps_.back().after == before;
    if (!joins) {
        Record(before, after);
        // Set after the plain Record, which resets it to -1. An empty change made no step, so
        // there is nothing to grow.
        lastControl_ = before == after ? -1 : control;
        lastMs_ = nowMs;
        return;
    }
    lastMs_ = nowMs;
    steps_.back().after = after;
    // Back where the step began: no step at all.
    if (steps_.back().before == after) {
        steps_.pop_back();
        done_ = steps_.size();
        lastControl_ = -1;
    }
}

void FigureHistory::Record(const FigureChoices& before, const FigureChoices& after) {
    lastControl_ = -1;
    if (before == after) return;
    steps_.erase(steps_.begin() + static_cast<long>(done_), steps_.end());
    steps_.push_back(FigureStep{before, after});
    if (steps_.size() > kLimit) steps_.pop_front();
    done_ = steps_.size();
}

bool FigureHistory::Undo(FigureStep& step) {
    lastControl_ = -1;
    if (!CanUndo()) return false;
    // With 3 steps done this hands out steps_[2] and leaves done_ at 2, so Redo returns the same
    // step.
    step = steps_[--done_];
    return true;
}

bool FigureHistory::Redo(FigureStep& step) {
    lastControl_ = -1;
    if (!CanRedo()) return false;
    step = steps_[done_++];
    return true;
}

void FigureHistory::Clear() {
    steps_.clear();
    done_ = 0;
    lastControl_ = -1;
}
