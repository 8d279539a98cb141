// The look of a body or part: its paint colour, its size and its place. One
// table of what each category allows drives the clamping every value passes
// (from the editor, a saved figure or a peer), the editor's controls and Surprise Me.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kAsMade = -1;  // the colour of a look that keeps the model's own materials

struct PartLook {
    int32_t colour = kAsMade;  // kAsMade or 0xRRGGBB
    float size = 1.0f;         // in 5 % steps, within the category's range
    float raise = 0.0f;        // whole units of the body, up (where the category moves)
    float spacing = 0.0f;      // whole units each side, outwards (paired face parts)

    bool operator==(const PartLook& o) const {
        return colour == o.colour && size == o.size && raise == o.raise && spacing == o.spacing;
    }
    bool operator!=(const PartLook& o) const { return !(*this == o); }
    bool AsMade() const { return *this == PartLook(); }
};

// What a category's look may be (category 0 the body, then eyes .. hat).
struct LookRange {
    int minSizePercent;
    int maxSizePercent;
    bool raises;  // Raise applies
    bool spaces;  // Spacing applies
};
constexpr int kSizeStepPercent = 5;
constexpr int kMaxRaise = 12;
constexpr int kMaxSpacing = 8;

// The range of a category; a number outside 0..8 allows nothing but as made.
const LookRange& LookRangeOf(int category);

// The look within the category's range: size snapped to 5 % steps, raise and
// spacing to whole units, what the category does not move at 0, a colour
// that is neither kAsMade nor 0xRRGGBB as made; a value that is not a finite
// number takes its default. `outside` (when given) gets the names ("colour",
// "size", "raise", "spacing") of the values that were outside their range.
PartLook ClampLook(int category, const PartLook& look, std::vector<std::string>* outside = nullptr);

int SizePercent(const PartLook& look);
// One step of a control, clamped: size by 5 %, raise and spacing by a unit.
PartLook StepSize(int category, const PartLook& look, int steps);
PartLook StepRaise(int category, const PartLook& look, int units);
PartLook StepSpacing(int category, const PartLook& look, int units);

// The swatches the editor offers (skin tones, hair colours, brights, greys,
// black and white), and a colour's place among them: -1 for as made, -2
// for a colour that is not a swatch.
int SwatchCount();
int32_t SwatchColour(int index);
int SwatchIndex(int32_t colour);
// The next (steps > 0) or previous swatch, "as made" standing before the
// first; a colour that is not a swatch goes on from "as made".
int32_t StepSwatch(int32_t colour, int steps);
