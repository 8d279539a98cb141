// The picker bar: set-up, scaled thumbnail copies, and the per-frame draw
// with scrolling, the worn entry's frame, hover outline, tooltip and click.
#include "app/picker_bar.h"
#include "platform/input_seam.h"
#include "gui/zux_core.h"
#include "gui/zux_input.h"
#include "gui/zux_log.h"
#include <allegro.h>

void PickerBar::Setup(int bottom, int top, int thumbHeight_) {
    y = top;
    x = 2;
    width = 126;
    height = bottom - top;

    upButton = ButtonClass();
    upButton.Create("Up", "up", 4, top + 2, -1);
    upButton.MakeTextButton(width - 4, -1);
    downButton = ButtonClass();
    downButton.Create("Down", "down", 4, 0, -1);
    downButton.MakeTextButton(width - 4, -1);
    downButton.y = y + height - downButton.height - 2;

    alpha = 192;
    upButton.opacity = alpha;
    downButton.opacity = alpha;

    slotsTop = upButton.y + upButton.height + 2;
    thumbHeight = thumbHeight_;
    visibleCount = thumbHeight > 0 ? (downButton.y - slotsTop - 2) / thumbHeight : 0;
    if (visibleCount < 0) visibleCount = 0;
    scroll = 0;
    maxScroll = 0;
    thumbWidth = 128;
    background = ColourMask;
}

void PickerBar::Add(TextureClass texture, const std::string& name) {
    if (!texture.loaded) {
        ZUX_Log("add: cannot add texture to picker bar because no source bitmap is stored");
        return;
    }
    PickerEntry entry;
    entry.thumbnail = texture;
    entry.name = name;
    entries.push_back(entry);

    const int overflow = static_cast<int>(entries.size()) - visibleCount;
    maxScroll = overflow > 0 ? overflow : 0;
}

void PickerBar::Clear() {
    entries.clear();  // the thumbnails are the catalogue's, released by its unloader
    scroll = 0;
    maxScroll = 0;
    current = -1;
}

void PickerBar::ScrollTo(int entry) {
    if (entry < 0 || entry >= static_cast<int>(entries.size())) return;
    if (entry < scroll) scroll = entry;
    if (entry >= scroll + visibleCount) scroll = entry - visibleCount + 1;
    if (scroll > maxScroll) scroll = maxScroll;
    if (scroll < 0) scroll = 0;
}

// A thumbnail of the slot's own size is drawn as it is. One of another size
// is stretched to the slot's size but anchored at ((slot - source) / 2), so a
// smaller one leaves the background showing in the top-left strips; the
// slot clips it.
void PickerBar::DrawThumbnail(const TextureClass& thumbnail, int slotTop) const {
    if (thumbnail.width == thumbWidth && thumbnail.height == thumbHeight) {
        ZUX_DrawIcon(thumbnail, x, slotTop, 0.0f, true, alpha);
        return;
    }
    const int offsetX = (thumbWidth - thumbnail.width) / 2;
    const int offsetY = (thumbHeight - thumbnail.height) / 2;
    if (offsetX > 0) ZUX_DrawRectWH(x, slotTop, offsetX, thumbHeight, background, true, alpha);
    if (offsetY > 0) ZUX_DrawRectWH(x, slotTop, thumbWidth, offsetY, background, true, alpha);
    ZUX_SetClip(x, slotTop, thumbWidth, thumbHeight);
    ZUX_DrawTexture(thumbnail, x + offsetX, slotTop + offsetY, thumbWidth, thumbHeight, 0.0f, true, alpha);
    ZUX_SetClip(x, slotsTop - 1, x + width, (thumbHeight + 2) * visibleCount + 1);
}

int PickerBar::Run() {
    if (entries.empty()) return -1;
    ZUX_DrawBevelBox(x, y, x + width, y + height, ColourLight, ColourDark, ColourFace, alpha);

    if (upButton.Update() && scroll > 0) --scroll;
    if (downButton.Update() && scroll < maxScroll) ++scroll;

    ZUX_SetClip(x, slotsTop - 1, x + width, (thumbHeight + 2) * visibleCount + 1);
    int chosen = -1;
    int slotTop = slotsTop;
    const int count = static_cast<int>(entries.size());
    for (int i = scroll; i < scroll + visibleCount && i < count; ++i) {
        DrawThumbnail(entries[static_cast<size_t>(i)].thumbnail, slotTop);
        const PickerEntry& entry = entries[static_cast<size_t>(i)];
        if (i == current) {
            // Two pixels wide, opaque: it shows on every thumbnail background.
            ZUX_DrawRect(x, slotTop, x + width, slotTop + thumbHeight + 1, ColourWhite, false, 255);
            ZUX_DrawRect(x + 1, slotTop + 1, x + width - 1, slotTop + thumbHeight, ColourWhite, false, 255);
        }
        if (chosen < 0 && ZUX_MouseIn(x, slotTop, x + width, slotTop + thumbHeight + 1)) {
            ZUX_DrawRect(x, slotTop, x + width, slotTop + thumbHeight + 1, ColourYellow, false,
                         alpha);
            ZUX_Tooltip(x + width + 2, slotTop, "%s", entry.name.c_str());
            if (ZUX_Input().mouseB() & 1) {
                while (ZUX_Input().mouseB() & 1) ZUX_Input().poll();
                chosen = i;
            }
        }
        slotTop += thumbHeight + 2;
    }
    ZUX_ClearClip();
    return chosen;
}
