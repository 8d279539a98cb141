// Console messages: shown in the on-screen log as printable text and, on the
// server, passed on to every client as shown.
#include "game/game_data.h"
#include "gui/zux_log.h"
#include "net/names.h"
#include "net/packets.h"
#include "net/roster.h"
#include "net/server.h"

void NET_HandleConsoleMessage(PacketType type, const PacketFields& fields) {
    if (type != PT_ConsoleMessage || fields.fields.size() < 3) return;
    const int id = static_cast<int>(NP_TextToInt(fields.fields[0]));
    const int colour = static_cast<int>(NP_TextToInt(fields.fields[1]));
    const std::string text = NET_PrintableText(fields.fields[2]);

    const int index = GetPlayerNumber(id);
    if (index == -1)
        ZUX_Log("%s", text.c_str());
    else
        ZUX_Log("%s: %s", gGame.roster[static_cast<size_t>(index)].name.c_str(), text.c_str());
    if (colour != -1) ZUX_SetLogColour(colour);

    if (gGame.mode == ModeServer)
        NP_SendPacket(-2, PT_ConsoleMessage, "%d,%d,%s", id, colour, NP_EscapeText(text).c_str());
}
