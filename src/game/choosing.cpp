// The nine setters: store the choice, announce it when asked to report it,
// play the sound; and the look setter. Who hears the announcements is up to
// the hooks' installer.
#include "game/choosing.h"
#include "game/categories.h"
#include "game/part_look.h"

namespace {

// The hook is optional, and without one the choice is simply not announced. Both setters store the
// index before calling this, so a listener that reads the player sees the new choice.
void Report(const PlayerInfo& player, PartCategory category, int index) {
    if (gGame.hooks.choiceReported) gGame.hooks.choiceReported(player, category, index);
}

}  // namespace

void SetPlayerCharacter(PlayerInfo& player, int index, bool report) {
    if (index < 0 || index >= gGame.CatalogueSize(CategoryCharacter)) index = 0;
    player.bodyIndex = index;
    // The eye direction, its target and the raised eyebrows go back to neutral, so the last body's
    // pose does not carry over to the new one.
    player.eyeLook = Vector3();
    player.eyeLookTarget = Vector3();
    player.eyebrowRaise = 0.0f;
    if (report) Report(player, CategoryCharacter, index);
    PlayCategorySound(CategoryCharacter);
}

void SetPlayerPart(PlayerInfo& player, PartCategory category, int index, bool report) {
    if (category <= CategoryCharacter || category > CategoryHat) return;
    // With three entries, -1 to 2 pass. A refused index returns before the store, so it is neither
    // announced nor heard.
    if (index < -1 || index > gGame.CatalogueSize(category) - 1) return;
    player.Part(category) = index;
    if (report) Report(player, category, index);
    PlayCategorySound(category);
}

void SetPlayerChoice(PlayerInfo& player, PartCategory category, int index, bool report) {
    if (category == CategoryCharacter)
        SetPlayerCharacter(player, index, report);
    else
        SetPlayerPart(player, category, index, report);
}

void SetPlayerLook(PlayerInfo& player, PartCategory category, const PartLook& look, bool report) {
    if (!FindCategory(category)) return;
    // The clamped look is both stored and announced, so listeners and the player hold the same
    // values.
    const PartLook clamped = ClampLook(category, look);
    player.looks[category] = clamped;
    if (report && gGame.hooks.lookReported) gGame.hooks.lookReported(player, category, clamped);
}

// Nothing is announced here, though the character setter still plays its sound. The parts are
// written directly, which spares a sound for each but also skips the range check.
void ResetPlayerParts(PlayerInfo& player) {
    SetPlayerCharacter(player, 0, false);
    for (int32_t& part : player.partIndex) part = 0;
    for (PartLook& look : player.looks) look = PartLook();
}
