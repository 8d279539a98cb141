// Figures as indices, and a batch of choices made with one sound.
#include "game/figure_choices.h"
#include "game/choosing.h"

namespace {

// Holds the setters' sounds for its lifetime.
class QuietChoices {
public:
    // A count, not a flag, lets holds nest: sounds stay held until the last holder is gone. The
    // class cannot be copied, since a copy would lower the count once more than it was raised.
    QuietChoices() { ++gGame.sound.held; }
    ~QuietChoices() { --gGame.sound.held; }
    QuietChoices(const QuietChoices&) = delete;
    QuietChoices& operator=(const QuietChoices&) = delete;
};

}  // namespace

bool FigureChoices::operator==(const FigureChoices& other) const {
    for (int c = 0; c < kCategoryCount; ++c)
        if (index[c] != other.index[c] || look[c] != other.look[c]) return false;
    return true;
}

FigureChoices ChoicesOf(const PlayerInfo& player) {
    FigureChoices choices;
    choices.index[CategoryCharacter] = player.bodyIndex;
    for (int c = CategoryEyes; c < kCategoryCount; ++c)
        choices.index[c] = player.Part(static_cast<PartCategory>(c));
    for (int c = 0; c < kCategoryCount; ++c) choices.look[c] = player.looks[c];
    return choices;
}

int ApplyChoices(PlayerInfo& player, const FigureChoices& target, bool report) {
    // Taken before any setter runs, so every difference is measured against what the player wore
    // at the start.
    const FigureChoices current = ChoicesOf(player);
    int calls = 0;
    PartCategory sound = CategoryCharacter;
    {
        // The hold must end with this block; otherwise the closing PlayCategorySound would be held
        // as well.
        QuietChoices quiet;
        for (int c = 0; c < kCategoryCount; ++c) {
            if (current.index[c] == target.index[c]) continue;
            const PartCategory category = static_cast<PartCategory>(c);
            SetPlayerChoice(player, category, target.index[c], report);
            // The first change sets the sound, and later ones replace it unless it is the body's.
            // Eyes then hat ends on the hat; body then hat stays on the body.
            if (calls++ == 0 || sound != CategoryCharacter) sound = category;
        }
    }
    // Kept apart from the running count so the look loop can tell whether an index changed; if one
    // did, looks leave the sound alone.
    const int choices = calls;
    for (int c = 0; c < kCategoryCount; ++c) {
        if (current.look[c] == target.look[c]) continue;
        SetPlayerLook(player, static_cast<PartCategory>(c), target.look[c], report);
        // A batch of looks alone sounds as its first category.
        if (calls++ == choices && choices == 0) sound = static_cast<PartCategory>(c);
    }
    if (calls > 0) PlayCategorySound(sound);
    // Counts calls, not stored choices: a part index the setter ignores is still counted.
    return calls;
}
