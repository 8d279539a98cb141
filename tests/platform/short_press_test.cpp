// The short-press latch: a press that comes and goes between two frame ends
// shows as held for one frame, until a wait polls; presses the program saw
// for itself are not shown again.
#include <gtest/gtest.h>
#include "platform/short_press.h"
#include <string>

namespace {

// Steps: 'p' press, 'r' release, 's' the program reads the slot while down,
// 'e' a frame ends, 'w' a wait polls, then '?' records whether it shows.
std::string Replay(const std::string& steps, int slot = 5) {
    ShortPressLatch latch;
    std::string seen;
    for (char c : steps) {
        switch (c) {
            case 'p': latch.Press(slot); break;
            case 'r': latch.Release(slot); break;
            case 's': latch.Seen(slot); break;
            case 'e': latch.EndFrame(); break;
            case 'w': latch.Poll(); break;
            case '?': seen += latch.Shown(slot) ? '1' : '0'; break;
        }
    }
    return seen;
}

TEST(ShortPressLatch, ShowsATapForOneFrame) {
    const struct {
        const char* what;
        const char* steps;
        const char* shown;
    } cases[] = {
        {"tap between frame ends", "?pr?e?w?e?", "00100"},
        {"tap shows until the next frame end without a wait", "pre?e?", "10"},
        {"press seen by the program, released later", "pser?e?", "00"},
        {"seen only after the frame's wait: still a tap", "pwsre?", "1"},
        {"seen at the start of the next frame", "pewsesre?", "0"},
        {"press held over a frame end, released unseen", "peer?e?w?", "010"},
        {"two taps in one frame are one press", "prpre?w?e?", "100"},
        {"tap after a tap shown", "pre?prw?e?", "101"},
        {"release without a press", "re?", "0"},
        {"a held key's repeated press is not new", "pspre?", "0"},
        {"press still down at the frame end", "pe?", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Replay(c.steps), c.shown) << c.what;
}

TEST(ShortPressLatch, SlotsAreIndependentAndOutOfRangeIsIgnored) {
    ShortPressLatch latch;
    for (int slot : {0, 63, 64, 127}) {
        latch.Press(slot);
        latch.Release(slot);
    }
    latch.Press(-1);
    latch.Release(-1);
    latch.Press(128);
    latch.Release(128);
    latch.EndFrame();
    for (int slot = -1; slot <= 128; ++slot)
        EXPECT_EQ(latch.Shown(slot), slot == 0 || slot == 63 || slot == 64 || slot == 127) << slot;
}

}  // namespace
