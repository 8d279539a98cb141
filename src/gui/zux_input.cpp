// The shared hit test, button 1's press, the frame's typed keys, the keys
// widgets took, and the keyboard-focus identifiers of the text boxes.
#include "gui/zux_input.h"
#include "platform/input_seam.h"
#include "gui/zux_context.h"
#include "gui/zux_scale.h"

bool ZUX_MouseIn(int x1, int y1, int x2, int y2) {
    const int mx = ZUX_MouseX();
    const int my = ZUX_MouseY();
    return mx >= x1 && mx <= x2 && my >= y1 && my <= y2;
}

ZuxPress ZUX_TrackPress(ZuxWidgetId id, bool over) {
    ZuxPressState& press = ZUX_Context().press;
    const bool down = (ZUX_Input().mouseB() & 1) != 0;
    if (down && press.releaseSeen) {
        // Let go and pressed again before its holder looked: a new press.
        press.owner = ZuxWidgetId();
        press.releaseSeen = false;
    }
    const bool mine = press.owner.widget && press.owner == id;
    if (mine) press.ownerAsked = true;
    if (!down) {
        press.lost = false;
        if (!mine) {
            press.releaseSeen = press.owner.widget != nullptr;
            return ZuxPress::Nothing;
        }
        press.owner = ZuxWidgetId();
        press.releaseSeen = false;
        return over ? ZuxPress::Clicked : ZuxPress::Nothing;
    }
    if (mine) return ZuxPress::Held;
    if (press.owner.widget || press.lost || !over) return ZuxPress::Nothing;
    press.owner = id;
    press.ownerAsked = true;
    return ZuxPress::Began;
}

int ZUX_TrackRowPress(ZuxWidgetId id, int hovered, int& pressed) {
    switch (ZUX_TrackPress(id, hovered >= 0)) {
        case ZuxPress::Began: pressed = hovered; return -1;
        case ZuxPress::Held: return -1;
        case ZuxPress::Clicked: {
            const int row = pressed;
            pressed = -1;
            return row == hovered ? row : -1;
        }
        case ZuxPress::Nothing: break;
    }
    pressed = -1;
    return -1;
}

int ZUX_WheelNotches() {
    ZuxPressState& state = ZUX_Context().press;
    const int z = ZUX_Input().mouseZ();
    if (!state.wheelKnown) {
        state.wheelBase = z;
        state.wheelKnown = true;
    }
    state.wheelSeen = z;
    state.wheelRead = true;
    return state.wheelBase - z;
}

int ZuxRepeat::Step(bool held, bool actOnPress) {
    if (!held) {
        downSinceMs = -1;
        given = 0;
        return 0;
    }
    const int64_t now = ZUX_NowMs();
    if (downSinceMs < 0) {
        downSinceMs = now;
        given = 0;
        return actOnPress ? 1 : 0;
    }
    const int64_t heldMs = now - downSinceMs;
    const int due = heldMs < kDelayMs ? 0 : 1 + static_cast<int>((heldMs - kDelayMs) / kIntervalMs);
    const int count = due - given;
    given = due;
    return count;
}

namespace {

bool ValidCode(int code) { return code > 0 && code < 128; }

// A typed repeat of a key acted on once, while that key is still down.
bool IsDroppedRepeat(int k) {
    ZuxKeyState& keys = ZUX_Context().keys;
    const int code = (k >> 8) & 0x7f;
    if (!ValidCode(code) || !keys.actedOnce[static_cast<size_t>(code)]) return false;
    if (ZUX_Input().keyDown(code)) return true;
    keys.actedOnce.reset(static_cast<size_t>(code));
    return false;
}

// Brings the queue's next key that is no dropped repeat into the peek slot.
bool PeekQueuedKey() {
    ZuxKeyState& keys = ZUX_Context().keys;
    InputSeam& in = ZUX_Input();
    while (keys.peeked < 0 && in.keyPressed()) {
        const int k = in.readKey();
        if (!IsDroppedRepeat(k)) keys.peeked = k;
    }
    return keys.peeked >= 0;
}

}  // namespace

bool ZUX_KeyWaiting() {
    ZuxContext& ctx = ZUX_Context();
    ctx.keysLookedAt = true;
    return !ctx.handedBackKeys.empty() || PeekQueuedKey();
}

int ZUX_ReadKey() {
    ZuxContext& ctx = ZUX_Context();
    ctx.keysLookedAt = true;
    if (!ctx.handedBackKeys.empty()) {
        const int k = ctx.handedBackKeys.front();
        ctx.handedBackKeys.erase(ctx.handedBackKeys.begin());
        return k;
    }
    if (!PeekQueuedKey()) return ZUX_Input().readKey();
    const int k = ctx.keys.peeked;
    ctx.keys.peeked = -1;
    return k;
}

void ZUX_HandBackKey(int k) { ZUX_Context().handedBackKeys.push_back(k); }

void ZUX_ClearKeys() {
    ZuxContext& ctx = ZUX_Context();
    ctx.handedBackKeys.clear();
    ctx.keys.peeked = -1;
    ZUX_Input().clearKeybuf();
}

void ZUX_KeyActedOnce(int scancode) {
    if (ValidCode(scancode) && ZUX_Input().keyDown(scancode))
        ZUX_Context().keys.actedOnce.set(static_cast<size_t>(scancode));
}

void ZUX_TakeKey(int code) {
    if (ValidCode(code)) ZUX_Context().keys.taken.set(static_cast<size_t>(code));
}

bool ZUX_KeyTaken(int code) {
    const ZuxKeyState& keys = ZUX_Context().keys;
    return ValidCode(code) && (keys.taken[static_cast<size_t>(code)] || keys.takenLastFrame[static_cast<size_t>(code)]);
}

void ZUX_DropUnusedKeys() {
    ZuxContext& ctx = ZUX_Context();
    InputSeam& in = ZUX_Input();
    ctx.handedBackKeys.clear();
    // A screen that never looks for typed keys has no use for any: drop what
    // was typed on it. Otherwise keys typed while the frame waited stay queued
    // for the next frame's widgets.
    if (!ctx.keysLookedAt && (ctx.keys.peeked >= 0 || in.keyPressed())) {
        ctx.keys.peeked = -1;
        in.clearKeybuf();
    }
    ctx.keysLookedAt = false;
    for (int code = 1; code < 128; ++code)
        if (ctx.keys.actedOnce[static_cast<size_t>(code)] && !in.keyDown(code))
            ctx.keys.actedOnce.reset(static_cast<size_t>(code));
    ctx.keys.takenLastFrame = ctx.keys.taken;
    ctx.keys.taken.reset();

    ZuxPressState& press = ctx.press;
    if (press.owner.widget && !press.ownerAsked) {
        press.owner = ZuxWidgetId();
        press.releaseSeen = false;
        press.lost = true;
    }
    press.ownerAsked = false;
    // A press with no widget left to see its release ends when it is let go.
    if (press.lost && !(in.mouseB() & 1)) press.lost = false;
    // Turns the frame's widgets saw are used; turns in a frame that read none are dropped.
    press.wheelBase = press.wheelRead ? press.wheelSeen : in.mouseZ();
    press.wheelKnown = true;
    press.wheelRead = false;
}

void ZUX_ResetFocus() {
    ZuxContext& ctx = ZUX_Context();
    for (bool& used : ctx.focusUsed) used = false;
    ctx.focus = 0;
}

uint8_t ZUX_AllocFocusId() {
    ZuxContext& ctx = ZUX_Context();
    bool* used = ctx.focusUsed;
    const bool focusOnNoBox = !used[ctx.focus];
    for (int id = 0; id < 256; ++id) {
        if (!used[id]) {
            used[id] = true;
            if (focusOnNoBox) ctx.focus = static_cast<uint8_t>(id);
            return static_cast<uint8_t>(id);
        }
    }
    return 0;  // all taken: share identifier 0
}

void ZUX_FreeFocusId(uint8_t id) { ZUX_Context().focusUsed[id] = false; }

void ZUX_NextFocus() {
    ZuxContext& ctx = ZUX_Context();
    for (int step = 1; step < 256; ++step) {
        const int id = (ctx.focus + step) % 256;
        if (ctx.focusUsed[id]) {
            ctx.focus = static_cast<uint8_t>(id);
            return;
        }
    }
}

uint8_t ZUX_CurrentFocus() { return ZUX_Context().focus; }
void ZUX_SetFocus(uint8_t id) { ZUX_Context().focus = id; }
