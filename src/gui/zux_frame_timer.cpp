// Frame pacing on the monotonic clock, and the wall-clock date and time.
#include "gui/input_seam.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include <cstdlib>
#include <ctime>

void FrameTimer::Reset() {
    lastClock = ZUX_NowMs();
    time = 0.0f;
    ticks = 0.0f;
}

bool FrameTimer::Tick(int frameRate) {
    const int64_t now = ZUX_NowMs();
    time += static_cast<float>(now - lastClock) / 1000.0f * static_cast<float>(frameRate);
    lastClock = now;
    if (ticks > time) Reset();  // the clock went backwards
    const float d = time - ticks;
    if (d <= 1.0f) return false;
    if (d > 5.0f) {
        // Far behind: drop the backlog instead of running it in a burst.
        Reset();
        return true;
    }
    ticks += 1.0f;
    return true;
}

void ZUX_SetFrameRate(int framesPerSecond) {
    ZuxContext& ctx = ZUX_Context();
    ctx.frameRate = framesPerSecond;
    ctx.frameTimer.Reset();
}

int ZUX_FrameRate() { return ZUX_Context().frameRate; }

void ZUX_WaitFrame() {
    ZuxContext& ctx = ZUX_Context();
    InputSeam& in = ZUX_Input();
    for (;;) {
        in.poll();
        if (ctx.frameTimer.Tick(ctx.frameRate)) return;
    }
}

void ZUX_GetDateTime(DateTime& out) {
    const int64_t ms = ZUX_Input().epochMs();
    int64_t secs = ms / 1000;
    int64_t rest = ms % 1000;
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
