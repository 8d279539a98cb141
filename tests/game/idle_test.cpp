// The idle step: eye and eyebrow moves, the order of their random draws,
// what a server announces, and the models' clocks.
#include <gtest/gtest.h>
#include "game/game_data.h"
#include "game/idle.h"
#include <cstdlib>
#include <vector>

namespace {

// The idle moves need no GL.
class IdlePoseTest : public ::testing::Test {
protected:
    // gGame is one global shared by every test, so the mode is put back after each one. The hooks
    // aren't reset here: a test that sets one clears it itself.
    void TearDown() override { gGame.mode = ModeNone; }
    PlayerInfo player;
};

// The x target is eight units away and the y target three, so y arrives first and must then hold
// still while x goes on. A client picks no targets of its own, so these stay as set. Whole numbers
// are exact in a float, which lets the lists be compared with ==.
TEST_F(IdlePoseTest, EyesStepOneUnitPerFrameTowardsTheTarget) {
    gGame.mode = ModeClient;
    player.eyeLook = Vector3(5, -2, 0);
    player.eyeLookTarget = Vector3(-3, 1, 0);
    std::vector<float> xs, ys;
    for (int i = 0; i < 10; ++i) {
        UpdateIdlePose(gGame, player);
        xs.push_back(player.eyeLook.x);
        ys.push_back(player.eyeLook.y);
    }
    EXPECT_EQ(xs, (std::vector<float>{4, 3, 2, 1, 0, -1, -2, -3, -3, -3}));
    EXPECT_EQ(ys, (std::vector<float>{-1, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(IdlePoseTest, ClientDrawsNoRandomNumber) {
    gGame.mode = ModeClient;
    srand(77);
    // The first number after the seed. Seeding again and running the idle step must leave this
    // same number next in line; a single draw inside the step would move the sequence on.
    const int expected = rand();
    srand(77);
    player.eyebrowRaise = 1.5f;
    for (int i = 0; i < 500; ++i) UpdateIdlePose(gGame, player);
    EXPECT_EQ(rand(), expected);
    EXPECT_EQ(player.eyebrowRaise, 0.0f);  // lowering still runs on a client
}

// Replays the single-player draws in their order: eye x chance (and value),
// eye y chance (and value), brow chance.
TEST_F(IdlePoseTest, SinglePlayerDrawsInOrder) {
    gGame.mode = ModeSingle;
    srand(12345);
    PlayerInfo copy;
    std::vector<int> draws;
    // The draws are recorded ahead and the generator is then seeded again, so the idle step
    // receives these same numbers while the test reads them from the list.
    for (int i = 0; i < 3000; ++i) draws.push_back(rand());
    srand(12345);
    size_t next = 0;
    int jumps = 0, looks = 0;
    // A frame takes at most five draws, three chances and two values, so the bound keeps every
    // read of the list inside it.
    for (int frame = 0; frame < 600 && next + 5 < draws.size(); ++frame) {
        UpdateIdlePose(gGame, player);
        // The value is drawn only when the chance hits, so a hit shifts every later draw by one.
        // For example, a chance of 300 hits, and a following 40 gives 40 % 32 - 16 = -8. The range
        // is -16 to 15.
        if (draws[next++] % 150 == 0) copy.eyeLookTarget.x = draws[next++] % 32 - 16.0f, ++looks;
        if (draws[next++] % 200 == 0) copy.eyeLookTarget.y = draws[next++] % 32 - 16.0f, ++looks;
        if (draws[next++] % 400 == 0) copy.eyebrowRaise = 1.5f, ++jumps;
        // Lowering comes after the jump in the same frame, so a jump to 1.5 is first seen as 1.25.
        if (copy.eyebrowRaise > 0) copy.eyebrowRaise -= 0.25f;
        ASSERT_EQ(player.eyeLookTarget.x, copy.eyeLookTarget.x) << frame;
        ASSERT_EQ(player.eyeLookTarget.y, copy.eyeLookTarget.y) << frame;
        ASSERT_EQ(player.eyebrowRaise, copy.eyebrowRaise) << frame;
        ASSERT_GE(player.eyeLookTarget.x, -16);
        ASSERT_LE(player.eyeLookTarget.x, 15);
    }
    EXPECT_GT(looks, 0);
    EXPECT_GT(jumps, 0);
}

// The lifts of the frames after a jump, up to and including the first rest.
std::vector<float> LiftsAfterFirstJump(PlayerInfo& player, unsigned seed) {
    srand(seed);
    std::vector<float> lifts;
    for (int frame = 0; frame < 20000; ++frame) {
        UpdateIdlePose(gGame, player);
        // Frames before the first jump are skipped. Once a lift is stored, a zero is no longer
        // skipped: it's added as the last entry and ends the loop. The result is empty if no jump
        // comes within the 20000 frames.
        if (lifts.empty() && player.eyebrowRaise == 0.0f) continue;
        lifts.push_back(player.eyebrowRaise);
        if (player.eyebrowRaise == 0.0f) break;
    }
    return lifts;
}

TEST_F(IdlePoseTest, SinglePlayerBrowsComeToRestAfterFiveFrames) {
    gGame.mode = ModeSingle;
    // A jump drawn while the brows are still falling would lift them again and change this list,
    // so the expected values also depend on the numbers that seed 3 gives.
    EXPECT_EQ(LiftsAfterFirstJump(player, 3),
              (std::vector<float>{1.25f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}));
}

TEST_F(IdlePoseTest, ServerMayJumpAgainAtRest) {
    gGame.mode = ModeServer;
    bool sawSecondJump = false;
    // A second jump is a matter of chance, so seeds are tried until one shows it. Each seed starts
    // from a fresh player, at rest.
    for (unsigned seed = 1; seed < 40 && !sawSecondJump; ++seed) {
        player = PlayerInfo();
        const std::vector<float> lifts = LiftsAfterFirstJump(player, seed);
        ASSERT_GE(lifts.size(), 5u);
        EXPECT_EQ(lifts[0], 1.25f);
        // Either it rests after 0.25, or the call that reached 0 jumped to 1.0.
        for (size_t i = 1; i < lifts.size(); ++i) {
            if (lifts[i - 1] == 0.25f) {
                EXPECT_TRUE(lifts[i] == 0.0f || lifts[i] == 1.0f) << lifts[i];
                if (lifts[i] == 1.0f) sawSecondJump = true;
            }
        }
    }
    EXPECT_TRUE(sawSecondJump);
}

TEST_F(IdlePoseTest, ServerAnnouncesEveryNewTargetAndJump) {
    gGame.mode = ModeServer;
    struct Heard {
        IdleChange change;
        float value;
    };
    std::vector<Heard> heard;
    // The hook holds references to locals of this test, so it has to be cleared before they go out
    // of scope.
    gGame.hooks.idleChanged = [&](const PlayerInfo& p, IdleChange change, float value) {
        EXPECT_EQ(&p, &player);
        heard.push_back({change, value});
    };
    srand(5);
    int targets = 0, jumps = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        // The state before the call is kept so that a silent frame can be checked for changes
        // nobody announced.
        const Vector3 before = player.eyeLookTarget;
        const float raise = player.eyebrowRaise;
        const size_t count = heard.size();
        UpdateIdlePose(gGame, player);
        for (size_t i = count; i < heard.size(); ++i) {
            if (heard[i].change == IdleChange::EyesX) {
                EXPECT_EQ(heard[i].value, player.eyeLookTarget.x);
                ++targets;
            } else if (heard[i].change == IdleChange::EyesY) {
                EXPECT_EQ(heard[i].value, player.eyeLookTarget.y);
                ++targets;
            } else {
                // The announced value is the height of the jump itself, not the raise left after
                // that frame's lowering: a jump from rest is announced as 1.5 but seen as 1.25.
                EXPECT_TRUE(heard[i].value == 1.5f || heard[i].value == 1.0f);
                ++jumps;
            }
        }
        if (heard.size() == count) {
            // Nothing heard: no new target, and a raise only ever goes down.
            EXPECT_EQ(player.eyeLookTarget.x, before.x) << frame;
            EXPECT_EQ(player.eyeLookTarget.y, before.y) << frame;
            // Not an equality, because the raise sinks by a quarter each frame without being
            // announced.
            EXPECT_LE(player.eyebrowRaise, raise) << frame;
        }
    }
    EXPECT_GT(targets, 0);
    EXPECT_GT(jumps, 0);
    gGame.hooks.idleChanged = nullptr;
}

TEST_F(IdlePoseTest, SinglePlayerAnnouncesNothing) {
    gGame.mode = ModeSingle;
    int heard = 0;
    gGame.hooks.idleChanged = [&](const PlayerInfo&, IdleChange, float) { ++heard; };
    // The seed and the number of frames are those of the server test above, where targets and
    // jumps are heard.
    srand(5);
    for (int frame = 0; frame < 3000; ++frame) UpdateIdlePose(gGame, player);
    EXPECT_EQ(heard, 0);
    gGame.hooks.idleChanged = nullptr;
}

TEST_F(IdlePoseTest, StepLeavesAFigureWithoutABodyAlone) {
    gGame.mode = ModeSingle;
    // With no characters loaded, body index 3 refers to nothing. StepFigure must then stop before
    // the idle moves, which in single-player mode would draw numbers in every frame.
    gGame.characters.clear();
    player.bodyIndex = 3;
    srand(9);
    const int expected = rand();
    srand(9);
    for (int frame = 0; frame < 100; ++frame) StepFigure(gGame, player);
    EXPECT_EQ(rand(), expected);
}

}  // namespace
