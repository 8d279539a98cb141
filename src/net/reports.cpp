// The network's side of the game hooks: choice reports and idle updates.
#include "net/reports.h"
#include "game/categories.h"

namespace {

void SendChoice(const PlayerInfo& player, PartCategory category, int index) {
    const ChoiceReport report = MakeChoiceReport(gGame.mode, category, player.id, index);
    if (report.send) NP_SendPacket(report.destination, report.type, "%s", report.text.c_str());
}

PacketType IdleType(IdleChange change) {
    switch (change) {
        case IdleChange::EyesX: return PT_UpdateEyesOriX;
        case IdleChange::EyesY: return PT_UpdateEyesOriY;
        case IdleChange::Eyebrows: break;
    }
    return PT_UpdateEyebrowsY;
}

void SendIdle(const PlayerInfo& player, IdleChange change, float value) {
    NP_SendPacket(-2, IdleType(change), "%d,%f", player.id, static_cast<double>(value));
}

}  // namespace

ChoiceReport MakeChoiceReport(GameMode mode, PartCategory category, int playerId, int index) {
    ChoiceReport report;
    if (!FindCategory(category)) return report;
    if (mode == ModeServer) {
        report.send = true;
        report.destination = -2;
        report.type = NP_UpdateType(category);
        report.text = std::to_string(playerId) + "," + std::to_string(index);
    } else if (mode == ModeClient) {
        report.send = true;
        report.destination = -1;
        report.type = NP_ReportType(category);
        report.text = std::to_string(index);
    }
    return report;
}

void NET_InstallGameHooks(GameData& game) {
    game.hooks.choiceReported = SendChoice;
    game.hooks.idleChanged = SendIdle;
}
