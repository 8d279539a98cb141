// What the frame benchmarks share: the frame wait as it was (the baseline
// they measure the resting one against), the main thread's CPU clock, and
// quantiles of frame intervals.
#pragma once
#include "platform/input_seam.h"
#include "gui/zux_context.h"
#include <algorithm>
#include <ctime>
#include <vector>

// The frame wait as it was: poll and test the tick until a frame is granted.
inline void BusyWaitFrame() {
    ZuxContext& ctx = ZUX_Context();
    for (;;) {
        ZUX_Input().poll();
        if (ctx.frameTimer.Tick(ctx.frameRate)) return;
    }
}

// This thread's CPU time in milliseconds (the software GL rasterises on threads of its own).
inline double ThreadCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// The q-quantile (nearest rank) of a non-empty list of intervals.
inline double Quantile(std::vector<double> intervals, double q) {
    std::sort(intervals.begin(), intervals.end());
    return intervals[std::min(intervals.size() - 1, static_cast<size_t>(q * (intervals.size() - 1) + 0.5))];
}
