// A scripted stand-in for the input seam: tests press, hold, move and
// release, advance the clocks, and queue actions that run on busy-wait turns.
#pragma once
#include "platform/input_seam.h"
#include "platform/short_press.h"
#include <deque>
#include <functional>

class FakeInput : public InputSeam {
public:
    int mx = 0, my = 0, mz = 0, mb = 0;
    bool keys[128] = {};
    std::deque<int> queue;       // the keyboard queue: scancode << 8 | ascii
    int64_t mono = 1000;         // monotonic ms
    int64_t epoch = 1700000000000LL;  // wall clock ms (UTC)
    int64_t advancePerClockRead = 1;  // lets busy waits on the clock make progress (0: frozen)
    int polls = 0;
    int clearKeybufCalls = 0;
    // Sleeps are counted; they move the clock only when sleepsAdvanceClock is
    // set, so that scripts keyed to poll counts keep the pace they were written for.
    bool sleepsAdvanceClock = false;
    int64_t sleepLateMs = 0;  // a busy machine: sleeps wake this much after the time asked for
    int sleeps = 0;
    int64_t sleptMs = 0;
    // Actions run one per poll() call (one per turn of a busy wait); when the
    // script is empty, onIdlePoll runs instead (if set).
    std::deque<std::function<void(FakeInput&)>> pollScript;
    std::function<void(FakeInput&)> onIdlePoll;
    // Taps shorter than a frame, as the Allegro seam latches them.
    ShortPressLatch keyTaps, mouseTaps;
    int frameEnds = 0;
    int pollsAtFrameEnd = 0;  // polls when the last frame ended
    bool stuckWait = false;   // see HoldThroughWaits

    int mouseX() override { return mx; }
    int mouseY() override { return my; }
    int mouseZ() override { return mz; }
    int mouseB() override {
        int shown = 0;
        for (int b = 0; b < 3; ++b)
            if (mouseTaps.Shown(b)) shown |= 1 << b;
        return mb | shown;
    }
    bool keyDown(int code) override {
        return code > 0 && code < 128 && (keys[code] || keyTaps.Shown(code));
    }
    bool keyPressed() override { return !queue.empty(); }
    int readKey() override {
        if (queue.empty()) return 0;
        int k = queue.front();
        queue.pop_front();
        return k;
    }
    void clearKeybuf() override {
        queue.clear();
        ++clearKeybufCalls;
    }
    int64_t monotonicMs() override {
        int64_t now = mono;
        mono += advancePerClockRead;
        return now;
    }
    int64_t epochMs() override { return epoch; }
    void poll() override {
        ++polls;
        keyTaps.Poll();
        mouseTaps.Poll();
        if (!pollScript.empty()) {
            auto action = pollScript.front();
            pollScript.pop_front();
            action(*this);
        } else if (onIdlePoll) {
            onIdlePoll(*this);
        } else {
            // A wait nobody scripted would spin for ever: let go of everything.
            mb = 0;
            for (bool& k : keys) k = false;
        }
    }

    void endFrame() override {
        ++frameEnds;
        pollsAtFrameEnd = polls;
        keyTaps.EndFrame();
        mouseTaps.EndFrame();
    }
    void sleepUntilMs(int64_t monoMs) override {
        ++sleeps;
        if (!sleepsAdvanceClock || monoMs <= mono) return;
        const int64_t until = monoMs + sleepLateMs;
        sleptMs += until - mono;
        epoch += until - mono;
        mono = until;
    }

    void Move(int x, int y) { mx = x; my = y; }
    void Press(int button = 1) { mb |= button; }
    void Release(int button = 1) { mb &= ~button; }
    void KeyDown(int code) { keys[code] = true; }
    void KeyUp(int code) { keys[code] = false; }
    void Type(int scancode, int ascii) { queue.push_back((scancode << 8) | (ascii & 0xff)); }
    void Advance(int64_t ms) { mono += ms; epoch += ms; }
    // A press and release both between two frame ends (button 1 left, 2 right, 4 middle).
    void Tap(int button = 1) {
        for (int b = 0; b < 3; ++b)
            if (button & (1 << b)) {
                mouseTaps.Press(b);
                mouseTaps.Release(b);
            }
    }
    void TapKey(int code) {
        keyTaps.Press(code);
        keyTaps.Release(code);
    }
    // Keys and buttons stay as the test set them through every busy wait. A
    // wait that turns maxPolls times within one frame (one waiting for a
    // release that never comes) lets go of everything and sets stuckWait.
    void HoldThroughWaits(int maxPolls = 100000) {
        onIdlePoll = [maxPolls](FakeInput& f) {
            if (f.polls - f.pollsAtFrameEnd <= maxPolls) return;
            f.stuckWait = true;
            f.mb = 0;
            for (bool& k : f.keys) k = false;
        };
    }
};

// Installs a FakeInput for the lifetime of the object.
class ScopedFakeInput {
public:
    FakeInput fake;
    ScopedFakeInput() { ZUX_SetInput(&fake); }
    ~ScopedFakeInput() { ZUX_SetInput(nullptr); }
    FakeInput* operator->() { return &fake; }
};
