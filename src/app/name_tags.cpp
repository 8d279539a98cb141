// Name tags: the point above a figure's head projected with the figure pass's
// matrices, and the name drawn there in the player's colour.
#include "app/name_tags.h"
#include "app/editor_view.h"
#include "figure/figure_placement.h"
#include "gui/zux_core.h"
#include "models/model_resource.h"
#include "net/colours.h"
#include "net/names.h"
#include <allegro.h>
#include <algorithm>
#include <cmath>

namespace {

// Room between the top of the hat (or the head) and the tag, in world units.
constexpr double kTagLift = 6.0;
// The light edge around a tag: every player colour is dark enough to read on it.
constexpr ColourRgbInfo kTagHalo{235, 245, 255};

}  // namespace

bool ProjectNameTag(const FigurePlacement& placement, const PlayerInfo& player, NameTagInfo& tag) {
    if (placement.models.empty()) return false;
    double top = -1e30, centre[3] = {0, 0, 0};
    const double origin[3] = {0, 0, 0};
    TransformPoint(placement.models[0].matrix, origin, centre);  // the body's middle
    for (const PlacedModel& placed : placement.models) {
        const Vector3& half = placed.model->halfSize;
        for (int corner = 0; corner < 8; ++corner) {
            const double local[3] = {corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                     corner & 4 ? half.z : -half.z};
            double world[3];
            TransformPoint(placed.matrix, local, world);
            top = std::max(top, world[1]);
        }
    }
    const ScreenPoint point = ProjectToScreen(centre[0], top + kTagLift, centre[2]);
    if (!point.inView) return false;
    tag.name = NET_PrintableText(player.name);
    tag.colour = NET_PlayerColour(player.id);
    // Projected in screen pixels, drawn in interface pixels.
    const double f = ZUX_InterfaceScale();
    tag.x = static_cast<int>(std::lround(point.x / f));
    tag.y = static_cast<int>(std::lround(point.y / f));
    return true;
}

void DrawNameTags(const std::vector<NameTagInfo>& tags) {
    FONT* font = ZUX_StandardFont();
    const int th = ZUX_TextHeight();
    const int halo = makecol(kTagHalo.r, kTagHalo.g, kTagHalo.b);
    for (const NameTagInfo& tag : tags) {
        if (tag.name.empty()) continue;
        const int w = ZUX_TextWidth(font, tag.name.c_str());
        const int left = tag.x - w / 2, top = tag.y - th;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) ZUX_DrawText(font, left + dx, top + dy, halo, tag.name.c_str());
        ZUX_DrawText(font, left, top, tag.colour, tag.name.c_str());
    }
}
