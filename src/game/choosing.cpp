// The nine setters: store the choice, report it when asked, play the sound.
#include "game/choosing.h"
#include "game/categories.h"
#include <string>

namespace {

void Report(const PlayerInfo& player, PartCategory category, int index) {
    const ChoiceReport report = MakeChoiceReport(gGame.mode, category, player.id, index);
    if (report.send) NP_SendPacket(report.destination, report.type, "%s", report.text.c_str());
}

}  // namespace

ChoiceReport MakeChoiceReport(GameMode mode, PartCategory category, int playerId, int index) {
    ChoiceReport report;
    const CategoryInfo* info = FindCategory(category);
    if (!info) return report;
    if (mode == ModeServer) {
        report.send = true;
        report.destination = -2;
        report.type = info->updateType;
        report.text = std::to_string(playerId) + "," + std::to_string(index);
    } else if (mode == ModeClient) {
        report.send = true;
        report.destination = -1;
        report.type = info->reportType;
        report.text = std::to_string(index);
    }
    return report;
}

void SetPlayerCharacter(PlayerInfo& player, int index, bool report) {
    if (index < 0 || index >= gGame.CatalogueSize(CategoryCharacter)) index = 0;
    player.bodyIndex = index;
    player.eyeLook = Vector3();
    player.eyeLookTarget = Vector3();
    player.eyebrowRaise = 0.0f;
    if (report) Report(player, CategoryCharacter, index);
    PlayCategorySound(CategoryCharacter);
}

void SetPlayerPart(PlayerInfo& player, PartCategory category, int index, bool report) {
    if (category <= CategoryCharacter || category > CategoryHat) return;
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

void ResetPlayerParts(PlayerInfo& player) {
    SetPlayerCharacter(player, 0, false);
    for (int32_t& part : player.partIndex) part = 0;
}
