// Chat: the client's line to the server, the server's limits and relay in the
// sender's colour, and the line as every copy shows it.
#include "net/chat.h"
#include "game/game_data.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "net/colours.h"
#include "net/names.h"
#include "net/roster.h"
#include "net/session.h"
#include "platform/input_seam.h"
#include <algorithm>

const char* const kChatTooFastText = "You are sending messages too fast";

namespace {

ChatRateInfo& RateOf(int id) {
    std::vector<ChatRateInfo>& rates = gNet.chatRates;
    // Players who have gone are forgotten, so the list never outgrows the roster.
    rates.erase(std::remove_if(rates.begin(), rates.end(),
                               [](const ChatRateInfo& r) { return FindPlayer(r.id) == -1; }),
                rates.end());
    for (ChatRateInfo& rate : rates)
        if (rate.id == id) return rate;
    rates.push_back(ChatRateInfo{id, {}, false});
    return rates.back();
}

// Whether one more line fits into the window that ends now; a line let
// through counts in it.
bool LetThrough(ChatRateInfo& rate, int64_t nowMs) {
    std::vector<int64_t>& sent = rate.sentMs;
    sent.erase(std::remove_if(sent.begin(), sent.end(), [nowMs](int64_t t) { return nowMs - t >= kChatWindowMs; }),
               sent.end());
    if (static_cast<int>(sent.size()) >= kChatLinesPerWindow) return false;
    sent.push_back(nowMs);
    rate.warned = false;
    return true;
}

// Only the sender hears of its dropped lines, once until a line gets through again.
void TellTooFast(ChatRateInfo& rate) {
    if (rate.warned) return;
    rate.warned = true;
    const PlayerInfo* local = gGame.LocalPlayer();
    if (local && local->id == rate.id) {
        ZUX_Log("%s", kChatTooFastText);
        ZUX_SetLogColour(ColourYellow);
        return;
    }
    NP_SendPacket(rate.id, PT_ConsoleMessage, "%d,%d,%s", -1, ColourYellow, NP_EscapeText(kChatTooFastText).c_str());
}

bool AwaitingName(int id) {
    return std::any_of(gNet.awaitingNames.begin(), gNet.awaitingNames.end(),
                       [id](const NameWaitInfo& w) { return w.id == id; });
}

void ServeChat(int senderId, const std::string& text) {
    const int index = FindPlayer(senderId);
    // Nobody speaks before the others know the name.
    if (index == -1 || AwaitingName(senderId)) return;
    const std::string line = NET_ChatLine(text);
    if (line.empty()) return;
    ChatRateInfo& rate = RateOf(senderId);
    if (!LetThrough(rate, ZUX_NowMs())) {
        TellTooFast(rate);
        return;
    }
    NET_ShowChatLine(index, line);
    NP_SendPacket(-2, PT_ConsoleMessage, "%d,%d,%s", senderId, NET_PlayerColour(senderId),
                  NP_EscapeText(line).c_str());
}

}  // namespace

std::string NET_ChatLine(const std::string& text) {
    return NET_TrimBlanks(NET_PrintableText(text).substr(0, static_cast<size_t>(kMaxChatChars)));
}

void NET_SendChat(const std::string& text) {
    const PlayerInfo* local = gGame.LocalPlayer();
    if (!local) return;
    if (gGame.mode == ModeServer) {
        ServeChat(local->id, text);
        return;
    }
    const std::string line = NET_ChatLine(text);
    if (gGame.mode != ModeClient || line.empty()) return;
    NP_SendPacket(-1, PT_ConsoleMessage, "%d,%d,%s", local->id, -1, NP_EscapeText(line).c_str());
}

void NET_ReceiveChat(int senderId, const PacketFields& fields) {
    if (fields.fields.size() < 3) return;
    ServeChat(senderId, fields.fields[2]);
}

void NET_ShowChatLine(int index, const std::string& text) {
    if (index < 0 || index >= GetPlayerCount()) return;
    const PlayerInfo& player = gGame.roster[static_cast<size_t>(index)];
    ZUX_Log("%s: %s", player.name.c_str(), text.c_str());
    ZUX_SetLogColour(NET_PlayerColour(player.id));
    MessageLog& log = ZUX_GetLog();
    ZUX_SetLogLifetime(2 * log.lifetime);
}
