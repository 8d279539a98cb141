// The text side of the encoding: comma escaping, splitting a field text into
// pieces and the conversions of pieces to numbers.
#include "net/packets.h"
#include <cstdlib>

std::string NP_EscapeText(const std::string& text) {
    std::string escaped = text;
    for (char& c : escaped)
        if (c == ',') c = '\r';
    return escaped;
}

std::string NP_GetField(const std::string& text, int n) {
    if (n < 0) return std::string();
    size_t start = 0;
    for (int piece = 0; piece < n; ++piece) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) return std::string();
        start = comma + 1;
    }
    size_t end = text.find(',', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

long long NP_TextToInt(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

double NP_TextToFloat(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}
