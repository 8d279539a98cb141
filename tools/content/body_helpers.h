// What every body is finished with: its face and feet layout, the attach
// points cast onto its surface, its camera, and the belly patch some wear.
#pragma once
#include "build_helpers.h"
#include "catalogue_recipe.h"

// Face and feet layout in the body's own (uncentred) coordinates.
struct Layout {
    double eyeY, eyeDX, browY, browDX, noseY, moustacheY, mouthY;
    double earY, earZ;
    double footDX, footZ;
    double hatZ;
};

// Centres the body, moves its joints along, finds the attach points and frames
// it, with room below the feet's points for the feet (more where they stand
// forward, nearer the camera).
BodyModel Finish(Mesh mesh, Skeleton skeleton, const Layout& l, double scale, double footRoom = 8);
// Binds a limb from `from` to `to` to the joint, blended with the body's
// joint 0 over the first third next to `from`.
void BindLimb(Mesh& limb, int joint, const V3& from, const V3& to);
// An oval patch of the material laid on the body's front.
Mesh BellyOn(Mesh body, const Material& m, double cx, double cy, double ax, double ay);

// The bodies added after the first five (bodies_more.cpp).
BodyModel Boo();
BodyModel Gumdrop();
BodyModel Toadstool();
