// The Allegro side of the input seam: Allegro's globals, read as they are.
#include "gui/input_seam.h"
#include <allegro.h>
#include <cerrno>
#include <ctime>

namespace {

// Answers the toolkit's questions about mouse, keys and time from Allegro's globals and the system
// clocks. Callers reach it through ZUX_Input, which hands out whatever gSeam points at: this
// object until ZUX_SetInput puts another in its place.
class AllegroInput : public InputSeam {
public:
    int mouseX() override { return mouse_x; }
    int mouseY() override { return mouse_y; }
    int mouseZ() override { return mouse_z; }
    int mouseB() override { return mouse_b; }
    // The range check comes first, so a code of -1, a button's "no hotkey", reads as not down
    // instead of indexing outside key.
    bool keyDown(int code) override { return code > 0 && code < KEY_MAX && key[code] != 0; }
    bool keyPressed() override { return keypressed() != 0; }
    int readKey() override { return readkey(); }
    void simulateKeypress(int k) override { simulate_keypress(k); }
    void clearKeybuf() override { clear_keybuf(); }
    int64_t monotonicMs() override {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
    int64_t epochMs() override {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
    // Allegro's X11 driver fills the input state from its own thread.
    void poll() override {}
    // Takes a time on monotonicMs's clock, not a duration. As the deadline is absolute, sleeping
    // again after a signal does not lengthen the wait.
    void sleepUntilMs(int64_t monoMs) override {
        const timespec until{static_cast<time_t>(monoMs / 1000),
                             static_cast<long>(monoMs % 1000) * 1000000L};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
};

AllegroInput gAllegroInput;
InputSeam* gSeam = &gAllegroInput;

}  // namespace

InputSeam& ZUX_Input() { return *gSeam; }
// Null goes back to Allegro's input. The seam is not owned here, so it must outlive its use.
void ZUX_SetInput(InputSeam* seam) { gSeam = seam ? seam : &gAllegroInput; }
int64_t ZUX_NowMs() { return gSeam->monotonicMs(); }
