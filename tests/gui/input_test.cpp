// The shared hit test and the keyboard-focus identifiers.
#include <gtest/gtest.h>
#include "gui/zux_input.h"
#include "support/fake_input.h"

namespace {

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

TEST_F(FocusTest, SingleOrNoBoxKeepsTheFocus) {
    ZUX_AllocFocusId();
    ZUX_NextFocus();
    EXPECT_EQ(ZUX_CurrentFocus(), 0);
    ZUX_ResetFocus();
    ZUX_SetFocus(7);
    ZUX_NextFocus();
    EXPECT_EQ(ZUX_CurrentFocus(), 7);
}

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
