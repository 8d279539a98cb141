// Fuzzes the strip builder with any triangles over a few corners (so edges
// are shared, repeated, non-manifold and wound both ways): the strip must
// draw every triangle with three distinct corners once, with its winding.
#include "models/triangle_strips.h"
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

using Triangle = std::array<uint32_t, 3>;

Triangle Canonical(Triangle t) {
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

bool Degenerate(const Triangle& t) { return t[0] == t[1] || t[1] == t[2] || t[0] == t[2]; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint32_t> corners;
    for (size_t i = 0; i + 2 < size; i += 3)
        for (size_t k = 0; k < 3; ++k) corners.push_back(data[i + k] % 24u);
    const StripSet set = MakeStrips(corners);
    if (!set.strip.empty() && !set.triangles.empty()) abort();  // one primitive only
    std::vector<Triangle> expected, drawn;
    for (size_t i = 0; i < corners.size(); i += 3) {
        const Triangle t{corners[i], corners[i + 1], corners[i + 2]};
        // Left as triangles, the degenerate ones stay; in strips they are left out.
        if (!set.triangles.empty() || !Degenerate(t)) expected.push_back(Canonical(t));
    }
    for (size_t k = 0; k + 2 < set.strip.size(); ++k) {
        const Triangle t{set.strip[k % 2 ? k + 1 : k], set.strip[k % 2 ? k : k + 1], set.strip[k + 2]};
        if (!Degenerate(t)) drawn.push_back(Canonical(t));
    }
    for (size_t i = 0; i + 2 < set.triangles.size(); i += 3)
        drawn.push_back(Canonical({set.triangles[i], set.triangles[i + 1], set.triangles[i + 2]}));
    std::sort(expected.begin(), expected.end());
    std::sort(drawn.begin(), drawn.end());
    if (drawn != expected) abort();
    if (!set.strip.empty() && set.strip.size() >= corners.size()) abort();  // strips save corners
    return 0;
}
