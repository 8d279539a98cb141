// The UTC date and time of the seam's wall clock, and the time-of-day interval test.
#include <gtest/gtest.h>
#include "gui/zux_date_time.h"
#include "support/fake_input.h"

namespace {

// Sets the fake clock's epoch in milliseconds, reads it through ZUX_GetDateTime and compares the
// fields. The second test takes a stamp, moves the epoch on and lets ZUX_TimeElapsed judge the
// interval, so the epoch has to be set before each reading.
TEST(DateTimeTest, IsFilledInUtcWithHundredths) {
    ScopedFakeInput input;
    // 2023-11-14 22:13:20.987 UTC
    input->epoch = 1700000000987LL;
    DateTime t;
    ZUX_GetDateTime(t);
    EXPECT_EQ(t.day, 14);
    EXPECT_EQ(t.month, 11);
    EXPECT_EQ(t.year, 2023);
    EXPECT_EQ(t.hour, 22);
    EXPECT_EQ(t.minute, 13);
    EXPECT_EQ(t.second, 20);
    // 987 ms give 98: the odd milliseconds are cut, not rounded up to 99.
    EXPECT_EQ(t.hundredths, 98);
}

TEST(DateTimeTest, TimeElapsedComparesTimesOfDay) {
    ScopedFakeInput input;
    const int64_t midnight = 1700006400000LL;  // 2023-11-15 00:00:00 UTC
    // Intervals count hundredths of a second: 490 ms make 49, short of 50, while 500 ms reach it.
    struct Case {
        int64_t stampAt, nowAt;
        int interval;
        bool elapsed;
    } cases[] = {
        {midnight + 1000, midnight + 1490, 50, false},
        {midnight + 1000, midnight + 1500, 50, true},
        {midnight + 5000, midnight + 1000, 300, true},  // absolute difference
        // Across midnight only the times of day count: 23:59:59 vs 00:00:01.
        {midnight - 1000, midnight + 1000, 200, true},
        {midnight - 1000, midnight + 1000, 8640000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nowAt - c.stampAt);
        input->epoch = c.stampAt;
        DateTime stamp;
        ZUX_GetDateTime(stamp);
        input->epoch = c.nowAt;
        DateTime now;
        ZUX_GetDateTime(now);
        EXPECT_EQ(ZUX_TimeElapsed(stamp, c.interval), c.elapsed);
        // An elapsed interval moves the stamp on to the current time; otherwise it stays as taken.
        EXPECT_EQ(stamp.second, c.elapsed ? now.second : (c.stampAt / 1000) % 60);
        EXPECT_EQ(stamp.hundredths, c.elapsed ? now.hundredths : (c.stampAt % 1000) / 10);
    }
}

}  // namespace
