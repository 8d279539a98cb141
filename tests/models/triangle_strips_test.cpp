// Triangle strips: every triangle drawn once with its winding, fewer corners
// where triangles share edges, and the triangles as they came where not.
#include <gtest/gtest.h>
#include "models/triangle_strips.h"
#include <algorithm>
#include <array>
#include <vector>

namespace {

using Triangle = std::array<uint32_t, 3>;

// Turned to start at the lowest corner: the same triangle with the same winding.
Triangle Canonical(Triangle t) {
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

std::vector<Triangle> Sorted(const std::vector<uint32_t>& corners) {
    std::vector<Triangle> out;
    for (size_t i = 0; i + 2 < corners.size(); i += 3)
        out.push_back(Canonical({corners[i], corners[i + 1], corners[i + 2]}));
    std::sort(out.begin(), out.end());
    return out;
}

// What GL draws from a set: the strip's triangles, less those with two equal
// corners, then the plain triangles.
std::vector<Triangle> Drawn(const StripSet& set) {
    std::vector<uint32_t> corners;
    for (size_t k = 0; k + 2 < set.strip.size(); ++k) {
        const uint32_t a = set.strip[k % 2 ? k + 1 : k], b = set.strip[k % 2 ? k : k + 1];
        const uint32_t c = set.strip[k + 2];
        if (a != b && b != c && a != c) corners.insert(corners.end(), {a, b, c});
    }
    corners.insert(corners.end(), set.triangles.begin(), set.triangles.end());
    return Sorted(corners);
}

// rows x columns quads over a (columns + 1)-wide grid of vertices, wound alike.
std::vector<uint32_t> Grid(uint32_t rows, uint32_t columns) {
    std::vector<uint32_t> out;
    auto at = [&](uint32_t r, uint32_t c) { return r * (columns + 1) + c; };
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
            out.insert(out.end(), {at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r, c), at(r + 1, c + 1),
                                   at(r + 1, c)});
    return out;
}

struct Case {
    const char* name;
    std::vector<uint32_t> triangles;
    std::vector<uint32_t> drawn;  // what must be drawn (the input when empty)
    bool strip;                   // drawn as a strip
    size_t mostCorners;           // corners the set may use at most
};

TEST(TriangleStripsTest, DrawsEveryTriangleOnceWithItsWinding) {
    std::vector<uint32_t> grid = Grid(6, 9);
    const Case cases[] = {
        {"a grid", grid, {}, true, grid.size() / 2},
        {"a fan", {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}, {}, true, 11},
        {"a quad", {0, 1, 2, 0, 2, 3}, {}, true, 4},
        {"triangles sharing no edge", {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}, false, 9},
        // The second is wound the other way: the shared edge runs the same way
        // in both, so no strip may cross it.
        {"a neighbour wound the other way", {0, 1, 2, 0, 1, 3}, {}, false, 6},
        {"three triangles on one edge",
         {0, 1, 2, 1, 0, 3, 1, 0, 4, 3, 0, 5, 2, 1, 6}, {}, true, 15},
        {"a triangle with two equal corners", {0, 1, 2, 0, 2, 3, 2, 2, 3}, {0, 1, 2, 0, 2, 3}, true, 4},
        {"nothing", {}, {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StripSet set = MakeStrips(c.triangles);
        EXPECT_EQ(Drawn(set), Sorted(c.drawn.empty() ? c.triangles : c.drawn));
        EXPECT_EQ(!set.strip.empty(), c.strip);
        EXPECT_TRUE(set.strip.empty() || set.triangles.empty()) << "one primitive only";
        EXPECT_LE(set.strip.size() + set.triangles.size(), c.mostCorners);
    }
}

TEST(TriangleStripsTest, TrianglesLeftAloneKeepTheirOrder) {
    const std::vector<uint32_t> scattered = {6, 7, 8, 0, 1, 2, 3, 4, 5};
    EXPECT_EQ(MakeStrips(scattered).triangles, scattered);
}

}  // namespace
