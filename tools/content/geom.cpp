// Procedural mesh building: grids over parametric surfaces, transforms, checks.
#include "geom.h"
#include <algorithm>

namespace {

// Samples a parametric surface into a triangle piece with normals, gathers pieces and materials
// into a mesh, then moves, measures and ray-tests it. Grid takes each vertex normal from NormalAt
// and uses SignedVolume and FlipPiece to turn a closed piece outwards. The mesh's moves, turns and
// scalings go through Transform, which leaves triangle order alone. CountBadCorners tells whether
// normals and winding still agree.
V3 NormalAt(const SurfaceFn& f, double u, double v) {
    // Central differences on the parameter (one-sided at the border); at a
    // degenerate point (a pole) step a little into the surface instead.
    const double h = 1e-4;
    for (double nudge : {0.0, 1e-3, 4e-3, 1.5e-2}) {
        // At a pole such as v = 0 every u gives the same point, so du is zero and the test below
        // fails; the next pass samples at v = 0.001 instead.
        double vv = std::clamp(v, nudge, 1.0 - nudge);
        double uu = std::clamp(u, nudge, 1.0 - nudge);
        double u0 = std::max(0.0, uu - h), u1 = std::min(1.0, uu + h);
        double v0 = std::max(0.0, vv - h), v1 = std::min(1.0, vv + h);
        V3 du = f(u1, vv) - f(u0, vv);
        V3 dv = f(uu, v1) - f(uu, v0);
        V3 n = Cross(du, dv);
        double scale = Length(du) * Length(dv);
        // Relative to the tangent lengths, so this tests the angle between them, whatever the size
        // of the surface.
        if (scale > 0 && Length(n) > scale * 1e-6) return Normalised(n);
    }
    return V3(0, 1, 0);
}

bool SamePoint(const V3& a, const V3& b) { return Length(a - b) < 1e-9; }

}  // namespace

Piece Grid(const SurfaceFn& f, const GridOptions& o) {
    Piece piece;
    piece.closed = o.closed;
    for (int j = 0; j <= o.nv; ++j) {
        for (int i = 0; i <= o.nu; ++i) {
            double u = double(i) / o.nu, v = double(j) / o.nv;
            Vertex vx;
            vx.p = f(u, v);
            vx.n = NormalAt(f, u, v);
            vx.s = u * o.sRepeat;
            vx.t = (1.0 - v) * o.tRepeat;
            piece.vertices.push_back(vx);
        }
    }
    // A row holds nu + 1 vertices: with nu = 24, at(3, 2) is 2 * 25 + 3 = 53.
    auto at = [&](int i, int j) { return j * (o.nu + 1) + i; };
    for (int j = 0; j < o.nv; ++j) {
        for (int i = 0; i < o.nu; ++i) {
            int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            const auto& P = piece.vertices;
            // Skip the zero-area halves of cells that touch a pole.
            if (!SamePoint(P[a].p, P[b].p) && !SamePoint(P[b].p, P[c].p) && !SamePoint(P[a].p, P[c].p))
                piece.triangles.push_back({{a, b, c}});
            if (!SamePoint(P[a].p, P[c].p) && !SamePoint(P[c].p, P[d].p) && !SamePoint(P[a].p, P[d].p))
                piece.triangles.push_back({{a, c, d}});
        }
    }
    // Triangles run along u and then v, so winding and normals both start out facing du x dv and
    // one flip keeps them in agreement. A closed piece goes by its volume and ignores o.flip.
    if (o.closed ? SignedVolume(piece) < 0 : o.flip) FlipPiece(piece);
    return piece;
}

void FlipPiece(Piece& piece) {
    for (auto& t : piece.triangles) std::swap(t.v[1], t.v[2]);
    for (auto& v : piece.vertices) v.n = -v.n;
}

// Sums signed tetrahedra from the origin to each triangle: corners (1,0,0), (0,1,0), (0,0,1) add
// 1/6. The origin's position cancels out only for a closed surface.
double SignedVolume(const Piece& piece) {
    double vol = 0;
    for (const auto& t : piece.triangles) {
        const V3& a = piece.vertices[t.v[0]].p;
        const V3& b = piece.vertices[t.v[1]].p;
        const V3& c = piece.vertices[t.v[2]].p;
        vol += Dot(a, Cross(b, c)) / 6.0;
    }
    return vol;
}

int CountBadCorners(const Mesh& mesh) {
    int bad = 0;
    for (const auto& piece : mesh.pieces) {
        for (const auto& t : piece.triangles) {
            const auto& P = piece.vertices;
            V3 face = Cross(P[t.v[1]].p - P[t.v[0]].p, P[t.v[2]].p - P[t.v[0]].p);
            if (Length(face) < 1e-9) continue;
            for (int k = 0; k < 3; ++k)
                if (Dot(face, P[t.v[k]].n) <= 0) ++bad;
        }
    }
    return bad;
}

// Compares names alone: if the name is present, the stored material stays and the other fields of
// m are ignored.
int Mesh::AddMaterial(const Material& m) {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == m.name) return int(i);
    materials.push_back(m);
    return int(materials.size()) - 1;
}

void Mesh::Add(Piece piece, int material) {
    piece.material = material;
    pieces.push_back(std::move(piece));
}

void Mesh::Add(const Mesh& other) {
    for (const auto& piece : other.pieces) {
        Piece copy = piece;
        // The index refers to the other mesh's list, so it is mapped by name: material 0 there may
        // be 1 here.
        copy.material = AddMaterial(other.materials[piece.material]);
        pieces.push_back(std::move(copy));
    }
}

// m is row-major and must be the inverse transpose of point's linear part, up to a positive
// factor, since normals are renormalised.
void Mesh::Transform(const std::function<V3(const V3&)>& point, const std::array<double, 9>& m) {
    for (auto& piece : pieces) {
        for (auto& v : piece.vertices) {
            v.p = point(v.p);
            const V3& n = v.n;
            v.n = Normalised(V3(m[0] * n.x + m[1] * n.y + m[2] * n.z, m[3] * n.x + m[4] * n.y + m[5] * n.z,
                                m[6] * n.x + m[7] * n.y + m[8] * n.z));
        }
    }
}

void Mesh::Translate(const V3& d) {
    Transform([&](const V3& p) { return p + d; }, {1, 0, 0, 0, 1, 0, 0, 0, 1});
}

// Factors must be non-zero. With s = (2, 1, 1) a normal along (1, 1, 0) turns to (0.5, 1, 0)
// before normalising.
void Mesh::Scale(const V3& s) {
    // Normals take the inverse transpose: divide by the scale.
    Transform([&](const V3& p) { return Mul(p, s); }, {1 / s.x, 0, 0, 0, 1 / s.y, 0, 0, 0, 1 / s.z});
    // An odd number of negative factors mirrors the mesh and reverses its winding. The matrix has
    // already mirrored the normals, so FlipPiece, which also negates them, would be wrong here.
    if (s.x * s.y * s.z < 0)
        for (auto& piece : pieces)
            for (auto& t : piece.triangles) std::swap(t.v[1], t.v[2]);
}

// A rotation is its own inverse transpose, so points and normals share one matrix. A positive
// angle turns +Y towards +Z.
void Mesh::RotateX(double a) {
    double c = std::cos(a), s = std::sin(a);
    std::array<double, 9> m{1, 0, 0, 0, c, -s, 0, s, c};
    Transform([&](const V3& p) { return V3(p.x, c * p.y - s * p.z, s * p.y + c * p.z); }, m);
}

void Mesh::RotateY(double a) {
    double c = std::cos(a), s = std::sin(a);
    std::array<double, 9> m{c, 0, s, 0, 1, 0, -s, 0, c};
    Transform([&](const V3& p) { return V3(c * p.x + s * p.z, p.y, -s * p.x + c * p.z); }, m);
}

void Mesh::RotateZ(double a) {
    double c = std::cos(a), s = std::sin(a);
    std::array<double, 9> m{c, -s, 0, s, c, 0, 0, 0, 1};
    Transform([&](const V3& p) { return V3(c * p.x - s * p.y, s * p.x + c * p.y, p.z); }, m);
}

void Mesh::MirrorX() { Scale(V3(-1, 1, 1)); }

// The first vertex seeds both corners; without vertices lo and hi keep the caller's values.
void Mesh::Bounds(V3& lo, V3& hi) const {
    bool first = true;
    for (const auto& piece : pieces) {
        for (const auto& v : piece.vertices) {
            if (first) {
                lo = hi = v.p;
                first = false;
                continue;
            }
            lo = V3(std::min(lo.x, v.p.x), std::min(lo.y, v.p.y), std::min(lo.z, v.p.z));
            hi = V3(std::max(hi.x, v.p.x), std::max(hi.y, v.p.y), std::max(hi.z, v.p.z));
        }
    }
}

V3 Mesh::Centre() {
    V3 lo, hi;
    Bounds(lo, hi);
    V3 move = (lo + hi) * -0.5;
    Translate(move);
    return move;
}

int Mesh::TriangleCount() const {
    int n = 0;
    for (const auto& piece : pieces) n += int(piece.triangles.size());
    return n;
}

bool Mesh::Raycast(const V3& origin, const V3& dir, V3& hit) const {
    V3 normal;
    return Raycast(origin, dir, hit, normal);
}

// Tests every triangle and keeps the smallest d, measured in lengths of dir, which need not be a
// unit vector. On a miss hit and normal stay untouched. The normal is not turned towards the ray
// when a back side is hit.
bool Mesh::Raycast(const V3& origin, const V3& dir, V3& hit, V3& normal) const {
    double best = 1e30;
    for (const auto& piece : pieces) {
        for (const auto& t : piece.triangles) {
            // Moller-Trumbore, both sides.
            const V3& a = piece.vertices[t.v[0]].p;
            V3 e1 = piece.vertices[t.v[1]].p - a, e2 = piece.vertices[t.v[2]].p - a;
            V3 pv = Cross(dir, e2);
            double det = Dot(e1, pv);
            if (std::fabs(det) < 1e-12) continue;
            double inv = 1.0 / det;
            V3 tv = origin - a;
            double u = Dot(tv, pv) * inv;
            const double eps = 1e-7;   // rays through a shared edge or vertex still hit
            if (u < -eps || u > 1 + eps) continue;
            V3 qv = Cross(tv, e1);
            double v = Dot(dir, qv) * inv;
            if (v < -eps || u + v > 1 + eps) continue;
            double d = Dot(e2, qv) * inv;
            if (d > 0 && d < best) {
                best = d;
                normal = Normalised(piece.vertices[t.v[0]].n * (1 - u - v) + piece.vertices[t.v[1]].n * u +
                                    piece.vertices[t.v[2]].n * v);
            }
        }
    }
    if (best >= 1e30) return false;
    hit = origin + dir * best;
    return true;
}
