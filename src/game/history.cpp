// The undo history of the local figure.
#include "game/history.h"

namespace {

FigureChoices Restored(const FigureChoices& current, const FigureStep& step, const FigureChoices& side) {
    FigureChoices result = current;
    for (int c = 0; c < kCategoryCount; ++c)
        if (step.before.index[c] != step.after.index[c]) result.index[c] = side.index[c];
    return result;
}

}  // namespace

FigureChoices Undone(const FigureChoices& current, const FigureStep& step) {
    return Restored(current, step, step.before);
}

FigureChoices Redone(const FigureChoices& current, const FigureStep& step) {
    return Restored(current, step, step.after);
}

void FigureHistory::Record(const FigureChoices& before, const FigureChoices& after) {
    if (before == after) return;
    steps_.erase(steps_.begin() + static_cast<long>(done_), steps_.end());
    steps_.push_back(FigureStep{before, after});
    if (steps_.size() > kLimit) steps_.pop_front();
    done_ = steps_.size();
}

bool FigureHistory::Undo(FigureStep& step) {
    if (!CanUndo()) return false;
    step = steps_[--done_];
    return true;
}

bool FigureHistory::Redo(FigureStep& step) {
    if (!CanRedo()) return false;
    step = steps_[done_++];
    return true;
}

void FigureHistory::Clear() {
    steps_.clear();
    done_ = 0;
}
