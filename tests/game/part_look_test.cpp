// The look table: clamping of every value a look may carry (as a saved file
// or a hostile peer might send it), the steps of the editor's controls and
// the swatches.
#include <gtest/gtest.h>
#include "game/game_data.h"
#include "game/part_look.h"
#include <cmath>
#include <limits>

namespace {

// NaN compares false with every number, so a clamp built only from less-than and greater-than
// tests would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The arguments follow the order colour, size, raise, spacing. In the table a colour of -1 means
// as made.
PartLook Look(int32_t colour, float size, float raise, float spacing) {
    PartLook look;
    look.colour = colour;
    look.size = size;
    look.raise = raise;
    look.spacing = spacing;
    return look;
}

TEST(PartLook, ClampingTable) {
    const struct {
        const char* what;
        int category;
        PartLook in;
        PartLook out;
        std::vector<std::string> outside;
    } cases[] = {
        {"as made stays", CategoryEyes, PartLook(), PartLook(), {}},
        {"in range stays", CategoryEyes, Look(0x123456, 1.15f, 2, -1), Look(0x123456, 1.15f, 2, -1), {}},
        {"size snaps to 5 %", CategoryNose, Look(-1, 1.13f, 0, 0), Look(-1, 1.15f, 0, 0), {}},
        {"size too big", CategoryHat, Look(-1, 3.0f, 0, 0), Look(-1, 1.4f, 0, 0), {"size"}},
        {"size too small", CategoryEars, Look(-1, 0.1f, 0, 0), Look(-1, 0.7f, 0, 0), {"size"}},
        {"the body's range", CategoryCharacter, Look(-1, 1.4f, 0, 0), Look(-1, 1.2f, 0, 0), {"size"}},
        {"the body's floor", CategoryCharacter, Look(-1, 0.7f, 0, 0), Look(-1, 0.8f, 0, 0), {"size"}},
        {"raise to whole units", CategoryMouth, Look(-1, 1, 2.4f, 0), Look(-1, 1, 2, 0), {}},
        {"raise limit", CategoryMouth, Look(-1, 1, -40, 0), Look(-1, 1, -12, 0), {"raise"}},
        {"feet do not rise", CategoryFeet, Look(-1, 1, 3, 0), Look(-1, 1, 0, 0), {"raise"}},
        {"spacing limit", CategoryEyebrows, Look(-1, 1, 0, 9), Look(-1, 1, 0, 8), {"spacing"}},
        {"a nose has no spacing", CategoryNose, Look(-1, 1, 0, 2), Look(-1, 1, 0, 0), {"spacing"}},
        {"NaN is the default", CategoryEyes, Look(-1, kNaN, kNaN, kNaN), PartLook(), {"size", "raise", "spacing"}},
        {"infinities", CategoryEyes, Look(-1, kInf, -kInf, kInf), Look(-1, 1, 0, 0), {"size", "raise", "spacing"}},
        {"1e30", CategoryEyes, Look(-1, 1e30f, 1e30f, -1e30f), Look(-1, 1.4f, 12, -8), {"size", "raise", "spacing"}},
        {"a colour beyond 24 bits", CategoryHat, Look(0x1000000, 1, 0, 0), PartLook(), {"colour"}},
        {"a negative colour", CategoryHat, Look(-7, 1, 0, 0), PartLook(), {"colour"}},
        {"black is a colour", CategoryHat, Look(0, 1, 0, 0), Look(0, 1, 0, 0), {}},
        {"no such category", 9, Look(0x10, 1.2f, 3, 3), Look(0x10, 1, 0, 0), {"size", "raise", "spacing"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> outside;
        const PartLook got = ClampLook(c.category, c.in, &outside);
        // The floats are compared exactly, so a snapped size must be the very value of the
        // literal, such as 1.15f.
        EXPECT_EQ(got.colour, c.out.colour);
        EXPECT_EQ(got.size, c.out.size);
        EXPECT_EQ(got.raise, c.out.raise);
        EXPECT_EQ(got.spacing, c.out.spacing);
        // -0 compares equal to 0, so the check above cannot see it; only the sign bit tells them
        // apart.
        if (got.raise == 0.0f) {
            EXPECT_FALSE(std::signbit(got.raise)) << "never -0 in a file";
        }
        EXPECT_EQ(outside, c.outside);
        // Clamping again changes nothing.
        EXPECT_EQ(ClampLook(c.category, got), got);
    }
}

TEST(PartLook, StepsStopAtTheEnds) {
    PartLook look;
    // Twenty steps of 5 % from 100 % would reach 200 %, so the limit of 140 % has to hold on the
    // way.
    for (int i = 0; i < 20; ++i) look = StepSize(CategoryEyes, look, 1);
    EXPECT_EQ(SizePercent(look), 140);
    // Steps beyond the end are not remembered: the first step back already shows, 140 to 135.
    look = StepSize(CategoryEyes, look, -1);
    EXPECT_EQ(SizePercent(look), 135);
    for (int i = 0; i < 20; ++i) look = StepRaise(CategoryHat, look, -1);
    EXPECT_EQ(look.raise, -12.0f);
    EXPECT_EQ(StepRaise(CategoryFeet, PartLook(), 1).raise, 0.0f);
    EXPECT_EQ(StepSpacing(CategoryEars, PartLook(), 1).spacing, 1.0f);
    EXPECT_EQ(StepSpacing(CategoryMouth, PartLook(), 1).spacing, 0.0f);
    // One call may carry several steps: nine down from 100 % would be 55 %, which stops at the
    // body's floor of 80 %.
    EXPECT_EQ(SizePercent(StepSize(CategoryCharacter, PartLook(), -9)), 80);
}

// "As made" sits between the last swatch and the first, so stepping either way passes through it.
// SwatchIndex gives -1 for it and -2 for a colour that is no swatch.
TEST(PartLook, SwatchesGoRoundThroughAsMade) {
    EXPECT_GE(SwatchCount(), 24);
    EXPECT_EQ(SwatchIndex(kAsMade), -1);
    EXPECT_EQ(StepSwatch(kAsMade, 1), SwatchColour(0));
    EXPECT_EQ(StepSwatch(SwatchColour(0), -1), kAsMade);
    EXPECT_EQ(StepSwatch(kAsMade, -1), SwatchColour(SwatchCount() - 1));
    EXPECT_EQ(StepSwatch(SwatchColour(SwatchCount() - 1), 1), kAsMade);
    EXPECT_EQ(SwatchIndex(SwatchColour(5)), 5);
    // A colour from a file that is no swatch goes on from "as made".
    EXPECT_EQ(SwatchIndex(0x123457), -2);
    EXPECT_EQ(StepSwatch(0x123457, 1), SwatchColour(0));
    // Black and white are there, every swatch differs.
    EXPECT_GE(SwatchIndex(0x000000), 0);
    EXPECT_GE(SwatchIndex(0xFFFFFF), 0);
    // The index can only come back unchanged for every swatch if no colour occurs twice.
    for (int i = 0; i < SwatchCount(); ++i) {
        EXPECT_EQ(SwatchIndex(SwatchColour(i)), i);
        EXPECT_EQ(ClampLook(CategoryHat, Look(SwatchColour(i), 1, 0, 0)).colour, SwatchColour(i));
    }
}

}  // namespace
