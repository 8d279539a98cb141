// The look table, its clamping and the swatches.
#include "game/part_look.h"
#include <algorithm>
#include <cmath>

namespace {

// By category: character, eyes, ears, nose, mouth, eyebrows, moustache, feet, hat.
const LookRange kRanges[] = {
    {80, 120, false, false},   // the body: its attach points follow it
    {70, 140, true, true},     // eyes
    {70, 140, true, true},     // ears
    {70, 140, true, false},    // nose
    {70, 140, true, false},    // mouth
    {70, 140, true, true},     // eyebrows
    {70, 140, true, false},    // moustache
    {70, 140, false, false},   // feet stand where the body's feet are
    {70, 140, true, false},    // hat
};
constexpr int kRangeCount = static_cast<int>(sizeof kRanges / sizeof kRanges[0]);
const LookRange kNothing{100, 100, false, false};

const int32_t kSwatches[] = {
    // skin tones, light to dark
    0xFFE0C4, 0xF1C27D, 0xE0AC69, 0xC68642, 0x8D5524, 0x5C3A1E,
    // hair
    0xFAF0BE, 0xE6BE8A, 0xB55239, 0x6A4E42, 0x3B2A20, 0xA7A7A7,
    // brights
    0xE53935, 0xFB8C00, 0xFDD835, 0x43A047, 0x00ACC1, 0x1E88E5, 0x8E24AA, 0xEC407A,
    // greys, black and white
    0xD0D0D0, 0x909090, 0x505050, 0x000000, 0xFFFFFF,
};
constexpr int kSwatchTotal = static_cast<int>(sizeof kSwatches / sizeof kSwatches[0]);

// A whole number within [-limit, limit], or 0 where the category does not
// move that way; a value that is not finite is 0.
float ClampUnits(float value, bool applies, int limit, bool& outside) {
    if (!std::isfinite(value)) {
        outside = true;
        return 0.0f;
    }
    const float lo = applies ? static_cast<float>(-limit) : 0.0f, hi = -lo;
    if (value < lo || value > hi) outside = true;
    return std::round(std::min(std::max(value, lo), hi)) + 0.0f;  // + 0: never -0
}

}  // namespace

const LookRange& LookRangeOf(int category) {
    return category >= 0 && category < kRangeCount ? kRanges[category] : kNothing;
}

PartLook ClampLook(int category, const PartLook& look, std::vector<std::string>* outside) {
    const LookRange& range = LookRangeOf(category);
    PartLook out;
    auto note = [outside](bool was, const char* name) {
        if (was && outside) outside->push_back(name);
    };
    const bool colourFits = look.colour == kAsMade || (look.colour >= 0 && look.colour <= 0xFFFFFF);
    out.colour = colourFits ? look.colour : kAsMade;
    note(!colourFits, "colour");

    bool sizeOutside = !std::isfinite(look.size);
    if (!sizeOutside) {
        // Whole percents first, so 1.15 (114.99... as a float) is 115 %.
        const double percent = std::round(static_cast<double>(look.size) * 100.0);
        sizeOutside = percent < range.minSizePercent || percent > range.maxSizePercent;
        const double clamped = std::min<double>(std::max<double>(percent, range.minSizePercent), range.maxSizePercent);
        const int snapped = static_cast<int>(std::lround(clamped / kSizeStepPercent)) * kSizeStepPercent;
        out.size = static_cast<float>(std::min(std::max(snapped, range.minSizePercent), range.maxSizePercent)) / 100.0f;
    }
    note(sizeOutside, "size");

    bool raiseOutside = false, spacingOutside = false;
    out.raise = ClampUnits(look.raise, range.raises, kMaxRaise, raiseOutside);
    out.spacing = ClampUnits(look.spacing, range.spaces, kMaxSpacing, spacingOutside);
    note(raiseOutside, "raise");
    note(spacingOutside, "spacing");
    return out;
}

int SizePercent(const PartLook& look) { return static_cast<int>(std::lround(look.size * 100.0)); }

PartLook StepSize(int category, const PartLook& look, int steps) {
    PartLook next = look;
    next.size = static_cast<float>(SizePercent(look) + steps * kSizeStepPercent) / 100.0f;
    return ClampLook(category, next);
}

PartLook StepRaise(int category, const PartLook& look, int units) {
    PartLook next = look;
    next.raise = look.raise + static_cast<float>(units);
    return ClampLook(category, next);
}

PartLook StepSpacing(int category, const PartLook& look, int units) {
    PartLook next = look;
    next.spacing = look.spacing + static_cast<float>(units);
    return ClampLook(category, next);
}

int SwatchCount() { return kSwatchTotal; }

int32_t SwatchColour(int index) {
    return index >= 0 && index < kSwatchTotal ? kSwatches[index] : kAsMade;
}

int SwatchIndex(int32_t colour) {
    if (colour == kAsMade) return -1;
    const int32_t* found = std::find(kSwatches, kSwatches + kSwatchTotal, colour);
    return found == kSwatches + kSwatchTotal ? -2 : static_cast<int>(found - kSwatches);
}

int32_t StepSwatch(int32_t colour, int steps) {
    // Places 0 .. kSwatchTotal: "as made", then the swatches; round and round.
    const int index = std::max(SwatchIndex(colour), -1);
    const int places = kSwatchTotal + 1;
    const int place = (((index + 1 + steps) % places) + places) % places;
    return place == 0 ? kAsMade : kSwatches[place - 1];
}
