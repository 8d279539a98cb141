// Big-endian numbers and four-letter tags read with the bounds-checked
// ByteReader, for the image formats that store them so (IFF, PNG, JPEG).
#pragma once
#include "platform/byte_reader.h"
#include <cstring>

inline uint32_t ReadBe16(ByteReader& r) {
    const uint8_t* p = r.take(2);
    return p ? (static_cast<uint32_t>(p[0]) << 8) | p[1] : 0;
}

inline uint32_t ReadBe32(ByteReader& r) {
    const uint8_t* p = r.take(4);
    if (!p) return 0;
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Consumes the tag when the next bytes are it; other bytes are left unread,
// and too few bytes fail the reader as any short read does.
inline bool ReadTag(ByteReader& r, const char* tag) {
    ByteReader ahead = r;
    const size_t n = strlen(tag);
    const uint8_t* p = ahead.take(n);
    if (p && memcmp(p, tag, n) != 0) return false;
    r = ahead;
    return p != nullptr;
}
