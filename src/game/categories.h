// The one table that describes the nine catalogue categories: files,
// folders, sounds, picker layout and texts.
#pragma once
#include "game/game_data.h"

enum class RecordKind { Character, Single, Paired, Hat };

struct CategoryInfo {
    PartCategory category;
    RecordKind kind;
    const char* file;            // catalogue file, e.g. "data\characters.ini"
    const char* fileName;        // the same without its folder, for messages
    const char* sectionPattern;  // "eyes%d"
    const char* folder;          // "data\eyes\"
    const char* soundFile;       // "data\sounds\eyes.wav"
    const char* noneCaption;     // tooltip of the picker's none entry (null for bodies)
    const char* pluralName;      // "hats", used in "No %s found in %s" and "Loaded %d %s"
    const char* singularName;    // "hat", for "Loaded 1 %s"
    int thumbHeight;
    int backgroundRed, backgroundGreen, backgroundBlue;
};

// The entry of a category; categories outside 0..8 give null.
const CategoryInfo* FindCategory(int category);
const CategoryInfo& CategoryOf(PartCategory category);

// Calls f with the catalogue vector of a category (its element type differs
// by kind: CharacterInfo, PartInfo, PairedPartInfo or HatInfo).
// Works on a const GameData too, handing the vector over as const.
template <class Game, class F>
void VisitCatalogue(Game& game, PartCategory category, F&& f) {
    switch (category) {
        case CategoryCharacter: f(game.characters); break;
        case CategoryEyes: f(game.eyes); break;
        case CategoryEars: f(game.ears); break;
        case CategoryNose: f(game.noses); break;
        case CategoryMouth: f(game.mouths); break;
        case CategoryEyebrows: f(game.eyebrows); break;
        case CategoryMoustache: f(game.moustaches); break;
        case CategoryFeet: f(game.feet); break;
        case CategoryHat: f(game.hats); break;
    }
}
