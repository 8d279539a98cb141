// The saved-figure text and its resolution against the loaded catalogues.
#include "game/figure_file.h"
#include "game/categories.h"
#include "game/ini_text.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr const char* kSection = "[figure]";

// Values are written on one line; line breaks in a name would end it early.
std::string OneLine(const std::string& text) {
    std::string out;
    // Each break character becomes one space, so "\r\n" turns into two.
    for (char c : text) out += (c == '\n' || c == '\r') ? ' ' : c;
    return out;
}

// Calls f(model, name) for entry `index` of a category, when there is one.
template <class F>
void WithEntry(const GameData& game, PartCategory category, int index, F&& f) {
    // A generic lambda is needed because the record type differs by category. For an index outside
    // the vector, such as -1 for none, f is not called and the caller's values stay as they were.
    VisitCatalogue(game, category, [&](const auto& records) {
        if (index >= 0 && index < static_cast<int>(records.size()))
            f(records[static_cast<size_t>(index)].modelFile, records[static_cast<size_t>(index)].name);
    });
}

// The entry with the same model and name; failing that the first with the
// same model, then the first with the same name; -1 when none fits.
int FindEntry(const GameData& game, PartCategory category, const FigureChoice& choice) {
    int byModel = -1, byName = -1, found = -1;
    VisitCatalogue(game, category, [&](const auto& records) {
        // The search goes on past a match by model alone, since a later entry may fit both. With
        // entries (a, Red) and (a, Blue), a choice of (a, Blue) gives 1, while (a, Green) falls
        // back to 0, the first with that model.
        for (size_t i = 0; i < records.size() && found < 0; ++i) {
            const bool model = records[i].modelFile == choice.model;
            const bool name = !choice.name.empty() && records[i].name == choice.name;
            // A choice saved without a name counts as a full match on its model alone.
            if (model && (name || choice.name.empty())) found = static_cast<int>(i);
            if (model && byModel < 0) byModel = static_cast<int>(i);
            if (name && byName < 0) byName = static_cast<int>(i);
        }
    });
    if (found >= 0) return found;
    return byModel >= 0 ? byModel : byName;
}

// The look keys after a category's key, with how each is written and read.
constexpr const char* kColourKey = "Colour";
constexpr const char* kSizeKey = "Size";
constexpr const char* kRaiseKey = "Raise";
constexpr const char* kSpacingKey = "Spacing";
constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();

// The whole text as a number; NaN (named when clamped) when it is not one.
float NumberText(const std::string& text) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // strtof stops at the first character it cannot use, so only an end at the terminator means
    // the whole text was a number: "1.5" passes, "1.5x" and an empty text give NaN.
    return !text.empty() && end && *end == '\0' ? value : kNotANumber;
}

// "RRGGBB" (a leading '#' allowed); anything else is no colour: -2, named when clamped.
int32_t ColourText(const std::string& text) {
    const std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    // Length and digits are checked before the conversion, so strtol sees at most FFFFFF
    // (16777215), which fits the result. The -2 lies outside the colour range and cannot be
    // mistaken for a real one.
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return -2;
    return static_cast<int32_t>(std::strtol(hex.c_str(), nullptr, 16));
}

// Only values that differ from the made look are written, so an unchanged look adds no lines and
// the reader keeps its defaults for missing keys.
std::string LookLines(const std::string& key, const PartLook& look) {
    std::string text;
    char value[32];
    if (look.colour != kAsMade) {
        // Padded to six digits because ColourText accepts no other length: 255 is written as
        // 0000FF.
        snprintf(value, sizeof value, "%06X", static_cast<unsigned>(look.colour) & 0xFFFFFFu);
        text += key + kColourKey + " = " + value + "\n";
    }
    if (look.size != 1.0f) {
        // Written as a fraction of the whole percentage, so 125 percent becomes 1.25.
        snprintf(value, sizeof value, "%g", SizePercent(look) / 100.0);
        text += key + kSizeKey + " = " + value + "\n";
    }
    if (look.raise != 0.0f) text += key + kRaiseKey + " = " + std::to_string(std::lround(look.raise)) + "\n";
    if (look.spacing != 0.0f) text += key + kSpacingKey + " = " + std::to_string(std::lround(look.spacing)) + "\n";
    return text;
}

// Reads `key = value` into the look when key is one of the category's look keys.
void ReadLookKey(const std::string& categoryKey, const std::string& key, const std::string& value, PartLook& look) {
    // The rest of the key must then equal a look key exactly: "eyesSize" leaves "Size" for the key
    // "eyes", while "eyes_name" leaves "_name" and changes nothing.
    if (key.compare(0, categoryKey.size(), categoryKey) != 0) return;
    const std::string which = key.substr(categoryKey.size());
    if (which == kColourKey) look.colour = ColourText(value);
    if (which == kSizeKey) look.size = NumberText(value);
    if (which == kRaiseKey) look.raise = NumberText(value);
    if (which == kSpacingKey) look.spacing = NumberText(value);
}

// Turns a value name listed by ClampLook into its key in the file. Whatever is not one of the
// first three names is taken as spacing, so a new look value needs its own line here.
const char* LookKeyOf(const std::string& valueName) {
    if (valueName == "colour") return kColourKey;
    if (valueName == "size") return kSizeKey;
    if (valueName == "raise") return kRaiseKey;
    return kSpacingKey;
}

}  // namespace

// Cuts the section pattern at its '%', so "eyes%d" gives "eyes". Writing, reading and the messages
// of ResolveFigure all build on this key, which keeps them in step.
std::string FigureKey(PartCategory category) {
    std::string pattern = CategoryOf(category).sectionPattern;
    const size_t mark = pattern.find('%');
    return mark == std::string::npos ? pattern : pattern.substr(0, mark);
}

// Stores models and names instead of indices, so the figure can be found again after a catalogue's
// order changes. An index without an entry leaves its choice empty, which later reads as none. The
// figure's name and date are left for the caller to fill.
FigureRecord DescribeFigure(const GameData& game, const PlayerInfo& player) {
    FigureRecord figure;
    for (int c = 0; c < kCategoryCount; ++c) {
        const PartCategory category = static_cast<PartCategory>(c);
        const int index = c == CategoryCharacter ? player.bodyIndex : player.Part(category);
        WithEntry(game, category, index, [&](const std::string& model, const std::string& name) {
            figure.choices[c] = FigureChoice{model, name};
        });
        figure.looks[c] = player.looks[c];
    }
    return figure;
}

std::string FigureText(const FigureRecord& figure) {
    std::string text = std::string(kSection) + "\n";
    text += "name = " + OneLine(figure.name) + "\n";
    text += "date = " + OneLine(figure.date) + "\n";
    for (int c = 0; c < kCategoryCount; ++c) {
        const std::string key = FigureKey(static_cast<PartCategory>(c));
        // Written even when empty: an empty model is how a part worn as none is saved.
        text += key + " = " + OneLine(figure.choices[c].model) + "\n";
        text += key + "_name = " + OneLine(figure.choices[c].name) + "\n";
    }
    for (int c = 0; c < kCategoryCount; ++c) {
        const PartCategory category = static_cast<PartCategory>(c);
        // The look is clamped on the way out, so the text holds values within the category's range
        // even if the record does not.
        text += LookLines(FigureKey(category), ClampLook(category, figure.looks[c]));
    }
    return text;
}

bool ParseFigure(const std::string& text, FigureRecord& figure, std::string& error) {
    // Clears whatever the caller's record held before. On a failure found after the reading loop,
    // the record keeps what was read up to then, so it should be used only when the result is
    // true.
    figure = FigureRecord();
    if (text.size() > kMaxFigureTextBytes) {
        error = "the file is too long";
        return false;
    }
    if (std::memchr(text.data(), '\0', text.size())) {
        error = "the file is not text";
        return false;
    }
    bool inSection = false, sawSection = false, sawBody = false;
    size_t start = SkipByteOrderMark(text);
    // The bound includes the size so that a last line without a line break is handled like the
    // others: it ends at the size, and start then moves one past it and stops the loop. In "a\nb"
    // start goes 0, 2, 4.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            // Any other section switches reading off until [figure] comes again, so foreign
            // sections are skipped without an error.
            inSection = line == kSection;
            sawSection = sawSection || inSection;
            continue;
        }
        if (!inSection) continue;
        // Splits at the first '=', so a value may contain more of them.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        if (key == "name") figure.name = value;
        if (key == "date") figure.date = value;
        for (int c = 0; c < kCategoryCount; ++c) {
            const std::string categoryKey = FigureKey(static_cast<PartCategory>(c));
            // A repeated key overwrites the earlier value, so the last one wins. sawBody follows
            // the same rule: an empty body line after a filled one counts as no body.
            if (key == categoryKey) figure.choices[c].model = value;
            if (key == categoryKey + "_name") figure.choices[c].name = value;
            if (key == categoryKey && c == CategoryCharacter) sawBody = !value.empty();
            // Look values go in unclamped; a bad colour or number stays as -2 or NaN until
            // ResolveFigure clamps and names it.
            ReadLookKey(categoryKey, key, value, figure.looks[c]);
        }
    }
    if (!sawSection) {
        error = "no [figure] section";
        return false;
    }
    if (!sawBody) {
        error = "no body";
        return false;
    }
    return true;
}

// Has no failure result: whatever cannot be met is replaced, and listed in clamped or missing for
// the caller to show.
ResolvedFigure ResolveFigure(const GameData& game, const FigureRecord& figure) {
    ResolvedFigure resolved;
    for (int c = 0; c < kCategoryCount; ++c) {
        const PartCategory category = static_cast<PartCategory>(c);
        std::vector<std::string> outside;
        resolved.looks[c] = ClampLook(category, figure.looks[c], &outside);
        // The category key and look key together name the line in the file, such as "hatSize".
        // Looks are resolved for every category, including those whose part is none or missing.
        for (const std::string& value : outside) resolved.clamped.push_back(FigureKey(category) + LookKeyOf(value));
    }
    for (int c = 0; c < kCategoryCount; ++c) {
        const PartCategory category = static_cast<PartCategory>(c);
        const FigureChoice& choice = figure.choices[c];
        if (choice.model.empty() && c != CategoryCharacter) continue;  // none
        const int index = FindEntry(game, category, choice);
        if (index >= 0) {
            resolved.index[c] = index;
            continue;
        }
        // A figure needs a body, so a missing one becomes entry 0, while a missing part is left
        // off. The message reads like "hat Bowler (bowler.x)", or gives the model alone when no
        // name was saved.
        resolved.index[c] = c == CategoryCharacter ? 0 : -1;
        resolved.missing.push_back(FigureKey(category) + " " +
                                   (choice.name.empty() ? choice.model : choice.name + " (" + choice.model + ")"));
    }
    return resolved;
}
