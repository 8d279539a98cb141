// Input state shared by the widgets: the hit test, the press of mouse button 1,
// typed keys, keys a widget took, keyboard focus identifiers and the key names
// shown in tooltips.
#pragma once
#include <bitset>
#include <cstdint>

// The pointer (in interface pixels) within the rectangle, edges included.
bool ZUX_MouseIn(int x1, int y1, int x2, int y2);

// Mouse button 1 is shared by the widgets without any of them waiting for it
// to come up: a press belongs to one widget from the frame it takes it until
// it is let go, and that widget acts in the frame the release is seen, when the
// pointer is still over it. The frames go on meanwhile.
struct ZuxWidgetId {
    const void* widget = nullptr;  // the widget object
    int part = 0;                  // one of its own parts, for a widget with several
    bool operator==(const ZuxWidgetId& o) const { return widget == o.widget && part == o.part; }
};

enum class ZuxPress {
    Nothing,  // the press is not this widget's (or there is none)
    Began,    // the widget took the press this frame; it holds it from now on
    Held,     // still held, over the widget or not
    Clicked,  // let go over the widget this frame
};

// The widget's share of button 1 this frame; over is its own hit test of the
// pointer. It takes a press that begins over it, or a press no widget took
// that the pointer brings over it while held. A widget that holds the press
// asks every frame: one that is not drawn in a frame loses it, and that press
// is then nobody's until let go.
ZuxPress ZUX_TrackPress(ZuxWidgetId id, bool over);
// The same for a widget of rows (or items): hovered is the row under the
// pointer (-1: none), pressed keeps the row the press went down on. The row
// clicked: let go over the row it went down on; -1 otherwise.
int ZUX_TrackRowPress(ZuxWidgetId id, int hovered, int& pressed);

// Notches the mouse wheel turned towards the user (a negative count: away)
// since the frame before ended: the rows to scroll down.
int ZUX_WheelNotches();

// Repeats for a key or button held down: the first repeat after the delay,
// then one each interval, timed by the seam's monotonic clock.
struct ZuxRepeat {
    static constexpr int kDelayMs = 400;
    static constexpr int kIntervalMs = 100;
    int64_t downSinceMs = -1;  // -1: not held
    int given = 0;             // repeats given in this hold
    // Called once a frame with whether it is held; the repeats due now
    // (plus one for the frame the hold begins when actOnPress).
    int Step(bool held, bool actOnPress);
    bool Repeated() const { return given > 0; }
};

// Typed keys (scan code << 8 | character). A widget takes one with ZUX_ReadKey
// and hands back one it has no use for, so that another widget of the same
// frame may take it; whatever the frame leaves unused is dropped when it ends
// and never reaches a later screen.
bool ZUX_KeyWaiting();
int ZUX_ReadKey();
void ZUX_HandBackKey(int k);
// Drops every typed key, handed back or still queued.
void ZUX_ClearKeys();
// A widget acted on a typed key (scan code) as it went down: while the key
// stays down, its repeats in the typed keys are dropped, so it acts once a
// press, here and on the screen the press leads to.
void ZUX_KeyActedOnce(int scancode);

// A key that acts when it is let go, read once a frame: no frame waits for
// the release. `armed` says whether the press it follows counts (a Ctrl+Z
// acts only when Z went down with Ctrl held).
struct ZuxKeyRelease {
    bool down = false;
    bool armed = false;
    // True in the frame the key is seen up again after a press that counted.
    bool Step(bool isDown, bool counts = true) {
        if (isDown && !down) armed = counts;
        const bool released = down && !isDown && armed;
        down = isDown;
        if (!isDown) armed = false;
        return released;
    }
};

// Keys (Allegro key codes) a widget took for itself in this frame, say while
// the pointer is over it: the screen's own key handling leaves them alone.
// Taken keys count until the end of the frame after, so a screen that reads
// its keys after the frame ends still sees what the frame's widgets took.
void ZUX_TakeKey(int code);
bool ZUX_KeyTaken(int code);

// The input layer's end of a frame, called by ZUX_EndFrame: the typed keys no
// widget used are dropped, the keys taken move on, and a press whose widget
// was not drawn in the frame becomes nobody's.
void ZUX_DropUnusedKeys();

// What the input layer keeps from call to call (one of them, in ZuxContext).
struct ZuxPressState {
    ZuxWidgetId owner;        // holds button 1's press; no widget: the press is free
    bool ownerAsked = false;  // the holder asked in this frame
    bool releaseSeen = false; // a widget saw the holder's press let go before the holder did
    bool lost = false;        // the holder went away: nobody's until let go
    // The wheel's position when the frame before ended (as the frame's widgets saw it).
    int wheelBase = 0;
    int wheelSeen = 0;
    bool wheelKnown = false;
    bool wheelRead = false;  // a widget read the wheel in this frame
};
struct ZuxKeyState {
    std::bitset<128> actedOnce;  // acted on as they went down: repeats dropped while down
    std::bitset<128> taken, takenLastFrame;
    int peeked = -1;  // the queue's front, read to see whether it is a dropped repeat
};

void ZUX_ResetFocus();
// The lowest free identifier; while the focus is on no box (none yet, or the
// boxes of a closed dialog), the new box takes it, so a dialog opens with the
// focus on its first box.
uint8_t ZUX_AllocFocusId();
void ZUX_FreeFocusId(uint8_t id);
void ZUX_NextFocus();
uint8_t ZUX_CurrentFocus();
void ZUX_SetFocus(uint8_t id);
const char* ZUX_KeyName(int code);
