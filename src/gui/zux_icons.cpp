// The icon registry: named textures in registration order, entry 0 the placeholder.
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include <cstring>

void ZUX_AddIcon(BITMAP* bmp, const char* name) {
    std::vector<IconEntry>& icons = ZUX_Context().icons;
    icons.push_back(IconEntry{TextureClass(), name ? name : ""});
    icons.back().texture.CreateFromBitmap(bmp);
}

int ZUX_FindIcon(const char* name) {
    if (!name) return 0;
    const std::vector<IconEntry>& icons = ZUX_Context().icons;
    for (size_t i = 0; i < icons.size(); ++i)
        if (icons[i].name == name) return static_cast<int>(i);
    return 0;
}

TextureClass ZUX_GetIconByIndex(int index) {
    const std::vector<IconEntry>& icons = ZUX_Context().icons;
    if (icons.empty()) return TextureClass();
    if (index < 0 || index >= static_cast<int>(icons.size())) index = 0;
    TextureClass copy = icons[index].texture;
    // A copy shares the GL texture but never owns anything.
    copy.keptBitmap = nullptr;
    copy.ownsKeptBitmap = false;
    return copy;
}

TextureClass ZUX_GetIcon(const char* name) { return ZUX_GetIconByIndex(ZUX_FindIcon(name)); }
TextureClass ZUX_GetDefaultIcon() { return ZUX_GetIconByIndex(0); }
int ZUX_IconCount() { return static_cast<int>(ZUX_Context().icons.size()); }

// The textures are not deleted: the registry is emptied at shutdown, just
// before the GL context goes away with the mode change.
void ZUX_ClearIcons() { ZUX_Context().icons.clear(); }
