// The packet schema, its text-driven encoding and the one send routine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef uint8_t PacketType;

enum : PacketType {
    PT_ReportQuit = 0,
    PT_ReportPlayerName = 1,
    PT_ReportCharacter = 2,  // 2..10: report of category 0..8
    PT_ReportEyes = 3,
    PT_ReportHat = 10,
    PT_ReportLook = 11,
    PT_UpdateJoined = 18,
    PT_UpdatePlayerId = 19,
    PT_UpdateQuit = 20,
    PT_UpdatePlayerName = 21,
    PT_UpdateCharacter = 22,  // 22..30: update of category 0..8
    PT_UpdateEyes = 23,
    PT_UpdateHat = 30,
    PT_UpdateEyesOriX = 31,
    PT_UpdateEyesOriY = 32,
    PT_UpdateEyebrowsY = 33,
    PT_UpdateLook = 34,
    PT_UpdatePlayerColour = 35,
    PT_UpdateRemoved = 36,
    PT_SetPlayerNumber = 40,
    PT_Ping = 50,
    PT_Pong = 51,
    PT_ConsoleMessage = 52,
    PT_VersionInfo = 53,
};
constexpr int kPacketTypeCount = 54;
constexpr int kMaxRowFields = 31;

// Field codes of a schema row, one per descriptor item.
enum : uint8_t {
    kFieldChar = 1,
    kFieldShort = 2,
    kFieldInt = 3,
    kFieldFloat = 4,
    kFieldText = 127,
};
constexpr int kMaxTextField = 255;
constexpr int kMaxPacketBytes = 384;
extern const char* const kVersionText;  // "Gimbly 3D v1.1"

// One row of the packet schema: the type's name and its field codes.
struct SchemaRow {
    std::string name;
    uint8_t codes[kMaxRowFields + 1] = {};  // closed by a 0 code
};

struct PacketFields {
    std::vector<std::string> fields;
    bool hasFields = false;
    void Clear() { fields.clear(); hasFields = false; }
};

void NP_BuildSchema();
void NP_AddPacketType(int type, const char* name, const char* descriptor);
// Field codes of a row (without the closing 0).
std::vector<uint8_t> NP_RowCodes(int type);
// The row's name (empty for the unused numbers).
std::string NP_PacketName(int type);
// Sends to a player ID, -1 (the server) or -2 (every client).
bool NP_SendPacket(int destination, PacketType type, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Builds the wire bytes of a packet from its field text (no routing).
std::vector<uint8_t> NP_EncodePacket(PacketType type, const std::string& text);
std::string NP_EscapeText(const std::string& text);
std::string NP_GetField(const std::string& text, int n);
// The text-to-number conversions of field texts: leading blanks skipped,
// parsing stops at the first character that does not fit, nothing numeric is 0.
long long NP_TextToInt(const std::string& text);
double NP_TextToFloat(const std::string& text);
PacketType NP_ParsePacket(const uint8_t* data, size_t length, PacketFields& out);

// The report (client -> server) and the update (server -> clients) of a
// choice in category 0..8 (0 the body, then eyes .. hat).
constexpr PacketType NP_ReportType(int category) { return static_cast<PacketType>(PT_ReportCharacter + category); }
constexpr PacketType NP_UpdateType(int category) { return static_cast<PacketType>(PT_UpdateCharacter + category); }
constexpr bool NP_IsChoiceReport(int type) { return type >= PT_ReportCharacter && type <= PT_ReportHat; }
constexpr bool NP_IsChoiceUpdate(int type) { return type >= PT_UpdateCharacter && type <= PT_UpdateHat; }
// The category of a choice report or update.
constexpr int NP_ReportCategory(int type) { return type - PT_ReportCharacter; }
constexpr int NP_UpdateCategory(int type) { return type - PT_UpdateCharacter; }
