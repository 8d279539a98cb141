// Frame pacing: the fixed-step frame timer every frame loop waits on, and the
// lead with which its wait wakes before a tick.
#pragma once
#include <cstdint>
#include <functional>

struct FrameTimer {
    int64_t lastClock = 0;   // ZUX_NowMs() at the previous tick test
    // In double: in float, a millisecond's ticks round away after six and a
    // half hours at 45 per second (2^20 ticks) and the frames stop.
    double time = 0.0;       // accumulated ticks
    double ticks = 0.0;      // ticks already granted
    void Reset();
    bool Tick(int frameRate);  // the tick test
    // The earliest clock reading at which the next tick test grants a frame
    // (lastClock when one is due already); what the frame wait sleeps towards.
    int64_t NextTickMs(int frameRate) const;
};

// How long before a tick the frame wait wakes and polls through the rest. At
// the tick itself while wake-ups come on time (they come well within a
// millisecond on a calm machine); when a second one in a hundred comes too late
// for its frame, as much earlier as that one was late, so that a busy machine
// costs some polling rather than late frames; a hundred wake-ups on time take a
// millisecond off again.
struct WakeLead {
    static constexpr int64_t kMinMs = 0;
    static constexpr int64_t kMaxMs = 5;
    static constexpr int kWindow = 100;  // wake-ups
    int64_t ms = kMinMs;
    int wakes = 0;   // in the current window
    int misses = 0;  // wake-ups in the window that came after their tick
    void Woke(int64_t lateMs);  // a wake-up came lateMs after the time asked for
};

// Work the frame wait does instead of resting (a load behind the first
// screens): each call of `piece` does a piece of it and says whether more is
// left. A wait does pieces while one as long as the last would still end
// before its tick, so frames keep their pace; a wait whose tick is due at
// once does one only when the wait before did none, so that the work goes on
// while frames run late, but never in the first wait after it is set.
struct FrameWaitWork {
    std::function<bool()> piece;  // empty: no work
    int64_t lastPieceMs = 0;      // how long the last piece took
    bool starved = false;         // the last wait did no piece
};

void ZUX_SetFrameRate(int framesPerSecond);
int ZUX_FrameRate();
// Returns when the frame timer grants the next frame.
void ZUX_WaitFrame();
// Sets the work of the frame waits (an empty function: none); it ends by itself
// once a piece says nothing is left.
void ZUX_SetFrameWaitWork(std::function<bool()> piece);
bool ZUX_HasFrameWaitWork();
