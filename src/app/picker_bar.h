// PickerBar: the strip of thumbnails at the left edge of the editor from
// which a body or part is chosen, with the one worn now framed. It scrolls
// with its buttons, the wheel and the keys, and jumps to a name typed over it.
#pragma once
#include "gui/zux_button.h"
#include "gui/zux_draw.h"
#include "gui/zux_input.h"
#include <cstdint>
#include <string>
#include <vector>

struct PickerEntry {
    TextureClass thumbnail;  // the catalogue's own texture: drawn here, never released here
    std::string name;
};

class PickerBar {
public:
    // Letters typed within this long of each other make one name to look for.
    static constexpr int kTypeAheadMs = 1000;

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
    int found = -1;      // the entry the typed letters jumped to, marked while the pointer stays

    void Setup(int bottom, int top, int thumbHeight);
    void SetBackground(int colour) { background = colour; }
    void Add(TextureClass texture, const std::string& name);
    void Clear();
    // Draws the bar and takes its mouse and keys for one frame: the clicked
    // entry's index (once let go over it), or -1. Without takeKeys the keys
    // are left alone (another widget has them: the typed ones stay queued).
    int Run(bool takeKeys = true);
    // Scrolls as little as needed to show the entry (an index outside the bar changes nothing).
    void ScrollTo(int entry);
    // Moves the first entry shown by rows (negative: up), kept inside the bar.
    void ScrollBy(int rows);
    // The pointer is over the bar (its buttons included).
    bool PointerOver() const;
    // Jumps to the next entry whose name starts with the letters typed so far
    // (letters typed after a pause start a new name; one letter typed again
    // steps on to the next entry it starts).
    void TypeLetter(char letter);

private:
    void ReadKeys(bool over);
    bool TakeTypedKey(int k, bool over);
    void RunScrollButtons();
    int RunEntries();
    void DrawThumbnail(const TextureClass& thumbnail, int slotTop) const;
    void SetClipToSlots() const;

    // Held: Up and Down (keys, while the pointer is over the bar), and the buttons.
    ZuxRepeat keyRepeat_[2];
    ZuxRepeat buttonRepeat_[2];
    int pressedEntry_ = -1;  // the entry button 1 went down on, until let go
    std::string typed_;      // the name typed so far, lower case
    int64_t typedAtMs_ = 0;
};
