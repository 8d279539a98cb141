// The icon registry: named textures in registration order, entry 0 the
// "(no texture)" placeholder that every unknown name yields.
#pragma once
#include "gui/zux_draw.h"
#include <string>
#include <vector>

struct IconEntry {
    TextureClass texture;
    std::string name;
};

// Registers the placeholder, then every bitmap of the datafile under its
// name, in datafile order, all in one atlas.
void ZUX_RegisterIcons(const char* datafile);
void ZUX_AddIcon(BITMAP* bmp, const char* name);
int ZUX_FindIcon(const char* name);
TextureClass ZUX_GetIcon(const char* name);
TextureClass ZUX_GetIconByIndex(int index);
TextureClass ZUX_GetDefaultIcon();
int ZUX_IconCount();
void ZUX_ClearIcons();
// Packs icons first, first + 1, ... (pictures[k] is icon first + k's bitmap,
// null for none) side by side into one texture, which the icons then draw
// from at their own size: a toolbar's icons go in one batch.
void ZUX_MakeIconAtlas(size_t first, const std::vector<BITMAP*>& pictures);
