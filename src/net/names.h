// Text from the network made safe to show, and the server's unique player names.
#pragma once
#include <string>
#include <vector>

// Printable ASCII (32..126) kept; one '?' for each UTF-8 character outside it,
// each invalid UTF-8 sequence and each stray byte. Nothing is reinterpreted.
std::string NET_PrintableText(const std::string& bytes);

// The name a player gets: blanks around it dropped, empty becomes "Player",
// and a name already taken (letter case aside) gets " (2)", " (3)", ...
std::string NET_UniqueName(const std::string& wanted, const std::vector<std::string>& taken);
