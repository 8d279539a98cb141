// Undo and Redo in the editor over a script of picker choices, Surprise Me
// and loads: each returns exactly the figure before or after its step; the
// keys, the bound, Reload Data and changes the editor did not make.
#include "editor_fixture.h"
#include "app/figure_actions.h"
#include "game/choosing.h"
#include <vector>

namespace {

// Drives the editor through picker choices, button presses and key events, and compares the local
// figure with copies taken by Now(). The steps gather in session.history, while an Undo or Redo
// with nothing to do shows only in the shared log, which the tests clear so that an older line
// cannot satisfy a check. Picker entries count from 0: a body's entry is its index, but where a
// category offers none, that is entry 0 and the rest move up by one, so eyes entry 3 is index 2.
class FigureHistoryTest : public EditorFixture {};

TEST_F(FigureHistoryTest, UndoAndRedoRetraceAScriptOfChanges) {
    SaveFigure("Party", "2026-01-01 10:00:00", Choices(2, {0, 1, 2, 0, -1, 2, 1, 0}));
    std::vector<FigureChoices> figures{Now()};
    Pick(CategoryEyes, 3);  // eyes 2
    figures.push_back(Now());
    Pick(CategoryCharacter, 1);
    figures.push_back(Now());
    srand(11);
    Press("Surprise Me");
    // A seed that drew the figure already shown would leave this step with nothing for Undo and
    // Redo to prove.
    ASSERT_NE(Now(), figures.back()) << "pick another seed";
    figures.push_back(Now());
    std::string error;
    ASSERT_TRUE(LoadFigureFile(gGame, session, FiguresDir() + "/Party.ini", error)) << error;
    EXPECT_EQ(Now(), Choices(2, {0, 1, 2, 0, -1, 2, 1, 0}));
    figures.push_back(Now());
    Pick(CategoryHat, 0);  // none
    figures.push_back(Now());
    EXPECT_EQ(Local().Part(CategoryHat), -1);
    // Five steps give six figures: figures[0] is the start and figures[k] the state after step k,
    // so undoing step k must show figures[k - 1].
    EXPECT_EQ(session.history.Size(), 5u);

    for (size_t k = figures.size() - 1; k > 0; --k) {
        Press("Undo");
        EXPECT_EQ(Now(), figures[k - 1]) << "undo to step " << k - 1;
    }
    ZUX_GetLog().lines.clear();
    Press("Undo");
    EXPECT_TRUE(Logged("Nothing to undo"));
    EXPECT_EQ(Now(), figures[0]);
    for (size_t k = 1; k < figures.size(); ++k) {
        Press("Redo");
        EXPECT_EQ(Now(), figures[k]) << "redo to step " << k;
    }
    Press("Redo");
    EXPECT_TRUE(Logged("Nothing to redo"));

    // A new change after two undos drops the two steps ahead.
    Press("Undo");
    Press("Undo");
    // Two undos from figures[5] land on figures[3]. Three steps lie behind it, so the nose choice
    // makes four, and undoing that choice must come back here.
    ASSERT_EQ(Now(), figures[3]);
    Pick(CategoryNose, 1);
    EXPECT_EQ(session.history.Size(), 4u);
    ZUX_GetLog().lines.clear();
    Press("Redo");
    EXPECT_TRUE(Logged("Nothing to redo"));
    Press("Undo");
    EXPECT_EQ(Now(), figures[3]);
}

TEST_F(FigureHistoryTest, AnUndoneBodyResetsTheViewAndTheTitle) {
    Pick(CategoryCharacter, 2);
    EXPECT_EQ(session.toolbar.title, "Body 2");
    // A turned view makes the reset visible. It is set after the pick, so only the undo can bring
    // it back to 0.
    gGame.viewRotation = Vector3(4, 4, 4);
    Press("Undo");
    EXPECT_EQ(Local().bodyIndex, 0);
    EXPECT_EQ(session.toolbar.title, "Body 0");
    EXPECT_EQ(gGame.viewRotation.x, 0.0f);
}

TEST_F(FigureHistoryTest, CtrlZAndCtrlYUndoAndRedoWhilePlainZStillRolls) {
    Pick(CategoryEyes, 0);
    // The picker under the pointer took the letter keys for its frame and the next.
    ZUX_DropUnusedKeys();
    ZUX_DropUnusedKeys();
    const FigureChoices picked = Now();
    // Ctrl goes down before Z, so the view keys already see it held when they meet the Z.
    input->KeyDown(KEY_LCONTROL);
    input->KeyDown(KEY_Z);
    const float roll = gGame.viewRotation.z;
    ReadViewKeys(gGame, session);
    EXPECT_EQ(gGame.viewRotation.z, roll) << "Ctrl+Z does not roll";
    // This call sees the key down and changes nothing; the undo comes from the call after the
    // release, so both calls are needed.
    ReadFigureKeys(gGame, session);
    EXPECT_EQ(Now(), picked) << "nothing while Z is held";
    input->KeyUp(KEY_Z);
    ReadFigureKeys(gGame, session);
    // Index 0 is the eyes the figure started with, not picker entry 0, which is none (-1).
    EXPECT_EQ(Local().Part(CategoryEyes), 0);
    input->KeyDown(KEY_RCONTROL);
    input->KeyDown(KEY_Y);
    ReadFigureKeys(gGame, session);
    input->KeyUp(KEY_Y);
    ReadFigureKeys(gGame, session);
    EXPECT_EQ(Now(), picked);

    // Both Ctrl keys must come up, because the left one has been held since the undo.
    input->KeyUp(KEY_LCONTROL);
    input->KeyUp(KEY_RCONTROL);
    input->KeyDown(KEY_Z);  // no Ctrl
    ReadFigureKeys(gGame, session);
    input->KeyUp(KEY_Z);
    ReadFigureKeys(gGame, session);
    // The redone step could be undone again here, so a plain Z taken for an undo would change the
    // figure.
    EXPECT_EQ(Now(), picked);
    input->KeyDown(KEY_Z);
    ReadViewKeys(gGame, session);
    // One call with Z held and no Ctrl adds 2 to the roll, which the undo and redo of the eyes
    // left as it was.
    EXPECT_EQ(gGame.viewRotation.z, roll + 2);
}

TEST_F(FigureHistoryTest, TheHistoryKeepsItsBound) {
    const int picks = static_cast<int>(FigureHistory::kLimit) + 6;
    std::vector<FigureChoices> figures{Now()};
    for (int i = 0; i < picks; ++i) {
        // The entries run 1, 2, 3, 1 and so on, so no pick repeats the one before it, which would
        // add no step.
        Pick(CategoryMouth, 1 + i % 3);
        figures.push_back(Now());
    }
    EXPECT_EQ(session.history.Size(), FigureHistory::kLimit);
    int undone = 0;
    ZUX_GetLog().lines.clear();
    // The count of presses ends the loop even if the message never comes.
    while (!Logged("Nothing to undo") && undone <= picks) {
        Press("Undo");
        ++undone;
    }
    // The last press only logged the message, so it is taken off the count.
    EXPECT_EQ(undone - 1, static_cast<int>(FigureHistory::kLimit));
    // There are kLimit + 7 figures, so this is figures[6]: the oldest steps were dropped, and undo
    // stops there instead of at the start.
    EXPECT_EQ(Now(), figures[figures.size() - 1 - FigureHistory::kLimit]);
}

TEST_F(FigureHistoryTest, OnlyTheEditorsOwnChangesAreSteps) {
    Pick(CategoryEyes, 2);  // eyes 1: the one step
    // The same entry again changes nothing and is no step.
    Pick(CategoryEyes, 2);
    EXPECT_EQ(session.history.Size(), 1u);
    // What the network does: another player's choice, and the server setting the local body.
    gGame.roster.resize(2);
    SetPlayerChoice(gGame.roster[1], CategoryHat, 2, false);
    SetPlayerChoice(Local(), CategoryCharacter, 2, false);
    EXPECT_EQ(session.history.Size(), 1u);
    Press("Undo");
    EXPECT_EQ(Local().Part(CategoryEyes), 0);
    // Undo puts back the eyes its step changed, not a copy of the whole figure, so a body set in
    // between survives.
    EXPECT_EQ(Local().bodyIndex, 2) << "the server's change stays";
    EXPECT_EQ(gGame.roster[1].Part(CategoryHat), 2);
}

TEST_F(FigureHistoryTest, ReloadDataClearsTheHistory) {
    Pick(CategoryEyes, 2);
    Pick(CategoryFeet, 0);
    ASSERT_EQ(session.history.Size(), 2u);
    Press("Reload Data");
    EXPECT_EQ(session.history.Size(), 0u);
    ZUX_GetLog().lines.clear();
    Press("Undo");
    EXPECT_TRUE(Logged("Nothing to undo"));
    // Entry 0 took the feet off (-1). The reload forgets the step but keeps the choice, and Undo
    // has nothing to put back.
    EXPECT_EQ(Local().Part(CategoryFeet), -1);
}

TEST_F(FigureHistoryTest, SurpriseMeChangesEveryCategoryThroughTheSettersWithOneSound) {
    std::vector<int> reports;
    gGame.hooks.choiceReported = [&](const PlayerInfo&, PartCategory category, int) { reports.push_back(category); };
    for (unsigned seed = 1; seed <= 300; ++seed) {
        srand(seed);
        ZUX_GetLog().lines.clear();
        reports.clear();
        // The figure carries over from one seed to the next, so each press starts from the last
        // one's result.
        const FigureChoices before = Now();
        Press("Surprise Me");
        const FigureChoices after = Now();
        int changed = 0;
        for (int c = 0; c < kCategoryCount; ++c) {
            changed += before.index[c] != after.index[c];
            // A body must be chosen, so its lowest index is 0, where the other categories may also
            // have none, -1.
            ASSERT_GE(after.index[c], c == CategoryCharacter ? 0 : -1);
            ASSERT_LT(after.index[c], 3);
        }
        EXPECT_EQ(static_cast<int>(reports.size()), changed) << "every change is reported, once";
        // With sound disabled, each attempt to play a sample leaves this line, so counting it
        // counts sounds: one for a press that changed something, however many categories that was,
        // and none otherwise.
        EXPECT_EQ(LogCount("Not playing sample - sound is disabled"), changed > 0 ? 1 : 0) << seed;
    }
}

}  // namespace
