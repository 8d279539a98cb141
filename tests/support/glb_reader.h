// A small reader of binary glTF files for the tests, written apart from the
// exporter: the container's chunks, accessors, node transforms (matrix or
// translation, rotation, scale), skinning and linear animation tracks, and
// the rules of alignment, finite numbers and skin weights an export keeps.
#pragma once
#include <nlohmann/json.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace glb {

using Mat = std::array<double, 16>;  // column by column
using Vec = std::array<double, 3>;

inline Mat Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Applies b first, then a, so a child's world matrix is Multiply(parent, local). Row r of column c
// sits at index c * 4 + r; swapping the arguments changes the result.
inline Mat Multiply(const Mat& a, const Mat& b) {
    // The braces zero the matrix, which the += below relies on.
    Mat out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) out[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    return out;
}

// Treats p as a point, so the translation in elements 12 to 14 is added. The bottom row is ignored
// and nothing is divided by w.
inline Vec Apply(const Mat& m, const Vec& p) {
    Vec out{};
    for (int r = 0; r < 3; ++r) out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
    return out;
}

// Scales first, then rotates, then translates. The quaternion is in the order x, y, z, w and must
// have unit length, as it is not normalised here.
inline Mat FromTrs(const double t[3], const double q[4], const double s[3]) {
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    // The rotation, column by column. For a quarter turn about z, q = (0, 0, 0.7071, 0.7071), the
    // first column comes to (0, 1, 0): the x axis turns onto y.
    const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y),
                         2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x),
                         2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
    Mat m = Identity();
    // Each column takes its own factor, which makes the scale act along the node's axes before the
    // rotation.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) m[c * 4 + row] = r[c * 3 + row] * s[c];
    for (int row = 0; row < 3; ++row) m[12 + row] = t[row];
    return m;
}

// Parse has to return true before the other methods are called; they read json and bin without
// checking that a file was loaded.
struct File {
    // The const methods look keys up with operator[], which needs the key to exist, so members
    // that may be absent, such as byteOffset, go through value() or contains().
    nlohmann::json json;
    // The payload of the BIN chunk without its header; the offsets of buffer views count from its
    // first byte.
    std::string bin;
    std::string error;

    // The GLB header, the JSON chunk and the BIN chunk, checked for size.
    bool Parse(const std::string& bytes) {
        // Copies the bytes because the offset need not be aligned. It checks no bounds, so each
        // caller first makes sure that four bytes are there.
        auto u32 = [&bytes](size_t at) {
            uint32_t v;
            std::memcpy(&v, bytes.data() + at, 4);
            return v;
        };
        // 20 bytes are the 12-byte file header plus the length and type of the first chunk. This
        // test comes first because the reads below reach up to byte 19.
        if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) return Fail("not a GLB file");
        if (u32(4) != 2) return Fail("not version 2");
        if (u32(8) != bytes.size()) return Fail("length does not match");
        const uint32_t jsonLength = u32(12);
        // The type is the text "JSON" read as a little-endian number. The length is widened before
        // the addition so that a huge one cannot wrap round in 32 bits.
        if (u32(16) != 0x4E4F534A || 20 + size_t(jsonLength) > bytes.size()) return Fail("no JSON chunk");
        // The last argument turns exceptions off: bad text gives a discarded value, which the next
        // line reports through Fail.
        json = nlohmann::json::parse(bytes.substr(20, jsonLength), nullptr, false);
        if (json.is_discarded()) return Fail("JSON does not parse");
        const size_t binAt = 20 + jsonLength;
        // The BIN chunk is optional: with fewer than 8 bytes left after the JSON, Parse still
        // succeeds and leaves bin alone.
        if (binAt + 8 <= bytes.size()) {
            const uint32_t binLength = u32(binAt);
            if (u32(binAt + 4) != 0x004E4942 || binAt + 8 + binLength > bytes.size()) return Fail("bad BIN chunk");
            bin = bytes.substr(binAt + 8, binLength);
        }
        return true;
    }

    // Every component of an accessor as a double, element after element.
    std::vector<double> Read(int index) const {
        const auto& a = json["accessors"][index];
        const auto& view = json["bufferViews"][a["bufferView"].get<int>()];
        const size_t count = a["count"];
        const std::string type = a["type"];
        // A type not named here counts as 16 components, a 4 x 4 matrix.
        const int width = type == "SCALAR" ? 1 : type == "VEC2" ? 2 : type == "VEC3" ? 3 : type == "VEC4" ? 4 : 16;
        const int component = a["componentType"];
        const size_t size = component == 5126 || component == 5125 ? 4 : component == 5123 ? 2 : 1;
        const size_t start = view.value("byteOffset", 0) + a.value("byteOffset", 0);
        // Without a stride the elements are packed: three 4-byte components step 12 bytes. A
        // stride given by the view lets several accessors interleave in it.
        const size_t stride = view.value("byteStride", 0) ? size_t(view["byteStride"]) : size * width;
        std::vector<double> out;
        for (size_t i = 0; i < count; ++i)
            for (int k = 0; k < width; ++k) {
                // In a packed VEC3 of floats, component 1 of element 2 lies 2 * 12 + 1 * 4 = 28
                // bytes past start.
                const char* p = bin.data() + start + i * stride + k * size;
                if (component == 5126) {
                    float f;
                    std::memcpy(&f, p, 4);
                    out.push_back(f);
                } else if (component == 5125) {
                    uint32_t u;
                    std::memcpy(&u, p, 4);
                    out.push_back(u);
                } else if (component == 5123) {
                    uint16_t u;
                    std::memcpy(&u, p, 2);
                    out.push_back(u);
                } else {
                    // A plain char may be signed; without the cast a byte of 200 could come out as
                    // -56. Integers are returned as stored, not scaled to 0..1.
                    out.push_back(static_cast<uint8_t>(*p));
                }
            }
        return out;
    }

    // A matrix wins over the separate parts. Parts that are absent keep their defaults, so a node
    // with none of them gets the identity.
    Mat Local(int node) const {
        const auto& n = json["nodes"][node];
        if (n.contains("matrix")) {
            Mat m;
            for (int i = 0; i < 16; ++i) m[i] = n["matrix"][i];
            return m;
        }
        double t[3] = {0, 0, 0}, q[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
        for (int i = 0; i < 3 && n.contains("translation"); ++i) t[i] = n["translation"][i];
        for (int i = 0; i < 4 && n.contains("rotation"); ++i) q[i] = n["rotation"][i];
        for (int i = 0; i < 3 && n.contains("scale"); ++i) s[i] = n["scale"][i];
        return FromTrs(t, q, s);
    }

    // World matrices of every node reached from the default scene; with
    // `overrides` (node -> local matrix) standing in for the nodes' own.
    std::vector<Mat> World(const std::vector<std::pair<int, Mat>>& overrides = {}) const {
        // Nodes that the scene does not reach keep the identity.
        std::vector<Mat> world(json["nodes"].size(), Identity());
        std::vector<Mat> local(world.size());
        for (size_t i = 0; i < local.size(); ++i) local[i] = Local(static_cast<int>(i));
        // Has to follow the loop above, which would overwrite the replacements. An override
        // replaces the whole local matrix, and the last one for a node wins.
        for (const auto& o : overrides) local[static_cast<size_t>(o.first)] = o.second;
        // Each entry carries its parent's finished world matrix, so a parent is always worked out
        // before its children, whatever the order of siblings.
        std::vector<std::pair<int, Mat>> stack;
        for (const auto& root : json["scenes"][json.value("scene", 0)]["nodes"]) stack.push_back({root.get<int>(), Identity()});
        while (!stack.empty()) {
            // A copy, not a reference, since pop_back destroys the entry.
            const auto [node, parent] = stack.back();
            stack.pop_back();
            world[static_cast<size_t>(node)] = Multiply(parent, local[static_cast<size_t>(node)]);
            if (json["nodes"][node].contains("children"))
                for (const auto& c : json["nodes"][node]["children"]) stack.push_back({c.get<int>(), world[static_cast<size_t>(node)]});
        }
        return world;
    }

    // The positions of a primitive of the mesh on `node`, placed as glTF says:
    // by the node's world matrix, or for a skinned mesh by its joints.
    std::vector<Vec> Positions(int node, int primitive, const std::vector<Mat>& world) const {
        const auto& n = json["nodes"][node];
        const auto& p = json["meshes"][n["mesh"].get<int>()]["primitives"][primitive];
        const std::vector<double> raw = Read(p["attributes"]["POSITION"]);
        std::vector<Vec> out;
        std::vector<Mat> jointMatrices;
        std::vector<double> joints, weights;
        // A skinned mesh is placed by its joints alone; the world matrix of its own node is not
        // used.
        if (n.contains("skin")) {
            const auto& skin = json["skins"][n["skin"].get<int>()];
            const std::vector<double> inverse = Read(skin["inverseBindMatrices"]);
            for (size_t j = 0; j < skin["joints"].size(); ++j) {
                Mat ibm;
                for (int i = 0; i < 16; ++i) ibm[i] = inverse[j * 16 + i];
                // The inverse bind matrix takes a vertex into the joint's space, and the joint's
                // world matrix takes it out again. Where the two cancel, as in the bind pose, the
                // vertex stays put.
                jointMatrices.push_back(Multiply(world[skin["joints"][j].get<size_t>()], ibm));
            }
            joints = Read(p["attributes"]["JOINTS_0"]);
            weights = Read(p["attributes"]["WEIGHTS_0"]);
        }
        for (size_t v = 0; v * 3 < raw.size(); ++v) {
            const Vec position = {raw[v * 3], raw[v * 3 + 1], raw[v * 3 + 2]};
            if (jointMatrices.empty()) {
                out.push_back(Apply(world[static_cast<size_t>(node)], position));
                continue;
            }
            Vec sum{};
            for (int k = 0; k < 4; ++k) {
                const double w = weights[v * 4 + k];
                // Unused slots have weight 0, and their joint number is not looked at.
                if (w == 0.0) continue;
                // JOINTS_0 counts within the skin's own joint list, the order jointMatrices was
                // filled in, not among the file's nodes.
                const Vec moved = Apply(jointMatrices[static_cast<size_t>(joints[v * 4 + k])], position);
                for (int a = 0; a < 3; ++a) sum[a] += w * moved[a];
            }
            out.push_back(sum);
        }
        return out;
    }

    // The local matrix of each node an animation moves, at a time that is one
    // of its key times or between two (linear; rotations slerped).
    std::vector<std::pair<int, Mat>> Pose(int animation, double time) const {
        const auto& anim = json["animations"][animation];
        std::vector<std::pair<int, Mat>> out;
        std::vector<int> nodes;
        // Lists each node once, so that its translation and rotation channels end up in one
        // matrix.
        for (const auto& c : anim["channels"]) {
            const int node = c["target"]["node"];
            if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
        }
        for (int node : nodes) {
            const auto& n = json["nodes"][node];
            // Starts from the node's resting values, so a node with only a rotation channel keeps
            // its translation.
            double t[3] = {0, 0, 0}, q[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
            for (int i = 0; i < 3 && n.contains("translation"); ++i) t[i] = n["translation"][i];
            for (int i = 0; i < 4 && n.contains("rotation"); ++i) q[i] = n["rotation"][i];
            for (const auto& c : anim["channels"]) {
                if (c["target"]["node"] != node) continue;
                const auto& sampler = anim["samplers"][c["sampler"].get<int>()];
                const std::vector<double> times = Read(sampler["input"]);
                const std::vector<double> values = Read(sampler["output"]);
                const bool rotation = c["target"]["path"] == "rotation";
                const int width = rotation ? 4 : 3;
                // k becomes the start of the interval holding time and stops at the last but one
                // key, so that k + 1 exists. With keys 0, 1, 2 and time 1.5, k is 1 and u is 0.5.
                size_t k = 0;
                while (k + 2 < times.size() && times[k + 1] <= time) ++k;
                // Clamped, so times before the first key or after the last hold that key's value.
                const double u = std::min(1.0, std::max(0.0, (time - times[k]) / (times[k + 1] - times[k])));
                double* to = rotation ? q : t;
                const double* a = &values[k * width];
                const double* b = &values[(k + 1) * width];
                if (!rotation) {
                    for (int i = 0; i < 3; ++i) to[i] = a[i] + u * (b[i] - a[i]);
                } else {
                    double dot = 0;
                    for (int i = 0; i < 4; ++i) dot += a[i] * b[i];
                    // q and -q are the same rotation; flipping one end when the dot product is
                    // negative takes the shorter way round.
                    const double sign = dot < 0 ? -1 : 1;
                    // Rounding can lift the dot product just above 1, where acos would give NaN.
                    const double angle = std::acos(std::min(1.0, std::fabs(dot)));
                    // For nearly equal rotations sin(angle) is close to 0, so plain linear weights
                    // replace the division. At an angle of 90 degrees and u = 0.5 both weights are
                    // 0.7071.
                    const double wa = angle < 1e-9 ? 1 - u : std::sin((1 - u) * angle) / std::sin(angle);
                    const double wb = angle < 1e-9 ? u : std::sin(u * angle) / std::sin(angle);
                    for (int i = 0; i < 4; ++i) to[i] = wa * a[i] + sign * wb * b[i];
                }
            }
            // The pairs have the form World takes as overrides; its result then goes to Positions
            // to place vertices at that time.
            out.push_back({node, FromTrs(t, q, s)});
        }
        return out;
    }

    // What the file breaks of the glTF rules the exporter must keep, one line
    // each: every buffer view starts on a 4-byte boundary and every accessor
    // on one of its component size, every float an accessor holds is finite,
    // and each vertex's skin weights add up to 1. Empty when it keeps them.
    std::vector<std::string> Problems() const {
        std::vector<std::string> problems;
        const auto& views = json.value("bufferViews", nlohmann::json::array());
        for (size_t v = 0; v < views.size(); ++v)
            if (views[v].value("byteOffset", size_t(0)) % 4 != 0)
                problems.push_back("buffer view " + std::to_string(v) + " is not aligned to 4 bytes");
        const auto& accessors = json.value("accessors", nlohmann::json::array());
        for (size_t a = 0; a < accessors.size(); ++a) {
            const int component = accessors[a]["componentType"];
            const size_t size = component == 5126 || component == 5125 ? 4 : component == 5123 ? 2 : 1;
            const auto& view = views[accessors[a]["bufferView"].get<size_t>()];
            // The two offsets count together: 4 + 2 = 6 suits 2-byte components but not 4-byte
            // ones.
            if ((view.value("byteOffset", size_t(0)) + accessors[a].value("byteOffset", size_t(0))) % size != 0)
                problems.push_back("accessor " + std::to_string(a) + " is not aligned to its components");
            // Integers are finite by nature, so only float accessors are read through.
            if (component != 5126) continue;
            for (double f : Read(static_cast<int>(a)))
                if (!std::isfinite(f)) {
                    problems.push_back("accessor " + std::to_string(a) + " holds a number that is not finite");
                    // One line per accessor is enough, however many bad numbers it holds.
                    break;
                }
        }
        for (const auto& mesh : json.value("meshes", nlohmann::json::array()))
            for (const auto& p : mesh["primitives"]) {
                if (!p["attributes"].contains("WEIGHTS_0")) continue;
                const std::vector<double> weights = Read(p["attributes"]["WEIGHTS_0"]);
                for (size_t v = 0; v * 4 < weights.size(); ++v) {
                    const double sum = weights[v * 4] + weights[v * 4 + 1] + weights[v * 4 + 2] + weights[v * 4 + 3];
                    // The margin allows for weights rounded to float. A NaN sum fails this
                    // comparison and goes unreported here; the finite check above names its
                    // accessor.
                    if (std::fabs(sum - 1.0) > 1e-6) {
                        problems.push_back("mesh \"" + mesh.value("name", "") + "\": the skin weights of vertex " +
                                           std::to_string(v) + " add up to " + std::to_string(sum));
                        // Leaves only this primitive's vertices; the other primitives are still
                        // checked.
                        break;
                    }
                }
            }
        return problems;
    }

private:
    // Returns false so that Parse can record the reason and give up in one statement.
    bool Fail(const char* why) {
        error = why;
        return false;
    }
};

}  // namespace glb
