// Console messages as a client shows them: a player's is a chat line in that
// player's own colour, whatever colour the packet names; one of no player (the
// server's notices) is shown as printable text in the colour it names.
#include "game/game_data.h"
#include "gui/zux_log.h"
#include "net/chat.h"
#include "net/names.h"
#include "net/packets.h"
#include "net/roster.h"
#include "net/server.h"

void NET_HandleConsoleMessage(PacketType type, const PacketFields& fields) {
    if (type != PT_ConsoleMessage || fields.fields.size() < 3) return;
    const int id = static_cast<int>(NP_TextToInt(fields.fields[0]));
    const std::string text = NET_PrintableText(fields.fields[2]);
    const int index = GetPlayerNumber(id);
    if (index != -1) {
        NET_ShowChatLine(index, text);
        return;
    }
    ZUX_Log("%s", text.c_str());
    const int colour = static_cast<int>(NP_TextToInt(fields.fields[1]));
    if (colour != -1) ZUX_SetLogColour(colour);
}
