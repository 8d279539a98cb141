// Tooltips: queued during a frame, drawn above the widgets when 2D mode ends.
#include "gui/zux_colours.h"
#include "gui/zux_context.h"
#include "gui/zux_draw.h"
#include "gui/zux_fonts.h"
#include "gui/zux_scale.h"
#include <cstdarg>
#include <cstdio>

// The text is cut at 499 characters, since vsnprintf keeps room for the closing null.
void ZUX_Tooltip(int x, int y, const char* format, ...) {
    char text[500];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ZUX_Context().tooltips.push_back(TooltipRecord{text, x, y});
}

namespace {

void DrawTooltip(const TooltipRecord& tip) {
    const int w = ZUX_TextWidth(ZUX_StandardFont(), tip.text.c_str()) + 4;
    const int h = ZUX_TextHeight() + 4;
    int x = tip.x;
    int y = tip.y;
    // The right and bottom edges are handled before the left and top, so a tip too big for the
    // screen shows its beginning: 700 wide on a 640 screen gives x = -60, then 0.
    if (x + w >= ZUX_ScreenWidth()) x = ZUX_ScreenWidth() - w;
    if (y + h >= ZUX_ScreenHeight()) y = ZUX_ScreenHeight() - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // The shadow goes first so that the box covers it; its 8 pixel offset is not counted in the
    // clamping above.
    ZUX_DrawRect(x + 8, y + 8, x + w + 8, y + h + 8, ColourBlack, true, 128);
    ZUX_DrawRect(x, y, x + w, y + h, ColourWhite, true, 128);
    ZUX_DrawText(ZUX_StandardFont(), x + 2, y + 2, ColourBlack, tip.text.c_str());
}

}  // namespace

void ZUX_FlushTooltips() {
    std::vector<TooltipRecord>& queue = ZUX_Context().tooltips;
    for (const TooltipRecord& tip : queue) DrawTooltip(tip);
    queue.clear();
}
