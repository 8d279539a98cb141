// The per-frame idle animation. The random draws come in a fixed order
// (eye x, eye y, eyebrow jump, second jump) so that every run of the same
// seed animates alike.
#include "game/idle.h"
#include <cstdlib>
#include <vector>

namespace {

// One chance of 1 in n: one draw.
bool Chance(int n) { return rand() % n == 0; }
// A whole number from -16 to 15: one draw.
float RandomLook() { return static_cast<float>(rand() % 32 - 16); }

float StepTowards(float value, float target) {
    if (target > value) return value + 1.0f;
    if (target < value) return value - 1.0f;
    return value;
}

// The entry a part index names, or null for none and for an index that does
// not fit the catalogue (other players' indices after a reload).
template <class Record>
Record* PartAt(std::vector<Record>& records, int index) {
    if (index < 0 || index >= static_cast<int>(records.size())) return nullptr;
    return &records[static_cast<size_t>(index)];
}

void AdvancePaired(std::vector<PairedPartInfo>& records, int index) {
    if (PairedPartInfo* part = PartAt(records, index)) {
        part->leftModel.AdvanceAnimation();
        part->rightModel.AdvanceAnimation();
    }
}

template <class Record>
void AdvanceSingle(std::vector<Record>& records, int index) {
    if (Record* part = PartAt(records, index)) part->model.AdvanceAnimation();
}

// In the order the parts are drawn.
void AdvanceParts(GameData& game, const PlayerInfo& player) {
    AdvancePaired(game.eyes, player.Part(CategoryEyes));
    AdvancePaired(game.ears, player.Part(CategoryEars));
    AdvanceSingle(game.noses, player.Part(CategoryNose));
    AdvanceSingle(game.mouths, player.Part(CategoryMouth));
    AdvancePaired(game.eyebrows, player.Part(CategoryEyebrows));
    AdvanceSingle(game.moustaches, player.Part(CategoryMoustache));
    AdvancePaired(game.feet, player.Part(CategoryFeet));
    AdvanceSingle(game.hats, player.Part(CategoryHat));
}

void Announce(GameData& game, const PlayerInfo& player, IdleChange change, float value) {
    if (game.mode == ModeServer && game.hooks.idleChanged) game.hooks.idleChanged(player, change, value);
}

}  // namespace

void StepFigure(GameData& game, PlayerInfo& player) {
    CharacterInfo* body = game.CharacterOf(player);
    if (!body) return;
    body->model.AdvanceAnimation();
    UpdateIdlePose(game, player);
    AdvanceParts(game, player);
}

void UpdateIdlePose(GameData& game, PlayerInfo& player) {
    const bool client = game.mode == ModeClient;
    const bool server = game.mode == ModeServer;
    if (!client && Chance(150)) {
        player.eyeLookTarget.x = RandomLook();
        Announce(game, player, IdleChange::EyesX, player.eyeLookTarget.x);
    }
    if (!client && Chance(200)) {
        player.eyeLookTarget.y = RandomLook();
        Announce(game, player, IdleChange::EyesY, player.eyeLookTarget.y);
    }
    player.eyeLook.x = StepTowards(player.eyeLook.x, player.eyeLookTarget.x);
    player.eyeLook.y = StepTowards(player.eyeLook.y, player.eyeLookTarget.y);

    if (!client && Chance(400)) {
        player.eyebrowRaise = 1.5f;
        Announce(game, player, IdleChange::Eyebrows, 1.5f);
    }
    if (player.eyebrowRaise > 0.0f) {
        player.eyebrowRaise -= 0.25f;
        if (player.eyebrowRaise == 0.0f && server && Chance(4)) {
            player.eyebrowRaise = 1.0f;
            Announce(game, player, IdleChange::Eyebrows, 1.0f);
        }
    }
}
