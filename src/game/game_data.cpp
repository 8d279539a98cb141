// The single game object and its lookups.
#include "game/game_data.h"

// Holds the one game object and turns stored indices into entries, checking the range at each
// lookup. The pointers returned point into the vectors, so look them up again after roster or
// characters changes size.
GameData gGame;

PlayerInfo* GameData::LocalPlayer() {
    if (localPlayerIndex < 0 || localPlayerIndex >= static_cast<int>(roster.size())) return nullptr;
    return &roster[static_cast<size_t>(localPlayerIndex)];
}

const CharacterInfo* GameData::CharacterOf(const PlayerInfo& player) const {
    if (player.bodyIndex < 0 || player.bodyIndex >= static_cast<int>(characters.size()))
        return nullptr;
    return &characters[static_cast<size_t>(player.bodyIndex)];
}

CharacterInfo* GameData::CharacterOf(const PlayerInfo& player) {
    // Shares the const overload's range check; the cast removes only the constness added on this
    // line.
    return const_cast<CharacterInfo*>(static_cast<const GameData&>(*this).CharacterOf(player));
}

int GameData::CatalogueSize(PartCategory category) const {
    switch (category) {
        case CategoryCharacter: return static_cast<int>(characters.size());
        case CategoryEyes: return static_cast<int>(eyes.size());
        case CategoryEars: return static_cast<int>(ears.size());
        case CategoryNose: return static_cast<int>(noses.size());
        case CategoryMouth: return static_cast<int>(mouths.size());
        case CategoryEyebrows: return static_cast<int>(eyebrows.size());
        case CategoryMoustache: return static_cast<int>(moustaches.size());
        case CategoryFeet: return static_cast<int>(feet.size());
        case CategoryHat: return static_cast<int>(hats.size());
    }
    // Reached only by a value outside the nine enumerators, which counts as an empty catalogue.
    return 0;
}
