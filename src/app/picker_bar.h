// PickerBar: the strip of thumbnails at the left edge of the editor from
// which a body or part is chosen, with the one worn now framed.
#pragma once
#include "gui/zux_button.h"
#include "gui/zux_draw.h"
#include <cstdint>
#include <string>
#include <vector>

struct PickerEntry {
    TextureClass thumbnail;  // the catalogue's own texture: drawn here, never released here
    std::string name;
};

class PickerBar {
public:
    std::vector<PickerEntry> entries;
    int x = 2;
    int y = 0;
    int width = 126;
    int height = 0;
    int scroll = 0;
    int maxScroll = 0;
    int slotsTop = 0;
    uint8_t alpha = 192;
    ButtonClass upButton;
    ButtonClass downButton;
    int thumbWidth = 128;
    int thumbHeight = 96;
    int visibleCount = 0;
    int background = 0;  // ColourMask until the loader sets it
    int current = -1;    // the entry worn now, framed; -1: none framed

    void Setup(int bottom, int top, int thumbHeight);
    void SetBackground(int colour) { background = colour; }
    void Add(TextureClass texture, const std::string& name);
    void Clear();
    int Run();  // the clicked entry's index, or -1
    // Scrolls as little as needed to show the entry (an index outside the bar changes nothing).
    void ScrollTo(int entry);

private:
    void DrawThumbnail(const TextureClass& thumbnail, int slotTop) const;
};
