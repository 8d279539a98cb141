// The wall-clock date and time in Coordinated Universal Time, to the
// hundredth of a second, read through the input seam's clock.
#pragma once
#include <cstdint>

struct DateTime {
    uint8_t day = 0, month = 0;
    int16_t year = 0;
    uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

void ZUX_GetDateTime(DateTime& out);
// True when at least interval hundredths of a second separate now and the
// stamp (times of day only), which then becomes now.
bool ZUX_TimeElapsed(DateTime& stamp, int interval);
