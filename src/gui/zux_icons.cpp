// The icon registry: named textures in registration order, entry 0 the
// placeholder, and the atlas the icons are drawn from at their own size.
#include "gui/zux_icons.h"
#include "platform/file_path.h"
#include "gui/zux_colours.h"
#include "gui/zux_context.h"
#include "gui/zux_quads.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr int kAtlasSide = 1024;

struct AtlasPlace {
    size_t icon;
    int x, y;  // the picture's top left in the sheet, inside its border
};

// A border of the picture's own edge pixels around it, corners included, so
// that no filter reaches a neighbour.
void CopyWithBorder(BITMAP* picture, BITMAP* sheet, int x, int y) {
    const int w = picture->w, h = picture->h;
    blit(picture, sheet, 0, 0, x, y, w, h);
    blit(sheet, sheet, x, y, x - 1, y, 1, h);
    blit(sheet, sheet, x + w - 1, y, x + w, y, 1, h);
    blit(sheet, sheet, x - 1, y, x - 1, y - 1, w + 2, 1);
    blit(sheet, sheet, x - 1, y + h - 1, x - 1, y + h, w + 2, 1);
}

}  // namespace

void ZUX_RegisterIcons(const char* datafile) {
    const size_t first = ZUX_Context().icons.size();
    std::vector<BITMAP*> pictures;
    BITMAP* blank = create_bitmap(32, 32);
    clear_to_color(blank, ColourWhite);
    ZUX_AddIcon(blank, "(no texture)");
    pictures.push_back(blank);

    DATAFILE* dat = load_datafile(ResolvePath(datafile).c_str());
    for (DATAFILE* obj = dat; obj && obj->type != DAT_END; ++obj) {
        if (obj->type != DAT_BITMAP) continue;
        ZUX_AddIcon(static_cast<BITMAP*>(obj->dat), get_datafile_property(obj, DAT_NAME));
        pictures.push_back(static_cast<BITMAP*>(obj->dat));
    }
    ZUX_MakeIconAtlas(first, pictures);
    destroy_bitmap(blank);
    if (dat) unload_datafile(dat);
}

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

void ZUX_MakeIconAtlas(size_t first, const std::vector<BITMAP*>& pictures) {
    ZuxContext& ctx = ZUX_Context();
    std::vector<IconEntry>& icons = ctx.icons;
    // Only pictures drawn at exactly their own size sample the atlas as they
    // sample their own texture: even sides (a quad is drawn half a side each
    // way from the middle), mipmapped (drawn in batches), one colour depth.
    std::vector<AtlasPlace> places;
    int depth = 0, x = 0, y = 0, rowHeight = 0, width = 0;
    for (size_t k = 0; k < pictures.size() && first + k < icons.size(); ++k) {
        BITMAP* picture = pictures[k];
        if (!picture || picture->w % 2 || picture->h % 2 || !icons[first + k].texture.mipmapped) continue;
        if (depth == 0) depth = bitmap_color_depth(picture);
        const int cellW = picture->w + 2, cellH = picture->h + 2;
        if (bitmap_color_depth(picture) != depth || cellW > kAtlasSide) continue;
        if (x + cellW > kAtlasSide) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        if (y + cellH > kAtlasSide) break;
        places.push_back({first + k, x + 1, y + 1});
        x += cellW;
        rowHeight = std::max(rowHeight, cellH);
        width = std::max(width, x);
    }
    if (places.empty()) return;
    int sheetW = 1, sheetH = 1;
    while (sheetW < width) sheetW *= 2;
    while (sheetH < y + rowHeight) sheetH *= 2;
    BITMAP* sheet = create_bitmap_ex(depth, sheetW, sheetH);
    if (!sheet) return;
    clear_to_color(sheet, bitmap_mask_color(sheet));
    for (const AtlasPlace& place : places)
        CopyWithBorder(pictures[place.icon - first], sheet, place.x, place.y);
    ZUX_FlushQuads();  // making a texture binds it
    // As the icons' own textures are made (mask colour transparent, row 0 the
    // bottom), without mipmaps: the atlas is only ever drawn at its own size.
    const GLuint atlas = allegro_gl_make_texture_ex(AGL_TEXTURE_MASKED | AGL_TEXTURE_FLIP, sheet, -1);
    destroy_bitmap(sheet);
    if (atlas == 0) return;
    glBindTexture(GL_TEXTURE_2D, atlas);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    for (const AtlasPlace& place : places) {
        TextureClass& icon = icons[place.icon].texture;
        icon.atlas = atlas;
        icon.atlasU0 = static_cast<float>(place.x) / sheetW;
        icon.atlasU1 = static_cast<float>(place.x + icon.width) / sheetW;
        icon.atlasV0 = static_cast<float>(sheetH - place.y - icon.height) / sheetH;
        icon.atlasV1 = static_cast<float>(sheetH - place.y) / sheetH;
    }
    ctx.iconAtlas = atlas;
}

// The textures are not deleted: the registry is emptied at shutdown, just
// before the GL context goes away with the mode change.
void ZUX_ClearIcons() {
    ZUX_Context().icons.clear();
    ZUX_Context().iconAtlas = 0;
}
