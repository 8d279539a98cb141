// Frame pacing on a scripted clock.
#include <gtest/gtest.h>
#include "gui/zux_context.h"
#include "gui/zux_frame_timer.h"
#include "support/fake_input.h"
#include <vector>

namespace {

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        input->advancePerClockRead = 0;
        ZUX_SetFrameRate(45);
        ZUX_Context().wakeLead = WakeLead();
    }
    FrameTimer& timer() { return ZUX_Context().frameTimer; }
    ScopedFakeInput input;
};

TEST_F(FrameTimerTest, GrantsOneFrameEachTickAtFortyFivePerSecond) {
    // 45 per second: a tick is 22.2 ms; a frame needs more than one tick of lead.
    struct Step {
        int64_t advance;
        bool granted;
    } steps[] = {{10, false}, {12, false}, {1, true}, {0, false}, {20, false}, {3, true}};
    for (const Step& s : steps) {
        input->mono += s.advance;
        EXPECT_EQ(timer().Tick(45), s.granted) << "at " << input->mono;
    }
}

TEST_F(FrameTimerTest, WaitFramePollsUntilTheNextTick) {
    input->advancePerClockRead = 1;
    const int64_t start = input->mono;
    ZUX_WaitFrame();
    const int64_t first = input->mono;
    EXPECT_GE(first - start, 22);
    EXPECT_LE(first - start, 25);
    EXPECT_GT(input->polls, 10);
    ZUX_WaitFrame();
    EXPECT_NEAR(static_cast<double>(input->mono - first), 1000.0 / 45.0, 2.0);
}

TEST_F(FrameTimerTest, NextTickIsTheFirstReadingThatGrants) {
    for (int rate : {45, 30, 60, 24, 7}) {
        ZUX_SetFrameRate(rate);
        for (int frame = 0; frame < 40; ++frame) {
            const FrameTimer before = timer();
            const int64_t next = timer().NextTickMs(rate);
            SCOPED_TRACE(testing::Message() << rate << " per second, frame " << frame);
            ASSERT_GE(next, before.lastClock);
            if (next > before.lastClock) {
                input->mono = next - 1;
                EXPECT_FALSE(timer().Tick(rate));
                timer() = before;
            }
            input->mono = next;
            EXPECT_TRUE(timer().Tick(rate));
            // Some frames are tested a few milliseconds late, as after a slow frame.
            input->mono += frame % 3;
            EXPECT_FALSE(timer().Tick(rate));
        }
    }
}

TEST_F(FrameTimerTest, WaitFrameSleepsThroughMostOfTheWait) {
    input->advancePerClockRead = 1;
    input->sleepsAdvanceClock = true;
    ZUX_WaitFrame();
    const int64_t start = input->mono;
    int64_t last = start;
    const int polls = input->polls;
    const int64_t slept = input->sleptMs;
    for (int frame = 0; frame < 45; ++frame) {
        ZUX_WaitFrame();
        const int64_t interval = input->mono - last;
        EXPECT_TRUE(interval == 22 || interval == 23) << "frame " << frame << ": " << interval;
        last = input->mono;
    }
    EXPECT_NEAR(static_cast<double>(last - start), 1000.0, 2.0);
    EXPECT_LE(input->polls - polls, 45 * 3) << "only the last stretch is polled";
    EXPECT_GE(input->sleptMs - slept, 45 * 18) << "asleep for most of every frame";
}

// Work in the frame waits (the content load behind the menu): pieces of 5 ms
// fill the waits, and the frames keep their pace (a frame a few ms late, the
// next one as much earlier: every clock reading here takes a millisecond).
TEST_F(FrameTimerTest, WaitsDoPiecesOfTheirWorkWhileTheyFitAndKeepThePace) {
    input->advancePerClockRead = 1;
    input->sleepsAdvanceClock = true;
    ZUX_WaitFrame();
    int pieces = 0;
    ZUX_SetFrameWaitWork([&] {
        input->mono += 5;
        ++pieces;
        return true;
    });
    const int64_t start = input->mono;
    int64_t last = start;
    for (int frame = 0; frame < 45; ++frame) {
        const int before = pieces;
        ZUX_WaitFrame();
        const int64_t interval = input->mono - last;
        EXPECT_GE(interval, 19) << "frame " << frame;
        EXPECT_LE(interval, 26) << "frame " << frame;
        EXPECT_GE(pieces - before, 2) << "frame " << frame;
        EXPECT_LE(pieces - before, 4) << "frame " << frame;
        last = input->mono;
    }
    EXPECT_NEAR(static_cast<double>(last - start), 1000.0, 3.0);
    ZUX_SetFrameWaitWork(nullptr);
    EXPECT_FALSE(ZUX_HasFrameWaitWork());
}

// A frame whose tick is due at once does a piece only when the wait before
// did none: never the first after the work is set (a screen's first frame),
// then every other one while frames run late.
TEST_F(FrameTimerTest, LateFramesDoAPieceEveryOtherFrameButNotTheFirst) {
    int pieces = 0;
    ZUX_SetFrameWaitWork([&] {
        ++pieces;
        return true;
    });
    std::vector<int> perFrame;
    for (int frame = 0; frame < 5; ++frame) {
        input->mono += 40;  // later than a tick every time
        const int before = pieces;
        ZUX_WaitFrame();
        perFrame.push_back(pieces - before);
    }
    ZUX_SetFrameWaitWork(nullptr);
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 0, 1, 0}));
}

// The work ends when a piece says nothing is left; a piece may hand over to
// other work, which then goes on.
TEST_F(FrameTimerTest, WaitWorkEndsWhenAPieceSaysNothingIsLeft) {
    input->advancePerClockRead = 1;
    input->sleepsAdvanceClock = true;
    ZUX_WaitFrame();
    int pieces = 0;
    ZUX_SetFrameWaitWork([&] { return ++pieces < 3; });
    ZUX_WaitFrame();
    ZUX_WaitFrame();
    EXPECT_EQ(pieces, 3);
    EXPECT_FALSE(ZUX_HasFrameWaitWork());

    int others = 0;
    ZUX_SetFrameWaitWork([&] {
        ZUX_SetFrameWaitWork([&] { return ++others < 2; });
        return false;
    });
    ZUX_WaitFrame();
    EXPECT_EQ(others, 2);
    EXPECT_FALSE(ZUX_HasFrameWaitWork());
}

TEST_F(FrameTimerTest, WakesEarlierWhileWakeUpsComeLate) {
    input->advancePerClockRead = 1;
    input->sleepsAdvanceClock = true;
    const WakeLead& lead = ZUX_Context().wakeLead;
    ZUX_WaitFrame();
    EXPECT_EQ(lead.ms, WakeLead::kMinMs);
    // One wake-up late now and then costs that one frame, not a longer lead.
    input->sleepLateMs = 3;
    ZUX_WaitFrame();
    input->sleepLateMs = 0;
    for (int frame = 0; frame < 10; ++frame) ZUX_WaitFrame();
    EXPECT_EQ(lead.ms, WakeLead::kMinMs);
    // Wake-ups 3 ms late all along: after the second late frame the wait
    // wakes 3 ms early, and the frames come on time again.
    input->sleepLateMs = 3;
    for (int frame = 0; frame < 2; ++frame) ZUX_WaitFrame();
    EXPECT_EQ(lead.ms, 3);
    int64_t last = input->mono;
    for (int frame = 0; frame < 45; ++frame) {
        ZUX_WaitFrame();
        const int64_t interval = input->mono - last;
        EXPECT_TRUE(interval == 22 || interval == 23) << "frame " << frame << ": " << interval;
        last = input->mono;
    }
    // Far later than the longest lead: the lead stays bounded.
    input->sleepLateMs = 50;
    for (int frame = 0; frame < 4; ++frame) ZUX_WaitFrame();
    EXPECT_EQ(lead.ms, WakeLead::kMaxMs);
    // On time again: a millisecond less for every hundred wake-ups on time.
    input->sleepLateMs = 0;
    for (int frame = 0; frame < 2 * WakeLead::kWindow + 5; ++frame) ZUX_WaitFrame();
    EXPECT_EQ(lead.ms, WakeLead::kMaxMs - 2);
    for (int frame = 0; frame < 10 * WakeLead::kWindow; ++frame) ZUX_WaitFrame();
    EXPECT_EQ(lead.ms, WakeLead::kMinMs);
}

TEST_F(FrameTimerTest, KeepsThePaceThroughHoursOfFrames) {
    // Seven hours tested every millisecond, as the busy wait did.
    const int64_t hours = 7;
    int64_t granted = 0, grantedInLastSecond = 0;
    const int64_t total = hours * 3600 * 1000;
    for (int64_t ms = 1; ms <= total; ++ms) {
        input->mono += 1;
        if (timer().Tick(45)) {
            ++granted;
            if (ms > total - 1000) ++grantedInLastSecond;
        }
    }
    EXPECT_NEAR(static_cast<double>(granted), hours * 3600.0 * 45.0, 2.0);
    EXPECT_NEAR(static_cast<double>(grantedInLastSecond), 45.0, 1.0);
}

TEST_F(FrameTimerTest, StallDropsTheBacklogAndStartsOver) {
    input->advancePerClockRead = 1;
    ZUX_WaitFrame();
    input->mono += 1000;  // a one-second stall
    const int polls = input->polls;
    ZUX_WaitFrame();
    EXPECT_EQ(input->polls - polls, 1) << "returns at once";
    EXPECT_EQ(timer().ticks, 0.0f);
    // The next frames are paced again, not run back to back.
    const int64_t t0 = input->mono;
    ZUX_WaitFrame();
    EXPECT_GE(input->mono - t0, 22);
    const int64_t t1 = input->mono;
    ZUX_WaitFrame();
    EXPECT_GE(input->mono - t1, 20);
}

TEST_F(FrameTimerTest, ClockGoingBackwardsResets) {
    input->mono += 100;
    EXPECT_TRUE(timer().Tick(45));  // 4.5 ticks behind: one granted
    input->mono -= 500;
    EXPECT_FALSE(timer().Tick(45));
    EXPECT_EQ(timer().ticks, 0.0f);
    EXPECT_EQ(timer().lastClock, input->mono);
}

TEST_F(FrameTimerTest, SetFrameRateResetsTheTimer) {
    input->mono += 30;
    timer().Tick(45);
    ZUX_SetFrameRate(30);
    EXPECT_EQ(ZUX_FrameRate(), 30);
    EXPECT_EQ(timer().time, 0.0f);
    EXPECT_EQ(timer().ticks, 0.0f);
    EXPECT_EQ(timer().lastClock, input->mono);
}

}  // namespace
