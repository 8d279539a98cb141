// An off-screen picture: a GL framebuffer object with an RGBA colour and a
// depth attachment of any size, drawn into instead of the screen, and read
// back. GL state and matrices are as they were once it ends.
#pragma once
#include "platform/png_file.h"
#include <string>

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Makes the target and sends drawing to it, the viewport its size. False
    // with `error` set when the driver has no framebuffer objects or the size
    // is more than it can make; drawing then still goes to the screen.
    bool Begin(int width, int height, std::string& error);
    // What was drawn, top row first (empty before Begin).
    RgbaImage Read() const;
    // Drawing goes to the screen again; state restored, the target freed.
    void End();

private:
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool active_ = false;
};
