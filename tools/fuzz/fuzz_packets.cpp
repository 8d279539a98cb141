// Fuzzes the packet decoder: any bytes must decode without reading past the
// packet, into either no fields or exactly the fields of the type's row.
#include "net/packets.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool built = (NP_BuildSchema(), true);
    (void)built;
    PacketFields fields;
    const PacketType type = NP_ParsePacket(data, size, fields);
    if (size > 0 && type != data[0]) abort();
    if (fields.hasFields != !fields.fields.empty()) abort();
    if (fields.hasFields && fields.fields.size() != NP_RowCodes(type).size()) abort();
    for (const std::string& field : fields.fields)
        if (field.size() > static_cast<size_t>(kMaxTextField) + 64) abort();
    return 0;
}
