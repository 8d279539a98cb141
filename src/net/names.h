// Text from the network made safe to show, and the server's unique player names.
#pragma once
#include "net/packets.h"
#include <string>
#include <vector>

// The longest player name: what the host and join dialogs let a user type
// (their name box's limit, kMaxPlayerNameChars + 1, counts a closing character).
constexpr int kMaxPlayerNameChars = 15;

// Printable ASCII (32..126) kept; one '?' for each UTF-8 character outside it,
// each invalid UTF-8 sequence and each stray byte. Nothing is reinterpreted.
std::string NET_PrintableText(const std::string& bytes);

// The text without the blanks at its ends.
std::string NET_TrimBlanks(const std::string& text);

// The name a player gets: blanks around it dropped, cut to maxChars, empty
// becomes "Player", and a name already taken (letter case aside) gets " (2)",
// " (3)", ... in place of its last characters where it would not fit.
std::string NET_UniqueName(const std::string& wanted, const std::vector<std::string>& taken,
                           size_t maxChars = kMaxTextField);
