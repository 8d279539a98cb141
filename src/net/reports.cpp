// The network's side of the game hooks: choice and look reports, idle
// updates, and reading a look off the wire.
#include "net/reports.h"
#include "game/categories.h"
#include <cstdio>

namespace {

// The text travels as the argument of "%s", never as the format itself, so a percent sign in it
// stays literal. A report whose `send` flag is still false is dropped here without a log line.
void Send(const ChoiceReport& report) {
    if (report.send) NP_SendPacket(report.destination, report.type, "%s", report.text.c_str());
}

void SendChoice(const PlayerInfo& player, PartCategory category, int index) {
    Send(MakeChoiceReport(gGame.mode, category, player.id, index));
}

void SendLook(const PlayerInfo& player, PartCategory category, const PartLook& look) {
    Send(MakeLookReport(gGame.mode, category, player.id, look));
}

// Eyebrows leaves the switch for the return below it, so a value outside the listed cases also
// gets a packet type.
PacketType IdleType(IdleChange change) {
    switch (change) {
        case IdleChange::EyesX: return PT_UpdateEyesOriX;
        case IdleChange::EyesY: return PT_UpdateEyesOriY;
        case IdleChange::Eyebrows: break;
    }
    return PT_UpdateEyebrowsY;
}

// Unlike the choice and look reports, this doesn't pick a destination by mode: it always addresses
// every client. On a client, Route logs the attempt and sends nothing, and outside a network game
// NP_SendPacket returns early.
void SendIdle(const PlayerInfo& player, IdleChange change, float value) {
    NP_SendPacket(-2, IdleType(change), "%d,%f", player.id, static_cast<double>(value));
}

}  // namespace

// Only the category is checked; the index is passed on as given. For player 3 choosing 5, a server
// sends "3,5" and a client just "5", because the server takes the sender's ID from the peer's tag.
// An unknown category or another mode returns the default report, with `send` false.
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

ChoiceReport MakeLookReport(GameMode mode, PartCategory category, int playerId, const PartLook& look) {
    ChoiceReport report;
    if (!FindCategory(category)) return report;
    // Clamped before it is written, so the other side gets the look as ClampLook returns it, not
    // the caller's raw values.
    const std::string fields = std::to_string(category) + "," + NP_LookText(ClampLook(category, look));
    if (mode == ModeServer) {
        report.send = true;
        report.destination = -2;
        report.type = PT_UpdateLook;
        report.text = std::to_string(playerId) + "," + fields;
    } else if (mode == ModeClient) {
        report.send = true;
        report.destination = -1;
        report.type = PT_ReportLook;
        report.text = fields;
    }
    return report;
}

std::string NP_LookText(const PartLook& look) {
    // snprintf ends the text within these 96 bytes, cutting off whatever is longer. Each %f writes
    // six decimals, so a size of 1 becomes "1.000000".
    char text[96];
    snprintf(text, sizeof text, "%d,%f,%f,%f", static_cast<int>(look.colour), static_cast<double>(look.size),
             static_cast<double>(look.raise), static_cast<double>(look.spacing));
    return text;
}

bool NP_ReadLook(const PacketFields& fields, size_t first, PartCategory& category, PartLook& look) {
    // A look takes five fields counted from `first`: at 0 the packet needs at least five, at 1,
    // behind a player ID, at least six. On this and the next refusal neither output is written, so
    // callers must not read them after false.
    if (!fields.hasFields || fields.fields.size() < first + 5) return false;
    const long long number = NP_TextToInt(fields.fields[first]);
    // The second test catches numbers too wide for an int: 4294967297 would narrow to 1 and could
    // pass as that category.
    if (!FindCategory(static_cast<int>(number)) || number != static_cast<int>(number)) return false;
    category = static_cast<PartCategory>(number);
    PartLook received;
    const long long colour = NP_TextToInt(fields.fields[first + 1]);
    // The range is tested while the value is still 64 bits wide, so nothing wraps into it. A
    // colour of 16777216, one above 0xFFFFFF, becomes -2 and goes on to ClampLook with the rest;
    // it doesn't make the read fail.
    received.colour = colour >= kAsMade && colour <= 0xFFFFFF ? static_cast<int32_t>(colour) : -2;
    received.size = static_cast<float>(NP_TextToFloat(fields.fields[first + 2]));
    received.raise = static_cast<float>(NP_TextToFloat(fields.fields[first + 3]));
    received.spacing = static_cast<float>(NP_TextToFloat(fields.fields[first + 4]));
    look = ClampLook(category, received);
    return true;
}

// The senders read gGame.mode each time they are called, so the hooks needn't be installed again
// when the mode changes.
void NET_InstallGameHooks(GameData& game) {
    game.hooks.choiceReported = SendChoice;
    game.hooks.lookReported = SendLook;
    game.hooks.idleChanged = SendIdle;
}
