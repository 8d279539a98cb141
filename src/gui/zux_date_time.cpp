// The wall-clock date and time, taken from the input seam's clock.
#include "gui/zux_date_time.h"
#include "platform/input_seam.h"
#include <cstdlib>
#include <ctime>

// Splits the clock's milliseconds into UTC calendar fields, and tests intervals by comparing two
// such readings by time of day.
void ZUX_GetDateTime(DateTime& out) {
    const int64_t ms = ZUX_Input().epochMs();
    int64_t secs = ms / 1000;
    int64_t rest = ms % 1000;
    // Division truncates towards zero, so times before 1970 need a borrow: -1 ms becomes second -1
    // with 999 ms left, giving 99 hundredths.
    if (rest < 0) {
        rest += 1000;
        --secs;
    }
    const time_t t = static_cast<time_t>(secs);
    tm parts{};
    gmtime_r(&t, &parts);
    out.day = static_cast<uint8_t>(parts.tm_mday);
    out.month = static_cast<uint8_t>(parts.tm_mon + 1);
    out.year = static_cast<int16_t>(parts.tm_year + 1900);
    out.hour = static_cast<uint8_t>(parts.tm_hour);
    out.minute = static_cast<uint8_t>(parts.tm_min);
    out.second = static_cast<uint8_t>(parts.tm_sec);
    out.hundredths = static_cast<uint8_t>(rest / 10);
}

namespace {
// Ranges from 0 to 8639999 and ignores the date, so equal times on different days compare equal.
int HundredthsOfDay(const DateTime& t) {
    return ((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
}
}  // namespace

bool ZUX_TimeElapsed(DateTime& stamp, int interval) {
    DateTime now;
    ZUX_GetDateTime(now);
    if (std::abs(HundredthsOfDay(now) - HundredthsOfDay(stamp)) < interval) return false;
    stamp = now;
    return true;
}
