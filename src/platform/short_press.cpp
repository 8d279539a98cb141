// The short-press latch: lock-free bit sets, as input events arrive on
// Allegro's own thread while the program reads on the main one.
#include "platform/short_press.h"

void ShortPressLatch::Press(int slot) {
    if (!Valid(slot)) return;
    const uint64_t bit = Bit(slot);
    // A key held down repeats its press: only the first one is new.
    if (!(down_[slot / 64].fetch_or(bit) & bit)) unseen_[slot / 64].fetch_or(bit);
}

void ShortPressLatch::Release(int slot) {
    if (!Valid(slot)) return;
    const uint64_t bit = Bit(slot);
    down_[slot / 64].fetch_and(~bit);
    if (unseen_[slot / 64].fetch_and(~bit) & bit) taps_[slot / 64].fetch_or(bit);
}

void ShortPressLatch::Seen(int slot) {
    if (readsCount_ && Valid(slot)) unseen_[slot / 64].fetch_and(~Bit(slot));
}

void ShortPressLatch::EndFrame() {
    for (int w = 0; w < 2; ++w) shown_[w].store(taps_[w].exchange(0));
    readsCount_ = true;
}

void ShortPressLatch::Poll() {
    for (auto& word : shown_) word.store(0);
    readsCount_ = false;
}

bool ShortPressLatch::Shown(int slot) const {
    return Valid(slot) && (shown_[slot / 64].load() & Bit(slot)) != 0;
}
