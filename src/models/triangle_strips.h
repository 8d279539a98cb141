// Triangle strips for one group of indexed triangles: every triangle drawn
// once with its own winding, neighbours sharing an edge in one strip. Fewer
// corners make display lists cheaper to compile; the triangles drawn are the
// same (less those with two equal corners, which draw nothing).
#pragma once
#include <cstdint>
#include <vector>

// One of the two is filled. Display lists drop triangles where a strip meets
// other primitives (seen with Mesa 22), so a group is drawn as one strip, or,
// when its strips would not save corners, as the triangles it came as.
struct StripSet {
    // Every strip, joined into one by triangles with two equal corners.
    std::vector<uint32_t> strip;
    std::vector<uint32_t> triangles;  // three corners each
};

// `triangles` holds three corners per triangle. A strip's k-th triangle is
// (s[k], s[k+1], s[k+2]) for even k and (s[k+1], s[k], s[k+2]) for odd k, as
// GL draws it, so front faces stay front faces.
StripSet MakeStrips(const std::vector<uint32_t>& triangles);
