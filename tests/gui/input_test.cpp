// The shared hit test, button 1's press, held repeats, typed keys acted on
// once, taken keys, the wheel, and the keyboard-focus identifiers.
#include <gtest/gtest.h>
#include "gui/zux_context.h"
#include "gui/zux_input.h"
#include "support/fake_input.h"
#include <allegro.h>
#include <string>

namespace {

// Plays pointer, button, key, wheel and clock values from a ScopedFakeInput into the toolkit's
// input layer and checks what widgets are told. The press tests treat a frame as a few
// ZUX_TrackPress, key or wheel calls followed by ZUX_DropUnusedKeys; that last call settles what
// survives into the next frame, so where it stands among the steps matters. Press and key state
// sit in the shared ZUX_Context, and the focus slots are shared in the same way, so the fixtures
// reset them before each test. The repeat test steps its own ZuxRepeat objects against a clock set
// by hand.
TEST(MouseIn, IncludesAllFourEdges) {
    ScopedFakeInput input;
    struct Case {
        int x, y;
        bool in;
    } cases[] = {{10, 20, true},  {30, 20, true},  {10, 40, true},  {30, 40, true},
                 {20, 30, true},  {9, 30, false},  {31, 30, false}, {20, 19, false},
                 {20, 41, false}, {9, 19, false}};
    for (const Case& c : cases) {
        input->Move(c.x, c.y);
        EXPECT_EQ(ZUX_MouseIn(10, 20, 30, 40), c.in) << c.x << "," << c.y;
    }
}

// Frames of the input layer alone: ZUX_DropUnusedKeys is its frame end.
class PressTest : public ::testing::Test {
protected:
    // The context outlives a test, so a held press or a taken key would otherwise carry over into
    // the next one.
    void SetUp() override {
        ZUX_Context().press = ZuxPressState();
        ZUX_Context().keys = ZuxKeyState();
    }
    // Runs while the fake input is still in place, because the fixture's members are destroyed
    // only after TearDown.
    void TearDown() override { EndFrame(); }
    void EndFrame() { ZUX_DropUnusedKeys(); }
    // One frame of two widgets side by side, A on x 0..9 and B on x 10..19;
    // per widget '.' nothing, 'b' began, 'h' held, 'c' clicked.
    std::string Frame(bool drawB = true) {
        // The letters are picked by the ZuxPress value cast to int, so they have to stand in the
        // order of its enumerators.
        static const char kCodes[] = {'.', 'b', 'h', 'c'};
        const int mx = input->mx;
        std::string out;
        out += kCodes[static_cast<int>(ZUX_TrackPress({&a, 0}, mx < 10))];
        if (drawB) out += kCodes[static_cast<int>(ZUX_TrackPress({&b, 0}, mx >= 10 && mx < 20))];
        EndFrame();
        return out;
    }
    // Only the addresses are used, as the two widgets' identities; the tests do not read the
    // values.
    int a = 0, b = 0;
    ScopedFakeInput input;
};

// The rows form one running sequence, each starting from the state the row before left. A press
// that began on A stays A's when dragged to x 15, and letting go there clicks neither widget. A
// press that went down at x 30, on no widget, is still free and goes to A once the pointer reaches
// x 5.
TEST_F(PressTest, APressIsTheWidgetsItWentDownOnUntilLetGo) {
    // Per frame: pointer x, button 1, what A and B see.
    const struct {
        int x;
        bool down;
        const char* seen;
    } frames[] = {
        {5, false, ".."},  {5, true, "b."},   {5, true, "h."},  {15, true, "h."},  // dragged onto B
        {15, false, ".."},                                                          // let go off A
        {15, true, ".b"},  {15, true, ".h"},  {15, false, ".c"}, {15, false, ".."},  // B clicked once
        {30, true, ".."},  {5, true, "b."},   {5, false, "c."},                     // taken on the way
        {5, true, "b."},   {25, true, "h."},  {5, true, "h."},   {5, false, "c."},  // off and back on
    };
    int n = 0;
    for (const auto& f : frames) {
        input->Move(f.x, 0);
        input->mb = f.down ? 1 : 0;
        EXPECT_EQ(Frame(), f.seen) << "frame " << n++;
    }
}

// After the first frame A owns the press, and no frame end follows. B's look while the button is
// up has to be enough to end it: A does not look in between, so otherwise B would be refused the
// second press.
TEST_F(PressTest, APressLetGoAndTakenAgainWithinAFrameIsANewPress) {
    input->Move(5, 0);
    input->Press();
    EXPECT_EQ(Frame(), "b.");
    input->Release();
    EXPECT_EQ(ZUX_TrackPress({&b, 0}, false), ZuxPress::Nothing);  // B looks first and sees it up
    input->Press();
    input->Move(15, 0);
    EXPECT_EQ(ZUX_TrackPress({&b, 0}, true), ZuxPress::Began) << "A never saw its release";
    EXPECT_EQ(ZUX_TrackPress({&a, 0}, false), ZuxPress::Nothing);
}

// An owner that does not look during a frame loses the press at the frame's end. The press is then
// marked lost instead of free, so A gets nothing although the pointer is over it with the button
// down. The mark goes once the button is up, and the next press counts as new.
TEST_F(PressTest, APressWhoseWidgetIsNotDrawnIsNobodysUntilLetGo) {
    input->Move(15, 0);
    input->Press();
    EXPECT_EQ(Frame(), ".b");
    EXPECT_EQ(Frame(false), ".") << "B is not drawn in this frame";
    EXPECT_TRUE(ZUX_Context().press.lost);
    input->Move(5, 0);
    EXPECT_EQ(Frame(), "..") << "nobody takes the lost press";
    EXPECT_EQ(Frame(), "..");
    input->Release();
    EXPECT_EQ(Frame(), "..");
    EXPECT_FALSE(ZUX_Context().press.lost);
    input->Press();
    EXPECT_EQ(Frame(), "b.");
}

// No ZUX_TrackPress call sees the button up here, so the frame end itself has to notice the
// release. If it did not, the press after it would still count as the lost one and B would see
// nothing.
TEST_F(PressTest, ALostPressLetGoWhileNoWidgetLooksEnds) {
    input->Move(15, 0);
    input->Press();
    EXPECT_EQ(Frame(), ".b");
    EndFrame();  // frames with no widget at all, let go meanwhile
    input->Release();
    EndFrame();
    EXPECT_FALSE(ZUX_Context().press.lost);
    input->Press();
    EXPECT_EQ(Frame(), ".b");
}

// The row under the pointer is passed in, -1 for none, so the fake pointer stays put. The row the
// press went down on is kept in pressed and goes back to -1 at the release. Down on 2 and up on 3
// gives -1; down on 3, over to 4 and back, then up on 3 gives 3.
TEST_F(PressTest, RowsAreClickedWhenLetGoOverTheRowTheyWentDownOn) {
    int pressed = -1;
    const ZuxWidgetId list{&a, 0};
    EXPECT_EQ(ZUX_TrackRowPress(list, 2, pressed), -1);
    input->Press();
    EXPECT_EQ(ZUX_TrackRowPress(list, 2, pressed), -1);
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(ZUX_TrackRowPress(list, 3, pressed), -1);
    input->Release();
    EXPECT_EQ(ZUX_TrackRowPress(list, 3, pressed), -1) << "let go over another row";
    EXPECT_EQ(pressed, -1);
    input->Press();
    EXPECT_EQ(ZUX_TrackRowPress(list, 3, pressed), -1);
    EXPECT_EQ(ZUX_TrackRowPress(list, 4, pressed), -1);
    EXPECT_EQ(ZUX_TrackRowPress(list, 3, pressed), -1);
    input->Release();
    EXPECT_EQ(ZUX_TrackRowPress(list, 3, pressed), 3);
    input->Press();
    EXPECT_EQ(ZUX_TrackRowPress(list, -1, pressed), -1) << "between the rows: not the list's";
    input->Release();
    EXPECT_EQ(ZUX_TrackRowPress(list, 1, pressed), -1);
}

// The first repeat is due at 400 ms and the others every 100 ms after it. A late frame is given
// all the steps it slept through: between 500 and 822 ms those of 600, 700 and 800 fall due, hence
// 3, and 900 still brings its own.
TEST(ZuxRepeatTest, RepeatsAfterTheDelayOncePerInterval) {
    ScopedFakeInput input;
    // Reading the clock does not move it, so both Step calls of a row see exactly the time in the
    // table.
    input->advancePerClockRead = 0;
    // Per frame: ms since the hold began, the steps a key (acting on its press)
    // and a button (acting on release) are given.
    const struct {
        int64_t ms;
        int key, button;
    } frames[] = {{0, 1, 0},   {22, 0, 0},  {399, 0, 0}, {400, 1, 1}, {450, 0, 0},
                  {499, 0, 0}, {500, 1, 1}, {822, 3, 3}, {900, 1, 1}};
    ZuxRepeat key, button;
    const int64_t start = input->mono;
    for (const auto& f : frames) {
        input->mono = start + f.ms;
        EXPECT_EQ(key.Step(true, true), f.key) << f.ms;
        EXPECT_EQ(button.Step(true, false), f.button) << f.ms;
    }
    EXPECT_TRUE(button.Repeated());
    // One step with the key up ends the hold and clears Repeated; the next hold measures its delay
    // afresh.
    EXPECT_EQ(key.Step(false, true), 0);
    EXPECT_FALSE(key.Repeated());
    input->mono += 5000;
    EXPECT_EQ(key.Step(true, true), 1) << "a new hold starts from its own press";
    input->mono += 399;
    EXPECT_EQ(key.Step(true, true), 0);
}

TEST_F(PressTest, AKeyActedOnOnceDropsItsRepeatsWhileHeld) {
    input->KeyDown(KEY_ENTER);
    input->Type(KEY_ENTER, 13);
    ASSERT_TRUE(ZUX_KeyWaiting());
    // A key that was read holds the key code above the low eight bits and the character within
    // them.
    EXPECT_EQ(ZUX_ReadKey() >> 8, KEY_ENTER);
    ZUX_KeyActedOnce(KEY_ENTER);
    EndFrame();
    input->Type(KEY_ENTER, 13);
    input->Type(KEY_A, 'a');
    input->Type(KEY_ENTER, 13);
    ASSERT_TRUE(ZUX_KeyWaiting());
    EXPECT_EQ(ZUX_ReadKey() >> 8, KEY_A) << "the other keys keep coming";
    EXPECT_FALSE(ZUX_KeyWaiting());
    EndFrame();
    // The repeats stop being dropped once a frame has ended with the key up, so the Enter typed
    // next is a new press.
    input->KeyUp(KEY_ENTER);
    EndFrame();
    input->Type(KEY_ENTER, 13);
    ASSERT_TRUE(ZUX_KeyWaiting()) << "a new press after the release";
    EXPECT_EQ(ZUX_ReadKey() >> 8, KEY_ENTER);
    ZUX_KeyActedOnce(KEY_ENTER);  // only typed, not held: nothing to drop
    input->Type(KEY_ENTER, 13);
    EXPECT_TRUE(ZUX_KeyWaiting());
}

TEST_F(PressTest, AKeyLooksWaitingOnlyUntilTheFrameEndsUnlessSomeoneLooked) {
    input->Type(KEY_B, 'b');
    EXPECT_TRUE(ZUX_KeyWaiting());  // looked at, not taken: kept for the next frame
    EndFrame();
    ASSERT_TRUE(ZUX_KeyWaiting());
    EXPECT_EQ(ZUX_ReadKey(), (KEY_B << 8) | 'b');
    input->Type(KEY_C, 'c');
    // The checks above looked for keys in this same frame, so its end keeps the 'c'; the next end
    // has no look before it.
    EndFrame();
    EndFrame();  // a frame nobody looked for keys in drops what was typed
    EXPECT_FALSE(ZUX_KeyWaiting());
}

TEST_F(PressTest, TakenKeysLastUntilTheEndOfTheFrameAfter) {
    EXPECT_FALSE(ZUX_KeyTaken(KEY_Z));
    ZUX_TakeKey(KEY_Z);
    EXPECT_TRUE(ZUX_KeyTaken(KEY_Z));
    EndFrame();
    EXPECT_TRUE(ZUX_KeyTaken(KEY_Z)) << "read after the frame ended";
    EXPECT_FALSE(ZUX_KeyTaken(KEY_X));
    EndFrame();
    EXPECT_FALSE(ZUX_KeyTaken(KEY_Z));
    // Codes outside the range of keys: taking one has no effect, and asking for it gives false.
    for (int bad : {0, -1, 128, 500}) {
        ZUX_TakeKey(bad);
        EXPECT_FALSE(ZUX_KeyTaken(bad));
    }
}

// Notches are the earlier position minus the present one, so 7 to 5 gives 2. The next frame counts
// from the position last read, not from the one at the frame's end: 5 was read, so the later 4
// still gives 1. If nobody read the wheel, counting restarts from the position at the frame's end,
// here 10, and 13 then gives -3.
TEST_F(PressTest, TheWheelCountsTurnsSinceTheFrameBefore) {
    input->mz = 7;
    EXPECT_EQ(ZUX_WheelNotches(), 0);
    EndFrame();
    input->mz = 5;  // two notches towards the user
    EXPECT_EQ(ZUX_WheelNotches(), 2);
    EXPECT_EQ(ZUX_WheelNotches(), 2) << "the same for every widget of the frame";
    input->mz = 4;  // turned during the frame's wait: the next frame's
    EndFrame();
    EXPECT_EQ(ZUX_WheelNotches(), 1);
    EndFrame();
    input->mz = 10;
    EndFrame();  // nobody read the wheel: those turns are dropped
    EXPECT_EQ(ZUX_WheelNotches(), 0);
    input->mz = 13;
    EXPECT_EQ(ZUX_WheelNotches(), -3) << "away from the user";
}

// The focus slots are shared by the whole process; the reset frees them all and puts the focus on
// 0.
class FocusTest : public ::testing::Test {
protected:
    void SetUp() override { ZUX_ResetFocus(); }
};

TEST_F(FocusTest, AllocatesLowestFreeFirst) {
    EXPECT_EQ(ZUX_AllocFocusId(), 0);
    EXPECT_EQ(ZUX_AllocFocusId(), 1);
    ZUX_FreeFocusId(0);
    EXPECT_EQ(ZUX_AllocFocusId(), 0);
    EXPECT_EQ(ZUX_AllocFocusId(), 2);
}

// There are 256 slots. The 0 returned when all are taken looks like a real identifier but claims
// nothing, so freeing 0 once is enough to make it available again.
TEST_F(FocusTest, AllTakenGivesZeroWithoutTakingASlot) {
    for (int i = 0; i < 256; ++i) EXPECT_EQ(ZUX_AllocFocusId(), i);
    EXPECT_EQ(ZUX_AllocFocusId(), 0);
    ZUX_FreeFocusId(0);
    ZUX_FreeFocusId(200);
    EXPECT_EQ(ZUX_AllocFocusId(), 0);
    EXPECT_EQ(ZUX_AllocFocusId(), 200);
}

TEST_F(FocusTest, NextFocusCyclesThroughUsedSlotsAndWraps) {
    for (int i = 0; i < 3; ++i) ZUX_AllocFocusId();
    EXPECT_EQ(ZUX_CurrentFocus(), 0);
    ZUX_NextFocus();
    EXPECT_EQ(ZUX_CurrentFocus(), 1);
    ZUX_NextFocus();
    EXPECT_EQ(ZUX_CurrentFocus(), 2);
    ZUX_NextFocus();
    EXPECT_EQ(ZUX_CurrentFocus(), 0);
}

// From 0 the search passes the free 1 and 2 and lands on 3. From 5 it wraps, and with 0 freed as
// well it again stops at 3.
TEST_F(FocusTest, NextFocusSkipsFreeSlots) {
    for (int i = 0; i < 6; ++i) ZUX_AllocFocusId();
    ZUX_FreeFocusId(1);
    ZUX_FreeFocusId(2);
    ZUX_NextFocus();
    EXPECT_EQ(ZUX_CurrentFocus(), 3);
    ZUX_SetFocus(5);
    ZUX_FreeFocusId(0);
    ZUX_NextFocus();
    EXPECT_EQ(ZUX_CurrentFocus(), 3);
}

// With no slot in use the search has to end after one round and leave the focus at 7, even though
// no box has it.
TEST_F(FocusTest, SingleOrNoBoxKeepsTheFocus) {
    ZUX_AllocFocusId();
    ZUX_NextFocus();
    EXPECT_EQ(ZUX_CurrentFocus(), 0);
    ZUX_ResetFocus();
    ZUX_SetFocus(7);
    ZUX_NextFocus();
    EXPECT_EQ(ZUX_CurrentFocus(), 7);
}

// Freeing the boxes leaves the focus on slot 2, which nobody holds. The next allocation sees this
// and moves the focus to the slot it hands out, here 0; later allocations leave it alone because
// its box is live.
TEST_F(FocusTest, AFocusOnNoBoxGoesToTheNextBoxMade) {
    for (int i = 0; i < 3; ++i) ZUX_AllocFocusId();
    ZUX_SetFocus(2);
    for (int i = 0; i < 3; ++i) ZUX_FreeFocusId(static_cast<uint8_t>(i));
    EXPECT_EQ(ZUX_AllocFocusId(), 0);
    EXPECT_EQ(ZUX_CurrentFocus(), 0);
    EXPECT_EQ(ZUX_AllocFocusId(), 1);
    EXPECT_EQ(ZUX_CurrentFocus(), 0) << "a focus on a live box stays";
    ZUX_SetFocus(1);
    EXPECT_EQ(ZUX_AllocFocusId(), 2);
    EXPECT_EQ(ZUX_CurrentFocus(), 1);
}

TEST_F(FocusTest, FreeingDoesNotMoveTheFocus) {
    ZUX_AllocFocusId();
    ZUX_AllocFocusId();
    ZUX_SetFocus(1);
    ZUX_FreeFocusId(1);
    EXPECT_EQ(ZUX_CurrentFocus(), 1);
    ZUX_ResetFocus();
    EXPECT_EQ(ZUX_CurrentFocus(), 0);
    EXPECT_EQ(ZUX_AllocFocusId(), 0);
}

}  // namespace
