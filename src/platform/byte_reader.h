// ByteReader: little-endian reads from a byte span with a sticky failure flag;
// nothing is ever read past the end, and counts are checked before use.
// RecordView walks a block of fixed-size records that ByteReader has already
// bounds-checked as a whole, so each field costs no further check.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class RecordView {
public:
    explicit RecordView(const uint8_t* p) : p_(p) {}
    uint8_t u8() { return *p_++; }
    int8_t i8() { return static_cast<int8_t>(u8()); }
    uint16_t u16() {
        uint16_t v = static_cast<uint16_t>(p_[0] | (p_[1] << 8));
        p_ += 2;
        return v;
    }
    uint32_t u32() {
        uint32_t v = static_cast<uint32_t>(p_[0]) | (static_cast<uint32_t>(p_[1]) << 8) |
                     (static_cast<uint32_t>(p_[2]) << 16) | (static_cast<uint32_t>(p_[3]) << 24);
        p_ += 4;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32() {
        uint32_t bits = u32();
        float f;
        memcpy(&f, &bits, sizeof f);
        return f;
    }
    void floats(float* out, int n) {
        for (int i = 0; i < n; ++i) out[i] = f32();
    }
    void bytes(void* out, size_t n) {
        memcpy(out, p_, n);
        p_ += n;
    }

private:
    const uint8_t* p_;
};

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ >= size_; }

    // True when count records of recordSize bytes are still there; fails otherwise.
    bool has(uint64_t count, uint64_t recordSize) {
        if (!ok_ || (recordSize != 0 && count > remaining() / recordSize)) ok_ = false;
        return ok_;
    }

    // The next n bytes, consumed; nullptr (and failed) when fewer are left.
    const uint8_t* take(size_t n) {
        if (!ok_ || n > remaining()) {
            ok_ = false;
            return nullptr;
        }
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    // count records of recordSize bytes, consumed and checked as one block.
    const uint8_t* records(uint64_t count, uint64_t recordSize) {
        return has(count, recordSize) ? take(static_cast<size_t>(count * recordSize)) : nullptr;
    }

    // Copies n bytes into out; on failure out is zero-filled.
    void bytes(void* out, size_t n) {
        const uint8_t* p = take(n);
        if (p)
            memcpy(out, p, n);
        else
            memset(out, 0, n);
    }

    uint8_t u8() { return field<1>().u8(); }
    int8_t i8() { return field<1>().i8(); }
    uint16_t u16() { return field<2>().u16(); }
    uint32_t u32() { return field<4>().u32(); }
    int32_t i32() { return field<4>().i32(); }
    float f32() { return field<4>().f32(); }

private:
    // A view of the next N bytes, or of zeros when they are not there.
    template <size_t N>
    RecordView field() {
        static const uint8_t zeros[N] = {};
        const uint8_t* p = take(N);
        return RecordView(p ? p : zeros);
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};
