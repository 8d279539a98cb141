// The Allegro side of the input seam: Allegro's globals, read as they are, and
// its input callbacks, which catch presses too short for a frame to see.
#include "platform/input_seam.h"
#include "platform/short_press.h"
#include <allegro.h>
#include <cerrno>
#include <ctime>

namespace {

ShortPressLatch gKeyTaps;
ShortPressLatch gMouseTaps;

// Both run on Allegro's input thread.
void OnKey(int scancode) {
    if (scancode & 0x80)
        gKeyTaps.Release(scancode & 0x7f);
    else
        gKeyTaps.Press(scancode);
}

void OnMouse(int flags) {
    const struct {
        int down, up;
    } buttons[] = {{MOUSE_FLAG_LEFT_DOWN, MOUSE_FLAG_LEFT_UP},
                   {MOUSE_FLAG_RIGHT_DOWN, MOUSE_FLAG_RIGHT_UP},
                   {MOUSE_FLAG_MIDDLE_DOWN, MOUSE_FLAG_MIDDLE_UP}};
    for (int b = 0; b < 3; ++b) {
        if (flags & buttons[b].down) gMouseTaps.Press(b);
        if (flags & buttons[b].up) gMouseTaps.Release(b);
    }
}

class AllegroInput : public InputSeam {
public:
    int mouseX() override { return mouse_x; }
    int mouseY() override { return mouse_y; }
    int mouseZ() override { return mouse_z; }
    int mouseB() override {
        const int live = mouse_b;
        int shown = 0;
        for (int b = 0; b < 3; ++b) {
            if (live & (1 << b)) gMouseTaps.Seen(b);
            if (gMouseTaps.Shown(b)) shown |= 1 << b;
        }
        return live | shown;
    }
    bool keyDown(int code) override {
        if (code <= 0 || code >= KEY_MAX) return false;
        const bool live = key[code] != 0;
        if (live) gKeyTaps.Seen(code);
        return live || gKeyTaps.Shown(code);
    }
    bool keyPressed() override { return keypressed() != 0; }
    int readKey() override {
        int scancode = 0;
        const int c = ureadkey(&scancode);
        // readkey gives '^' for a character beyond one byte, which a text box would take.
        return (scancode << 8) | (c >= 0 && c <= 0xff ? c : 0);
    }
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
    void poll() override {
        gKeyTaps.Poll();
        gMouseTaps.Poll();
    }
    void endFrame() override {
        // Set here rather than once: installing a driver may reset them.
        if (keyboard_lowlevel_callback != OnKey) keyboard_lowlevel_callback = OnKey;
        if (mouse_callback != OnMouse) mouse_callback = OnMouse;
        gKeyTaps.EndFrame();
        gMouseTaps.EndFrame();
    }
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
void ZUX_SetInput(InputSeam* seam) { gSeam = seam ? seam : &gAllegroInput; }
int64_t ZUX_NowMs() { return gSeam->monotonicMs(); }
