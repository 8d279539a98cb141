// The packet schema: one table of message kinds whose descriptor texts are
// turned into the field-code rows that drive both the encoder and the decoder.
#include "net/packets.h"
#include "net/session.h"
#include <cstring>

// v1.1 speaks of looks, which a v1.0 copy would drop: the version check keeps them apart.
const char* const kVersionText = "Gimbly 3D v1.1";

namespace {

// `type` is the row's index in gNet.schema. Of `descriptor`, only the first letter of each
// comma-separated item counts; the words after it are for the reader.
struct PacketKind {
    PacketType type;
    const char* name;
    const char* descriptor;
};

// The order of a descriptor's items is the order of the values in the text given to NP_SendPacket.
// Both ends build their rows from this table, so changing a number, an item's type or the order
// breaks the exchange with a copy that still has the old table. Labels can change freely.
const PacketKind kPacketKinds[] = {
    {0, "Report Quit", ""},
    {1, "Report Player Name", "text PlayerName"},
    {2, "Report Character", "short int ChracterNumber"},
    {3, "Report Eyes", "short int EyesNumber"},
    {4, "Report Ears", "short int EarsNumber"},
    {5, "Report Nose", "short int NoseNumber"},
    {6, "Report Mouth", "short int MouthNumber"},
    {7, "Report Eyebrows", "short int EyebrowsNumber"},
    {8, "Report Moustache", "short int MoustacheNumber"},
    {9, "Report Feet", "short int FeetNumber"},
    {10, "Report Hat", "short int HatNumber"},
    {11, "Report Look", "short int Category, int Colour, float Size, float Raise, float Spacing"},
    {18, "Update Joined", "short int PlayerId, short int PlayerCount"},
    {19, "Update Player ID", "short int PlayerId, short int NewPlayerId"},
    {20, "Update Quit", "short int PlayerId"},
    {21, "Update Player Name", "short int PlayerId, text PlayerName"},
    {22, "Update Character", "short int PlayerId, short int CharacterNumber"},
    {23, "Update Eyes", "short int PlayerId, short int EyesNumber"},
    {24, "Update Ears", "short int PlayerId, short int EarsNumber"},
    {25, "Update Nose", "short int PlayerId, short int NoseNumber"},
    {26, "Update Mouth", "short int PlayerId, short int MouthNumber"},
    {27, "Update Eyebrows", "short int PlayerId, short int EyebrowsNumber"},
    {28, "Update Moustache", "short int PlayerId, short int MoustacheNumber"},
    {29, "Update Feet", "short int PlayerId, short int FeetNumber"},
    {30, "Update Hat", "short int PlayerId, short int HatNumber"},
    {31, "Update Eyes Ori X", "short int PlayerId, float x"},
    {32, "Update Eyes Ori Y", "short int PlayerId, float y"},
    {33, "Update Eyebrows Y", "short int PlayerId, float y"},
    {34, "Update Look", "short int PlayerId, short int Category, int Colour, float Size, float Raise, float Spacing"},
    {35, "Update Player Colour", "short int PlayerId, short int ColourSlot"},
    {36, "Update Removed", "short int PlayerId"},
    {40, "Set Player Number", "short int NewPlayerNumber, short int PlayerCount"},
    {50, "Ping", ""},
    {51, "Pong", ""},
    {52, "Console Message", "short int PlayerId, int TextColour, text message"},
    {53, "Version Info", "text info"},
};


// Lower case only. Zero means "no such type" and also ends a row, so it must never be stored as a
// field's code.
uint8_t CodeForLetter(char letter) {
    switch (letter) {
        case 'c': return kFieldChar;
        case 's': return kFieldShort;
        case 'i': return kFieldInt;
        case 'f': return kFieldFloat;
        case 't': return kFieldText;
        default: return 0;
    }
}

}  // namespace

// Registering a type again replaces its row. A number outside the table is ignored before it can
// index gNet.schema, and a null descriptor sets the name only.
void NP_AddPacketType(int type, const char* name, const char* descriptor) {
    if (type < 0 || type >= kPacketTypeCount) return;
    SchemaRow& row = gNet.schema[type];
    row = SchemaRow();
    row.name = name ? name : "";
    if (!descriptor) return;

    int count = 0;
    // An item starts at the first character and after every comma (skipping
    // one blank); every other character is a label and is passed over.
    for (size_t pos = 0; descriptor[pos] != '\0' && count < kMaxRowFields;) {
        uint8_t code = CodeForLetter(descriptor[pos]);
        // An item with an unknown first letter adds no code, and the fields after it move up one
        // place.
        if (code != 0) row.codes[count++] = code;
        const char* comma = std::strchr(descriptor + pos, ',');
        if (!comma) break;
        pos = static_cast<size_t>(comma - descriptor) + 1;
        // Just one blank is skipped; a second would be taken for the item's first letter and lose
        // the field.
        if (descriptor[pos] == ' ') ++pos;
    }
    // `count` can reach kMaxRowFields here, so `codes` needs one element more than that for the
    // closing zero.
    row.codes[count] = 0;
}

// NET_InitNetwork calls this before it sets networkInitialised, the flag NP_SendPacket checks, so
// no packet is encoded before the rows exist.
void NP_BuildSchema() {
    for (const PacketKind& kind : kPacketKinds)
        NP_AddPacketType(kind.type, kind.name, kind.descriptor);
}

// Copies up to the closing zero. An empty result means either a number out of range or a kind
// without fields, such as Ping.
std::vector<uint8_t> NP_RowCodes(int type) {
    std::vector<uint8_t> codes;
    if (type < 0 || type >= kPacketTypeCount) return codes;
    for (const uint8_t* c = gNet.schema[type].codes; *c != 0; ++c) codes.push_back(*c);
    return codes;
}

std::string NP_PacketName(int type) {
    if (type < 0 || type >= kPacketTypeCount) return std::string();
    return gNet.schema[type].name;
}
