// The shared hit test, the frame's typed keys and the keyboard-focus
// identifiers of the text boxes.
#include "gui/zux_input.h"
#include "platform/input_seam.h"
#include "gui/zux_context.h"

bool ZUX_MouseIn(int x1, int y1, int x2, int y2) {
    InputSeam& in = ZUX_Input();
    const int mx = in.mouseX();
    const int my = in.mouseY();
    return mx >= x1 && mx <= x2 && my >= y1 && my <= y2;
}

bool ZUX_KeyWaiting() {
    ZuxContext& ctx = ZUX_Context();
    ctx.keysLookedAt = true;
    return !ctx.handedBackKeys.empty() || ZUX_Input().keyPressed();
}

int ZUX_ReadKey() {
    ZuxContext& ctx = ZUX_Context();
    ctx.keysLookedAt = true;
    if (ctx.handedBackKeys.empty()) return ZUX_Input().readKey();
    const int k = ctx.handedBackKeys.front();
    ctx.handedBackKeys.erase(ctx.handedBackKeys.begin());
    return k;
}

void ZUX_HandBackKey(int k) { ZUX_Context().handedBackKeys.push_back(k); }

void ZUX_ClearKeys() {
    ZUX_Context().handedBackKeys.clear();
    ZUX_Input().clearKeybuf();
}

void ZUX_DropUnusedKeys() {
    ZuxContext& ctx = ZUX_Context();
    ctx.handedBackKeys.clear();
    // A screen that never looks for typed keys has no use for any: drop what
    // was typed on it. Otherwise keys typed while the frame waited stay queued
    // for the next frame's widgets.
    InputSeam& in = ZUX_Input();
    if (!ctx.keysLookedAt && in.keyPressed()) in.clearKeybuf();
    ctx.keysLookedAt = false;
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
