// Presses shorter than a frame. The widgets read the mouse buttons and keys
// once per frame, so a press that begins and ends between two reads would be
// missed; the latch shows it as held in the next frame instead.
#pragma once
#include <atomic>
#include <cstdint>

class ShortPressLatch {
public:
    static constexpr int kSlots = 128;  // key codes, or mouse buttons 0..2

    // From the platform's input events (another thread may call these).
    void Press(int slot);
    void Release(int slot);
    // The program read the slot while it was down: it saw that press itself.
    // Only the frame's own reads count, those before its first wait: the
    // pointer drawn after the wait is no widget acting on the press.
    void Seen(int slot);
    // A frame ends: the presses that came and went unseen since the last
    // frame end show as held in the next frame.
    void EndFrame();
    // A busy wait turns: a shown press lets go, as the real one already did.
    void Poll();
    bool Shown(int slot) const;

private:
    static bool Valid(int slot) { return slot >= 0 && slot < kSlots; }
    static uint64_t Bit(int slot) { return uint64_t{1} << (slot % 64); }
    // Two 64-bit words per set: slots 0..63 and 64..127.
    std::atomic<uint64_t> down_[2] = {};    // pressed and not released
    std::atomic<uint64_t> unseen_[2] = {};  // down, not yet read by the program
    std::atomic<uint64_t> taps_[2] = {};    // came and went unseen since the last frame end
    std::atomic<uint64_t> shown_[2] = {};   // held for the current frame
    bool readsCount_ = true;  // no wait yet since the frame began (main thread only)
};
