// Frame pacing on the monotonic clock.
#include "gui/zux_frame_timer.h"
#include "platform/input_seam.h"
#include "gui/zux_context.h"
#include "gui/zux_quads.h"
#include <GL/gl.h>
#include <algorithm>

namespace {

double TicksIn(int64_t ms, int frameRate) {
    return static_cast<double>(ms) / 1000.0 * frameRate;
}

// One piece of the wait's work, timed; the work ends when the piece says
// nothing is left (unless the piece set other work meanwhile).
void DoPiece(FrameWaitWork& work, InputSeam& in) {
    std::function<bool()> piece = std::move(work.piece);
    const int64_t start = in.monotonicMs();
    const bool more = piece();
    work.lastPieceMs = in.monotonicMs() - start;
    if (more && !work.piece) work.piece = std::move(piece);
}

}  // namespace

void FrameTimer::Reset() {
    lastClock = ZUX_NowMs();
    time = 0.0;
    ticks = 0.0;
}

bool FrameTimer::Tick(int frameRate) {
    const int64_t now = ZUX_NowMs();
    time += TicksIn(now - lastClock, frameRate);
    lastClock = now;
    if (ticks > time) Reset();  // the clock went backwards
    const double d = time - ticks;
    if (d <= 1.0) return false;
    if (d > 5.0) {
        // Far behind: drop the backlog instead of running it in a burst.
        Reset();
        return true;
    }
    ticks += 1.0;
    return true;
}

int64_t FrameTimer::NextTickMs(int frameRate) const {
    if (frameRate <= 0) return lastClock;  // no tick ever comes: nothing to sleep towards
    auto grants = [&](int64_t at) { return time + TicksIn(at - lastClock, frameRate) - ticks > 1.0; };
    const double ms = (ticks + 1.0 - time) * 1000.0 / frameRate;
    int64_t at = lastClock + (ms > 0.0 ? static_cast<int64_t>(ms) : 0);
    // The estimate is off by a rounding at most: settle it on Tick's own sums.
    for (int step = 0; step < 4 && !grants(at); ++step) ++at;
    for (int step = 0; step < 4 && at > lastClock && grants(at - 1); ++step) --at;
    return at;
}

void ZUX_SetFrameRate(int framesPerSecond) {
    ZuxContext& ctx = ZUX_Context();
    ctx.frameRate = framesPerSecond;
    ctx.frameTimer.Reset();
}

int ZUX_FrameRate() { return ZUX_Context().frameRate; }

void ZUX_SetFrameWaitWork(std::function<bool()> piece) {
    FrameWaitWork& work = ZUX_Context().waitWork;
    work.piece = std::move(piece);
    work.lastPieceMs = 0;
    work.starved = false;
}

bool ZUX_HasFrameWaitWork() { return static_cast<bool>(ZUX_Context().waitWork.piece); }

void WakeLead::Woke(int64_t lateMs) {
    ++wakes;
    if (lateMs > ms && ++misses >= 2) {
        ms = lateMs < kMaxMs ? lateMs : kMaxMs;
        wakes = misses = 0;
    } else if (wakes >= kWindow) {
        if (misses == 0 && ms > kMinMs) --ms;
        wakes = misses = 0;
    }
}

void ZUX_WaitFrame() {
    ZuxContext& ctx = ZUX_Context();
    InputSeam& in = ZUX_Input();
    // The frame so far goes to GL before the rest: a software renderer fills
    // it during the wait, and the flip after the tick has only to show it.
    ZUX_FlushQuads();
    glFlush();
    FrameWaitWork& work = ctx.waitWork;
    bool worked = false;
    int64_t wokeFor = -1;  // the wake-up time asked for by the last sleep
    for (;;) {
        in.poll();
        const bool granted = ctx.frameTimer.Tick(ctx.frameRate);
        if (wokeFor >= 0) {
            ctx.wakeLead.Woke(ctx.frameTimer.lastClock - wokeFor);
            wokeFor = -1;
        }
        if (granted) {
            if (!worked && work.piece && work.starved) {
                DoPiece(work, in);
                worked = true;
            }
            work.starved = !worked;
            return;
        }
        const int64_t wake = ctx.frameTimer.NextTickMs(ctx.frameRate) - ctx.wakeLead.ms;
        if (work.piece && ctx.frameTimer.lastClock + std::max<int64_t>(work.lastPieceMs, 1) <= wake) {
            DoPiece(work, in);
            worked = true;
            continue;
        }
        // Rest through the wait instead of spinning on the clock.
        if (wake > ctx.frameTimer.lastClock) {
            in.sleepUntilMs(wake);
            wokeFor = wake;
        }
    }
}
