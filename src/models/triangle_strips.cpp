// Greedy strips: from each triangle not yet used, in the order given, the
// longest strip of the three ways into it is taken, grown forwards and then,
// turned round, backwards. A strip only crosses an edge its next triangle
// shares with the opposite direction (the neighbour of a consistently wound
// surface), so every triangle keeps its winding.
#include "models/triangle_strips.h"
#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace {

uint64_t EdgeKey(uint32_t from, uint32_t to) { return (static_cast<uint64_t>(from) << 32) | to; }

class Stripper {
public:
    explicit Stripper(const std::vector<uint32_t>& corners)
        : corners(corners), count(corners.size() / 3), used(count, false), tried(count, 0) {
        edges.reserve(3 * count);
        for (uint32_t t = 0; t < count; ++t) {
            if (Degenerate(t)) continue;
            for (int e = 0; e < 3; ++e) edges.emplace(EdgeKey(Corner(t, e), Corner(t, e + 1)), t);
        }
    }

    StripSet Run() {
        StripSet out;
        std::vector<uint32_t> best, strip;
        std::vector<uint32_t> bestTriangles, stripTriangles;
        for (uint32_t t = 0; t < count; ++t) {
            if (used[t]) continue;
            if (Degenerate(t)) {
                used[t] = true;  // draws nothing: left out
                continue;
            }
            best.clear();
            for (int start = 0; start < 3; ++start) {
                Grow(t, start, strip, stripTriangles);
                if (strip.size() > best.size()) {
                    best.swap(strip);
                    bestTriangles.swap(stripTriangles);
                }
            }
            for (uint32_t s : bestTriangles) used[s] = true;
            Join(out.strip, best);
        }
        // Strips too short to pay for their joins: the triangles as they came.
        if (out.strip.size() >= corners.size()) {
            out.strip.clear();
            out.triangles = corners;
        }
        return out;
    }

private:
    uint32_t Corner(uint32_t t, int k) const { return corners[3 * t + k % 3]; }
    bool Degenerate(uint32_t t) const {
        return Corner(t, 0) == Corner(t, 1) || Corner(t, 1) == Corner(t, 2) || Corner(t, 0) == Corner(t, 2);
    }
    // Appends `next` to `joined`: the last corner and the first are repeated,
    // the first twice when needed to start `next` on an even place again.
    static void Join(std::vector<uint32_t>& joined, const std::vector<uint32_t>& next) {
        if (!joined.empty()) {
            const bool oddLength = joined.size() % 2 == 1;
            joined.push_back(joined.back());
            joined.push_back(next.front());
            if (oddLength) joined.push_back(next.front());
        }
        joined.insert(joined.end(), next.begin(), next.end());
    }

    // The strip through triangle t entered at its corner `start`.
    void Grow(uint32_t t, int start, std::vector<uint32_t>& strip, std::vector<uint32_t>& taken) {
        ++attempt;
        strip = {Corner(t, start), Corner(t, start + 1), Corner(t, start + 2)};
        taken = {t};
        tried[t] = attempt;
        Extend(strip, taken);
        // Turned round, a strip of an even number of corners draws the same
        // triangles with the same winding, and can grow from its other end.
        if (strip.size() % 2 == 0) {
            std::reverse(strip.begin(), strip.end());
            Extend(strip, taken);
        }
    }

    void Extend(std::vector<uint32_t>& strip, std::vector<uint32_t>& taken) {
        for (;;) {
            const size_t k = strip.size() - 2;  // the next triangle's place in the strip
            // Even places are drawn (p, q, x), odd ones (q, p, x): the next
            // triangle must have the edge from -> to, and x is its third corner.
            const bool even = k % 2 == 0;
            const uint32_t from = strip[even ? k : k + 1], to = strip[even ? k + 1 : k];
            const auto found = edges.find(EdgeKey(from, to));
            if (found == edges.end()) return;
            const uint32_t next = found->second;
            if (used[next] || tried[next] == attempt) return;
            // The map holds next under this very edge, so one of its corners starts it.
            int e = 0;
            while (e < 2 && (Corner(next, e) != from || Corner(next, e + 1) != to)) ++e;
            const uint32_t x = Corner(next, e + 2);
            strip.push_back(x);
            taken.push_back(next);
            tried[next] = attempt;
        }
    }

    const std::vector<uint32_t>& corners;
    const uint32_t count;
    std::vector<bool> used;
    std::vector<uint32_t> tried;  // the attempt that last took each triangle
    uint32_t attempt = 0;
    std::unordered_map<uint64_t, uint32_t> edges;  // directed edge -> first triangle with it
};

}  // namespace

StripSet MakeStrips(const std::vector<uint32_t>& triangles) { return Stripper(triangles).Run(); }
