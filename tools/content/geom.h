// Procedural meshes for the default content: parametric surfaces with per-corner
// normals, grouped by material, transformed, mirrored and checked for winding.
#pragma once
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

struct V3 {
    double x = 0, y = 0, z = 0;
    V3() = default;
    V3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    V3 operator*(double s) const { return {x * s, y * s, z * s}; }
    V3 operator-() const { return {-x, -y, -z}; }
};
inline double Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(const V3& a, const V3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(const V3& a) { return std::sqrt(Dot(a, a)); }
inline V3 Normalised(const V3& a) {
    double l = Length(a);
    return l > 0 ? a * (1.0 / l) : V3(0, 1, 0);
}
inline V3 Mul(const V3& a, const V3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

constexpr double kPi = 3.14159265358979323846;

// The colour and look of one group; written as an MS3D material.
struct Material {
    std::string name;
    std::array<float, 4> ambient{}, diffuse{}, specular{}, emissive{};
    float shininess = 0;
    float transparency = 1.0f;
    unsigned char mode = 0;      // 0x40 blended, 0x80 sphere-mapped
    std::string texture;         // file beside the model, empty for none
};

struct Vertex {
    V3 p, n;
    double s = 0, t = 0;
    int bone = -1;       // joint index for animated bodies
    int bone2 = -1;      // second joint when blended
    int weight = 100;    // percent of bone when bone2 is set
};

struct Triangle {
    int v[3];
};

// One surface of one material: vertices with their normals and triangles.
struct Piece {
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    int material = 0;   // index into Mesh::materials
    bool closed = true; // closed pieces are oriented by their enclosed volume
};

struct Mesh {
    std::vector<Material> materials;
    std::vector<Piece> pieces;

    int AddMaterial(const Material& m);   // reuses an equal name
    void Add(Piece piece, int material);
    void Add(const Mesh& other);
    void Transform(const std::function<V3(const V3&)>& point, const std::array<double, 9>& normalMatrix);
    void Translate(const V3& d);
    void Scale(const V3& s);
    void RotateX(double radians);
    void RotateY(double radians);
    void RotateZ(double radians);
    // x -> -x with the winding reversed, so the copy still faces outwards.
    void MirrorX();
    void Bounds(V3& lo, V3& hi) const;
    // Moves the mesh so its bounding box centre is the origin; returns the move.
    V3 Centre();
    int TriangleCount() const;
    // Nearest hit of the ray origin + t*dir (t > 0); false when nothing is hit.
    bool Raycast(const V3& origin, const V3& dir, V3& hit) const;
    // The same, also giving the surface normal there (interpolated).
    bool Raycast(const V3& origin, const V3& dir, V3& hit, V3& normal) const;
};

// A (u, v) in [0,1]^2 -> point surface. The front is d/du x d/dv.
using SurfaceFn = std::function<V3(double u, double v)>;

struct GridOptions {
    int nu = 24, nv = 16;
    bool closed = true;        // the surface encloses a volume (auto-oriented outwards)
    bool flip = false;         // open surfaces: reverse the front side
    double sRepeat = 1, tRepeat = 1;
};
Piece Grid(const SurfaceFn& f, const GridOptions& options);

// Reverses the winding and the normals of a piece.
void FlipPiece(Piece& piece);
// Signed enclosed volume (positive when the triangles face outwards).
double SignedVolume(const Piece& piece);
// Number of corners whose normal disagrees with their triangle's facing.
int CountBadCorners(const Mesh& mesh);
