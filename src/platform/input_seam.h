// The one seam between the toolkit and the platform's input and clocks.
// The program reads Allegro's globals through it; tests plug in a scripted fake.
#pragma once
#include <cstdint>

class InputSeam {
public:
    virtual ~InputSeam() = default;
    virtual int mouseX() = 0;
    virtual int mouseY() = 0;
    virtual int mouseZ() = 0;
    virtual int mouseB() = 0;                 // bit 0 left, bit 1 right
    virtual bool keyDown(int code) = 0;       // Allegro key code 1..126
    virtual bool keyPressed() = 0;            // a key waits in the queue
    // scan code << 8 | character; the character is 0 for keys without one and
    // for characters beyond one byte.
    virtual int readKey() = 0;
    virtual void clearKeybuf() = 0;
    virtual int64_t monotonicMs() = 0;        // frame pacing and animation clock
    virtual int64_t epochMs() = 0;            // wall-clock date and time, UTC ms
    virtual void poll() = 0;                  // called on every turn of a busy wait
    // Called when a frame ends. A mouse button or key pressed and released since
    // the previous frame end, unseen, reads as held in the next frame (until its
    // first poll), so a tap shorter than a frame is one press and one release.
    virtual void endFrame() = 0;
    // Rests the calling thread until monotonicMs() reads at least monoMs
    // (returns at once when it does already).
    virtual void sleepUntilMs(int64_t monoMs) = 0;
};

// The seam in use: the Allegro one unless a test installed another.
InputSeam& ZUX_Input();
// nullptr restores the Allegro seam.
void ZUX_SetInput(InputSeam* seam);

// Monotonic milliseconds through the seam (the program's "clock").
int64_t ZUX_NowMs();
