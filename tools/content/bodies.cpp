// The first bodies, how every body finds its attach points and camera, and
// the list of them all. Fronts face -Z; the figure's left is -X.
#include "body_helpers.h"
#include <algorithm>

// Builds body models and works out where face parts, feet and a hat sit on them. A builder
// assembles a mesh from solids, adds a skeleton if it has moving arms, and passes both with a
// Layout to Finish, which centres the mesh, casts rays at it for the attach points and places the
// camera. Limbs must be bound and merged, and belly patches added, before Finish takes the mesh.
// The order of these names is the order in which Finish fills the attach points. Bodies lists the
// builders as functions, so listing them builds nothing.
const char* const kAttachNames[12] = {"LeftEye",     "RightEye",     "LeftEar",   "RightEar",
                                      "Nose",        "Mouth",        "LeftEyebrow", "RightEyebrow",
                                      "Moustache",   "LeftFoot",     "RightFoot", "Hat"};

namespace {

// How far each part's centre sits behind (+) or in front of (-) the surface.
constexpr double kEyeInset = 3.2, kBrowInset = -0.2, kNoseInset = 1.0, kMoustacheInset = -0.5,
                 kMouthInset = 0.2, kEarOut = 2.5, kFootDrop = 1.0;

// A miss returns the ray's start, so an attach point some 1000 units out means the Layout puts
// that part outside the body's outline.
V3 Hit(const Mesh& mesh, const V3& origin, const V3& dir) {
    V3 hit;
    if (!mesh.Raycast(origin, dir, hit)) hit = origin;   // layouts always hit; keep going regardless
    return hit;
}

// An oval decal lying on the body's front, lifted a little off it.
Mesh FrontDecal(const Mesh& body, const Material& m, double cx, double cy, double ax, double ay) {
    Piece piece;
    piece.closed = false;
    // Seven rows of 21 vertices: row 0 lies wholly at the centre, and the last column repeats the
    // first to close the oval.
    const int nu = 20, nv = 6;
    for (int j = 0; j <= nv; ++j) {
        for (int i = 0; i <= nu; ++i) {
            double rho = double(j) / nv, a = 2 * kPi * i / nu;
            V3 hit, n;
            V3 origin(cx + ax * rho * std::cos(a), cy + ay * rho * std::sin(a), -1000);
            // The oval has to fit within the body's outline, because a ray that misses leaves its
            // vertex far out in front at z = -1000.
            if (!body.Raycast(origin, V3(0, 0, 1), hit, n)) n = V3(0, 0, -1), hit = origin;
            Vertex v;
            // Lifted along the normal so that the patch and the skin do not share a depth and
            // flicker through each other.
            v.p = hit + n * 0.35;
            v.n = n;
            v.s = 0.5 + 0.5 * rho * std::cos(a);
            v.t = 0.5 - 0.5 * rho * std::sin(a);
            piece.vertices.push_back(v);
        }
    }
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            int a = j * (nu + 1) + i, b = a + 1, c = a + nu + 2, d = a + nu + 1;
            for (Triangle t : {Triangle{{a, b, c}}, Triangle{{a, c, d}}}) {
                const auto& P = piece.vertices;
                V3 face = Cross(P[t.v[1]].p - P[t.v[0]].p, P[t.v[2]].p - P[t.v[0]].p);
                // In the innermost row a and b are the same point, so the first triangle of each
                // pair there has no area and is dropped.
                if (Length(face) < 1e-9) continue;
                // Turns the triangle to agree with the surface normal, so the patch faces outwards
                // whatever order its corners came in.
                if (Dot(face, P[t.v[0]].n) < 0) std::swap(t.v[1], t.v[2]);
                piece.triangles.push_back(t);
            }
        }
    }
    return Solid(piece, m);
}

}  // namespace

BodyModel Finish(Mesh mesh, Skeleton skeleton, const Layout& l, double scale, double footRoom) {
    BodyModel body;
    // Centre has to run first: the Layout is in uncentred coordinates, and move carries both the
    // rays and the joints over to the centred mesh. Joints with a parent are left alone, as they
    // follow it and would otherwise shift twice.
    V3 move = mesh.Centre();
    for (auto& j : skeleton.joints)
        if (j.parent.empty()) j.position = j.position + move;
    auto front = [&](double x, double y, double inset) {
        V3 h = Hit(mesh, V3(x, y, -1000) + move, V3(0, 0, 1));
        return h + V3(0, 0, inset);
    };
    auto side = [&](double sign, double y, double z) {
        V3 h = Hit(mesh, V3(sign * 1000, y, z) + move, V3(-sign, 0, 0));
        return h + V3(sign * kEarOut, 0, 0);
    };
    auto bottom = [&](double x, double z) {
        return Hit(mesh, V3(x, -1000, z) + move, V3(0, 1, 0)) - V3(0, kFootDrop, 0);
    };
    // The indices follow kAttachNames, and the left one of a pair takes the negative x.
    V3* a = body.attach.point;
    a[0] = front(-l.eyeDX, l.eyeY, kEyeInset);
    a[1] = front(l.eyeDX, l.eyeY, kEyeInset);
    a[2] = side(-1, l.earY, l.earZ);
    a[3] = side(1, l.earY, l.earZ);
    a[4] = front(0, l.noseY, kNoseInset);
    a[5] = front(0, l.mouthY, kMouthInset);
    a[6] = front(-l.browDX, l.browY, kBrowInset);
    a[7] = front(l.browDX, l.browY, kBrowInset);
    a[8] = front(0, l.moustacheY, kMoustacheInset);
    a[9] = bottom(-l.footDX, l.footZ);
    a[10] = bottom(l.footDX, l.footZ);
    a[11] = Hit(mesh, V3(0, 1000, l.hatZ) + move, V3(0, -1, 0));

    // Frame the figure with the tallest hat and the feet: 48 degrees of view.
    double top = a[11].y + 30, low = a[9].y - footRoom;
    // With the hat point at 50, the foot point at -50 and a footRoom of 8, top is 80 and low is
    // -58: height 138 and centre 11 at scale 1. The distance is then 138 / (2 tan 24°) / 0.88,
    // about 176, which leaves the figure 88 percent of the view's height.
    double height = (top - low) * scale, centre = (top + low) * 0.5 * scale;
    double distance = height / (2 * std::tan(24 * kPi / 180)) / 0.88;
    body.target = V3(0, centre, 0);
    body.camera = V3(0, centre + height * 0.06, -distance);
    // The lambdas above hold mesh by reference, so it may be moved away only after the last ray is
    // cast.
    body.mesh = std::move(mesh);
    body.skeleton = std::move(skeleton);
    return body;
}

void BindLimb(Mesh& limb, int joint, const V3& from, const V3& to) {
    V3 axis = to - from;
    for (auto& p : limb.pieces) {
        for (auto& v : p.vertices) {
            // How far the vertex lies along the limb, 0 at from and 1 at to; the two points must
            // differ, or this divides by zero.
            double t = Dot(v.p - from, axis) / Dot(axis, axis);
            // The blend starts at t = 0.05 and is complete at 0.35. At t = 0.2 the weight is 50,
            // shared between the limb's joint and joint 0. Nearer the body the vertex belongs to
            // joint 0 alone; further out, and past the hand, to the limb's joint alone, with bone2
            // at -1.
            double w = std::clamp((t - 0.05) / 0.3, 0.0, 1.0);
            int percent = int(std::lround(w * 100));
            v.bone = percent > 0 ? joint : 0;
            v.bone2 = (percent > 0 && percent < 100) ? 0 : -1;
            v.weight = percent;
        }
    }
}

Mesh BellyOn(Mesh body, const Material& m, double cx, double cy, double ax, double ay) {
    // The patch is cast onto the body as it is now, so it follows whatever has been merged so far.
    Mesh decal = FrontDecal(body, m, cx, cy, ax, ay);
    body.Add(decal);
    return body;
}

namespace {

BodyModel Blobby() {
    Mesh m = Solid(Ellipsoid(V3(48, 50, 44), 32, 24), Colour("skin", 1.0, 0.55, 0.2, 0.3, 30));
    m = BellyOn(m, Colour("belly", 1.0, 0.9, 0.7, 0.2), 0, -22, 25, 18);
    // The values go by position in Layout's field order: eyes at height 15 and 15 to each side,
    // and so on to feet 20 to each side and 12 forward, with the hat over the axis.
    Layout l{15, 15, 26, 15, 3, -6, -14, 12, 0, 20, -12, 0};
    return Finish(m, {}, l, 1.0);
}

// A capsule body with two gloved arms that swing gently: joints 0 (body),
// 1 (left arm), 2 (right arm), vertices blended near the shoulders.
BodyModel Beanpole() {
    const double R = 27, half = 41;
    Profile capsule = [=](double v) -> std::pair<double, double> {
        if (v <= 0.25) {
            double a = -kPi / 2 + v / 0.25 * kPi / 2;
            // The radius at the tip is set to exactly 0, because the cosine of pi / 2 in floating
            // point is not quite zero and would leave a tiny hole.
            return {v <= 0 ? 0.0 : R * std::cos(a), -half + R * std::sin(a)};
        }
        if (v >= 0.75) {
            double a = (v - 0.75) / 0.25 * kPi / 2;
            return {v >= 1 ? 0.0 : R * std::cos(a), half + R * std::sin(a)};
        }
        return {R, -half + (v - 0.25) / 0.5 * 2 * half};
    };
    Material green = Colour("skin", 0.45, 0.82, 0.35, 0.3, 30);
    Mesh m = Solid(Lathe(capsule, true, 26, 26), green);
    for (auto& p : m.pieces)
        for (auto& v : p.vertices) v.bone = 0;

    // The shoulder lies inside the capsule's radius of 27, so the arm's open end is buried in the
    // body.
    const V3 shoulder(-22, 4, 0), hand(-44, -24, -6);
    Mesh arm = Stroke(green, [=](double v) { return shoulder + (hand - shoulder) * v; }, 6.0, 1.0, 0.1, nullptr, 20);
    arm.Add(At(Solid(Ellipsoid(V3(7, 7, 7), 14, 10), Glowing("glove", 1, 1, 1, 0.15)), hand));
    // Copied and mirrored before binding, because each arm is bound along its own axis to its own
    // joint.
    Mesh right = arm;
    right.MirrorX();
    BindLimb(arm, 1, shoulder, hand);
    BindLimb(right, 2, V3(-shoulder.x, shoulder.y, shoulder.z), V3(-hand.x, hand.y, hand.z));
    m.Add(arm);
    m.Add(right);
    m = BellyOn(m, Colour("belly", 0.8, 0.95, 0.55, 0.2), 0, -18, 17, 26);
    // The belly came after the binding. Giving joint 0 only to vertices without a joint lets it
    // move with the body and leaves the arms' weights as they are.
    for (auto& p : m.pieces)
        for (auto& v : p.vertices)
            if (v.bone < 0) v.bone = 0;

    Skeleton s;
    s.animationRate = 24;
    s.totalFrames = 48;
    // Joints are numbered by the order they are added: the body must be 0 and the arms 1 and 2, as
    // bound above.
    s.joints.push_back({"body", "", V3(), {}});
    JointRecipe left{"arm.L", "body", shoulder, {}}, rightJ{"arm.R", "body", V3(-shoulder.x, shoulder.y, 0), {}};
    // Thirteen keys over two seconds. The key at frame 48 has the same phase as frame 0, so the
    // swing repeats without a jump.
    for (int f = 0; f <= 48; f += 4) {
        double ph = 2 * kPi * f / 48.0;
        left.rotationKeys.push_back({double(f), V3(0.12 * std::cos(ph), 0, 0.2 * std::sin(ph))});
        rightJ.rotationKeys.push_back({double(f), V3(0.12 * std::cos(ph), 0, -0.2 * std::sin(ph))});
    }
    s.joints.push_back(left);
    s.joints.push_back(rightJ);
    Layout l{44, 11, 55, 11, 34, 26, 19, 44, 0, 13, -10, 0};
    return Finish(m, s, l, 1.0);
}

BodyModel Blocky() {
    Mesh m = Solid(Superellipsoid(V3(42, 48, 34), 0.3, 0.3, 36, 28), Colour("skin", 0.48, 0.52, 0.98, 0.3, 30));
    // Reaches 24 to each side and from -38 to -10 in height, well within the half sizes of 42 and
    // 48.
    m = BellyOn(m, Colour("belly", 0.75, 0.85, 1.0, 0.2), 0, -24, 24, 14);
    Layout l{20, 15, 31, 15, 8, -1, -9, 16, 0, 24, -14, 0};
    return Finish(m, {}, l, 1.0);
}

BodyModel Pip() {
    Profile egg = [](double v) -> std::pair<double, double> {
        double a = -kPi / 2 + v * kPi;
        // The sine term widens the lower half and narrows the upper: 30 degrees below the middle
        // the radius is about 33.1, and 30 degrees above it about 29.3.
        double r = (v <= 0 || v >= 1) ? 0.0 : 36 * std::cos(a) * (1 - 0.12 * std::sin(a));
        return {r, 45 * std::sin(a)};
    };
    Mesh m = Solid(Lathe(egg, true, 36, 28), Colour("skin", 1.0, 0.85, 0.25, 0.3, 30));
    Layout l{12, 13, 23, 13, 1, -7, -15, 8, 0, 16, -10, 0};
    return Finish(m, {}, l, 0.7);
}

BodyModel Pear() {
    Profile pear = [](double v) -> std::pair<double, double> {
        // Runs from the bottom of the lower circle, -20 - 46, to the top of the upper one, 38 +
        // 27.
        double y = -66 + 131 * v;
        auto circle = [y](double r, double cy) {
            double d = r * r - (y - cy) * (y - cy);
            return d > 0 ? std::sqrt(d) : 0.0;
        };
        double a = circle(46, -20), b = circle(27, 38), h = 12;
        double r = std::max(a, b);
        // Rounds the crease where the circles meet. Radii of 24 and 18 give k = 0.5 and add 0.75;
        // equal radii add the full 3, and a difference of 12 or more adds nothing. Where one
        // circle does not reach this height there is no crease, and without this test the narrow
        // ends would swell.
        if (a > 0 && b > 0) {
            double k = std::max(0.0, h - std::fabs(a - b)) / h;
            r += k * k * h * 0.25;
        }
        return {(v <= 0 || v >= 1) ? 0.0 : r, y};
    };
    Mesh m = Solid(Lathe(pear, true, 32, 34), Colour("skin", 0.95, 0.5, 0.68, 0.3, 30));
    m = BellyOn(m, Colour("belly", 1.0, 0.78, 0.85, 0.2), 0, -26, 26, 20);
    Layout l{44, 10, 54, 10, 34, 27, 21, 40, 0, 22, -12, 0};
    return Finish(m, {}, l, 1.0);
}

}  // namespace

std::vector<TextureRecipe> BodyTextures() {
    // Gumdrop's material asks for this texture by name, so the two must match.
    return {{"sugar.tga", [] { return SugarTexture(Rgb{222, 222, 222}, Rgb{255, 255, 255}, 110); }}};
}

// The number in each entry equals the scale its builder passes to Finish, 0.7 for Pip and 1.0 for
// the others; change both together, or the camera is framed for another size.
std::vector<BodyRecipe> Bodies() {
    return {
        {"Blobby", "blobby", 1.0, {"skin"}, Blobby},
        {"Beanpole", "beanpole", 1.0, {"skin"}, Beanpole},
        {"Blocky", "blocky", 1.0, {"skin"}, Blocky},
        {"Pip", "pip", 0.7, {"skin"}, Pip},
        {"Pear", "pear", 1.0, {"skin"}, Pear},
        {"Boo", "boo", 1.0, {"skin"}, Boo},
        {"Gumdrop", "gumdrop", 1.0, {"skin"}, Gumdrop},
        {"Toadstool", "toadstool", 1.0, {"cap"}, Toadstool},
    };
}
