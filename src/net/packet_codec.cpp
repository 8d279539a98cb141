// Packing a field text into wire bytes and unpacking wire bytes into field
// texts, both driven by the schema row of the packet's type.
#include "net/packets.h"
#include <cstdio>
#include <cstring>

namespace {

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

int FieldWidth(uint8_t code) {
    switch (code) {
        case kFieldChar: return 1;
        case kFieldShort: return 2;
        case kFieldInt: return 4;
        case kFieldFloat: return 4;
        default: return 0;
    }
}

// Bounds-checked reading of the received bytes.
class WireReader {
public:
    WireReader(const uint8_t* data, size_t length) : data_(data), length_(length) {}
    bool Has(size_t bytes) const { return length_ - pos_ >= bytes; }
    uint32_t Little(int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += static_cast<size_t>(bytes);
        return value;
    }
    std::string Bytes(size_t count) {
        std::string text(reinterpret_cast<const char*>(data_ + pos_), count);
        pos_ += count;
        return text;
    }

private:
    const uint8_t* data_;
    size_t length_;
    size_t pos_ = 1;  // after the type byte
};

// Decodes one field; false when the packet ends too early or a text length is unsound.
bool ReadField(WireReader& reader, uint8_t code, std::string& out) {
    char number[64];
    if (code == kFieldText) {
        if (!reader.Has(2)) return false;
        int length = static_cast<int16_t>(reader.Little(2));
        if (length < 0 || length > kMaxTextField || !reader.Has(static_cast<size_t>(length)))
            return false;
        out = reader.Bytes(static_cast<size_t>(length));
        for (char& c : out)
            if (c == '\r') c = ',';
        return true;
    }
    int width = FieldWidth(code);
    if (width == 0 || !reader.Has(static_cast<size_t>(width))) return false;
    uint32_t raw = reader.Little(width);
    switch (code) {
        case kFieldChar: snprintf(number, sizeof number, "%d", static_cast<int8_t>(raw)); break;
        case kFieldShort: snprintf(number, sizeof number, "%d", static_cast<int16_t>(raw)); break;
        case kFieldInt: snprintf(number, sizeof number, "%d", static_cast<int32_t>(raw)); break;
        default: {
            float value;
            std::memcpy(&value, &raw, sizeof value);
            snprintf(number, sizeof number, "%f", static_cast<double>(value));
        }
    }
    out = number;
    return true;
}

}  // namespace

std::vector<uint8_t> NP_EncodePacket(PacketType type, const std::string& text) {
    std::vector<uint8_t> out;
    out.push_back(type);
    const std::vector<uint8_t> codes = NP_RowCodes(type);
    // Room for the fields: the packet limit less the type byte and the closing 0.
    const size_t limit = static_cast<size_t>(kMaxPacketBytes) - 1;
    for (size_t n = 0; n < codes.size(); ++n) {
        const std::string piece = NP_GetField(text, static_cast<int>(n));
        const uint8_t code = codes[n];
        if (code == kFieldText) {
            if (out.size() + 2 > limit) break;
            size_t length = piece.size();
            if (length > static_cast<size_t>(kMaxTextField)) length = kMaxTextField;
            if (out.size() + 2 + length > limit) length = limit - out.size() - 2;
            PutLittleEndian(out, static_cast<uint32_t>(length), 2);
            out.insert(out.end(), piece.begin(), piece.begin() + static_cast<long>(length));
            continue;
        }
        const int width = FieldWidth(code);
        if (out.size() + static_cast<size_t>(width) > limit) break;
        if (code == kFieldFloat) {
            float value = static_cast<float>(NP_TextToFloat(piece));
            uint32_t raw;
            std::memcpy(&raw, &value, sizeof raw);
            PutLittleEndian(out, raw, 4);
        } else {
            // Cut to the field's width: the low bytes of the two's complement.
            PutLittleEndian(out, static_cast<uint32_t>(static_cast<unsigned long long>(NP_TextToInt(piece))),
                            width);
        }
    }
    out.push_back(0);
    return out;
}

PacketType NP_ParsePacket(const uint8_t* data, size_t length, PacketFields& out) {
    out.Clear();
    // An empty packet has no type byte: give a number without a row, which every handler ignores.
    if (!data || length == 0) return 255;
    const PacketType type = data[0];
    const std::vector<uint8_t> codes = NP_RowCodes(type);
    if (codes.empty()) return type;

    WireReader reader(data, length);
    std::vector<std::string> fields(codes.size());
    for (size_t n = 0; n < codes.size(); ++n)
        if (!ReadField(reader, codes[n], fields[n])) return type;  // malformed: no fields
    out.fields = std::move(fields);
    out.hasFields = true;
    return type;
}
