// Decoding a picture file with ImageMagick (convert, identify): a reader
// apart from the program's own PNG code, for checking what it saved.
#pragma once
#include <cstdio>
#include <string>

struct DecodedImage {
    int width = 0, height = 0;
    std::string rgba;  // 4 bytes a pixel, top row first
    const unsigned char* At(int x, int y) const {
        return reinterpret_cast<const unsigned char*>(rgba.data()) + (static_cast<size_t>(y) * width + x) * 4;
    }
};

inline std::string RunForOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// False when ImageMagick cannot read the file.
inline bool DecodeWithImageMagick(const std::string& path, DecodedImage& out) {
    const std::string size = RunForOutput("identify -format '%w %h' '" + path + "' 2>/dev/null");
    if (std::sscanf(size.c_str(), "%d %d", &out.width, &out.height) != 2) return false;
    out.rgba = RunForOutput("convert '" + path + "' -depth 8 rgba:- 2>/dev/null");
    return out.rgba.size() == static_cast<size_t>(out.width) * out.height * 4;
}
