// Chat in a network game: a line goes to the server as a "Console Message",
// and the server passes it on to everyone as its sender's, in the sender's
// colour, within a rate limit and a length limit of its own.
#pragma once
#include "net/packets.h"
#include <cstdint>
#include <string>

// The longest chat line; the server cuts a longer one to this.
constexpr int kMaxChatChars = 160;
// At most this many lines of one player in any window of this length.
constexpr int kChatLinesPerWindow = 5;
constexpr int64_t kChatWindowMs = 5000;
// What the sender of a dropped line is told.
extern const char* const kChatTooFastText;  // "You are sending messages too fast"

// The line as the server passes it on: printable, cut to kMaxChatChars,
// blanks at its ends dropped (empty: nothing to say).
std::string NET_ChatLine(const std::string& text);
// The local user says something. A server handles it as if its own player
// had sent it; a client sends it to the server, which sends it back to
// everyone. An empty line is not sent.
void NET_SendChat(const std::string& text);
// The server: a "Console Message" from the player with this ID (the ID of the
// peer it came from, whatever the packet says), text in field 2.
void NET_ReceiveChat(int senderId, const PacketFields& fields);
// Shows "NAME: text" in the log in the colour of the player at this roster
// index; chat lines stay twice as long as the log's other lines.
void NET_ShowChatLine(int index, const std::string& text);
