// Text from the network made safe to show (UTF-8 read by maximal subparts),
// and the unique names the server hands out.
#include "net/names.h"
#include "net/packets.h"
#include <algorithm>
#include <cctype>

namespace {

// The bytes a UTF-8 sequence of this lead byte needs after it, and the range of
// the first of them (the later ones are 0x80..0xBF); 0 for a byte that leads nothing.
struct LeadRow {
    int follow;
    unsigned char firstLow, firstHigh;
};

LeadRow LeadOf(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return {1, 0x80, 0xBF};
    if (c == 0xE0) return {2, 0xA0, 0xBF};
    if (c == 0xED) return {2, 0x80, 0x9F};  // no surrogates
    if (c >= 0xE1 && c <= 0xEF) return {2, 0x80, 0xBF};
    if (c == 0xF0) return {3, 0x90, 0xBF};
    if (c >= 0xF1 && c <= 0xF3) return {3, 0x80, 0xBF};
    if (c == 0xF4) return {3, 0x80, 0x8F};  // up to U+10FFFF
    return {0, 0, 0};
}

bool SameLetters(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool Taken(const std::string& name, const std::vector<std::string>& taken) {
    for (const std::string& t : taken)
        if (SameLetters(name, t)) return true;
    return false;
}

}  // namespace

std::string NET_TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string NET_PrintableText(const std::string& bytes) {
    std::string shown;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i++]);
        if (c >= 32 && c <= 126) {
            shown += static_cast<char>(c);
            continue;
        }
        shown += '?';
        // A whole character, or as much of one as is there, is one mark.
        const LeadRow lead = LeadOf(c);
        for (int k = 0; k < lead.follow && i < bytes.size(); ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i]);
            const unsigned char low = k == 0 ? lead.firstLow : 0x80;
            const unsigned char high = k == 0 ? lead.firstHigh : 0xBF;
            if (next < low || next > high) break;
            ++i;
        }
    }
    return shown;
}

std::string NET_UniqueName(const std::string& wanted, const std::vector<std::string>& taken, size_t maxChars) {
    // Within one text field of the wire whatever the caller asks, with room for a number.
    maxChars = std::min(std::max(maxChars, size_t(8)), static_cast<size_t>(kMaxTextField));
    std::string base = NET_TrimBlanks(NET_TrimBlanks(wanted).substr(0, maxChars));
    if (base.empty()) base = "Player";
    if (!Taken(base, taken)) return base;
    for (int n = 2;; ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        const std::string name = NET_TrimBlanks(base.substr(0, maxChars - suffix.size())) + suffix;
        if (!Taken(name, taken)) return name;
    }
}
