// The undo history: steps recorded, taken back and taken again, steps ahead
// dropped by a new change, and the bound on its length.
#include <gtest/gtest.h>
#include "game/history.h"

namespace {

FigureChoices Figure(int body, int eyes = -1, int hat = -1) {
    FigureChoices f;
    f.index[CategoryCharacter] = body;
    f.index[CategoryEyes] = eyes;
    f.index[CategoryHat] = hat;
    return f;
}

TEST(FigureHistory, UndoAndRedoWalkTheSteps) {
    FigureHistory history;
    const FigureChoices a = Figure(0), b = Figure(0, 1), c = Figure(2, 1, 3);
    history.Record(a, b);
    history.Record(b, c);
    history.Record(c, c);  // no change: no step
    EXPECT_EQ(history.Size(), 2u);
    EXPECT_FALSE(history.CanRedo());

    FigureStep step;
    ASSERT_TRUE(history.Undo(step));
    EXPECT_EQ(step.before, b);
    EXPECT_EQ(step.after, c);
    ASSERT_TRUE(history.Undo(step));
    EXPECT_EQ(step.before, a);
    EXPECT_FALSE(history.Undo(step));
    EXPECT_FALSE(history.CanUndo());
    ASSERT_TRUE(history.Redo(step));
    EXPECT_EQ(step.after, b);
    ASSERT_TRUE(history.Redo(step));
    EXPECT_EQ(step.after, c);
    EXPECT_FALSE(history.Redo(step));
}

TEST(FigureHistory, ANewChangeAfterUndoDropsTheStepsAhead) {
    FigureHistory history;
    history.Record(Figure(0), Figure(1));
    history.Record(Figure(1), Figure(2));
    history.Record(Figure(2), Figure(3));
    FigureStep step;
    history.Undo(step);
    history.Undo(step);
    history.Record(Figure(1), Figure(0, 4));
    EXPECT_EQ(history.Size(), 2u);
    EXPECT_FALSE(history.CanRedo());
    ASSERT_TRUE(history.Undo(step));
    EXPECT_EQ(step.after, Figure(0, 4));
    ASSERT_TRUE(history.Undo(step));
    EXPECT_EQ(step.after, Figure(1));
    EXPECT_FALSE(history.CanUndo());
}

TEST(FigureHistory, TheBoundDropsTheOldestSteps) {
    FigureHistory history;
    const int changes = static_cast<int>(FigureHistory::kLimit) + 10;
    for (int i = 0; i < changes; ++i) history.Record(Figure(i), Figure(i + 1));
    EXPECT_EQ(history.Size(), FigureHistory::kLimit);
    FigureStep step;
    int undone = 0;
    while (history.Undo(step)) ++undone;
    EXPECT_EQ(undone, static_cast<int>(FigureHistory::kLimit));
    EXPECT_EQ(step.before, Figure(changes - static_cast<int>(FigureHistory::kLimit))) << "the oldest kept";
    history.Clear();
    EXPECT_EQ(history.Size(), 0u);
    EXPECT_FALSE(history.Redo(step));
}

TEST(FigureHistory, UndoneAndRedoneTouchOnlyTheStepsCategories) {
    const FigureStep step{Figure(0, 1, 2), Figure(0, 3, 2)};  // the eyes changed
    // Meanwhile the body changed without a step (say, the server set it).
    const FigureChoices now = Figure(4, 3, 2);
    EXPECT_EQ(Undone(now, step), Figure(4, 1, 2));
    EXPECT_EQ(Redone(Undone(now, step), step), now);
}

TEST(FigureHistory, LookStepsAndPressesOfOneControlWithinASecond) {
    FigureHistory history;
    FigureChoices a = Figure(0, 1), b = a, c = a, d = a;
    b.look[CategoryEyes].size = 1.05f;
    c.look[CategoryEyes].size = 1.1f;
    d.look[CategoryEyes].size = 1.1f;
    d.look[CategoryEyes].colour = 0xFF0000;
    history.Record(a, b, 1, 1000);
    history.Record(b, c, 1, 1900);  // the same control within a second: the same step
    EXPECT_EQ(history.Size(), 1u);
    history.Record(c, d, 2, 2000);  // another control: a step of its own
    EXPECT_EQ(history.Size(), 2u);
    history.Record(d, a, 2, 4000);  // the same control, but later: another step
    EXPECT_EQ(history.Size(), 3u);

    FigureStep step;
    ASSERT_TRUE(history.Undo(step));
    ASSERT_TRUE(history.Undo(step));
    EXPECT_EQ(step.before, c);
    EXPECT_EQ(step.after, d);
    ASSERT_TRUE(history.Undo(step));
    EXPECT_EQ(step.before, a);
    EXPECT_EQ(step.after, c);
    // Undoing a look step puts back only what it changed.
    FigureChoices current = d;
    current.index[CategoryHat] = 2;
    const FigureChoices undone = Undone(current, step);
    EXPECT_EQ(undone.look[CategoryEyes].size, 1.0f);
    EXPECT_EQ(undone.look[CategoryEyes].colour, 0xFF0000) << "a change of another step stays";
    EXPECT_EQ(undone.index[CategoryHat], 2);
    EXPECT_EQ(Redone(undone, step).look[CategoryEyes].size, 1.1f);

    // Presses that come back to where they began leave no step; after an
    // undo the next press starts a step of its own.
    FigureHistory back;
    back.Record(a, b, 3, 0);
    back.Record(b, a, 3, 100);
    EXPECT_EQ(back.Size(), 0u);
    back.Record(a, b, 3, 200);
    ASSERT_TRUE(back.Undo(step));
    back.Record(a, b, 3, 300);
    back.Record(b, c, 3, 400);
    EXPECT_EQ(back.Size(), 1u);
    ASSERT_TRUE(back.Undo(step));
    EXPECT_EQ(step.after, c);
}

}  // namespace
