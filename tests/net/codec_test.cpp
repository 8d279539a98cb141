// The packet codec: wire bytes of the schema rows, round trips through the
// decoder, and the decoder's handling of malformed packets.
#include "net/packets.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The NP_ calls take no schema argument, so the tests share one table of rows per process. It is
// built before each test, and a test that redefines a row empties it again at its end so that the
// change does not reach the next test.
class Codec : public ::testing::Test {
protected:
    void SetUp() override { NP_BuildSchema(); }
};

// `text` holds the field values separated by commas, and `bytes` is the whole packet expected from
// them, with the leading type byte and the closing zero.
struct WireCase {
    const char* what;
    PacketType type;
    std::string text;
    std::vector<uint8_t> bytes;
};

// Numbers go out with the low byte first, and a text is preceded by its length in two bytes. In
// "console a,b", -1 becomes FF FF, 16777215 becomes FF FF FF 00, and the text becomes 03 00 61 0D
// 62. Its comma travels as 0D because a plain comma would end the field.
TEST_F(Codec, EncodesTheDocumentedBytes) {
    // A short keeps the low 16 bits of its value: 70000 is 0x11170, so 0x1170 is left and is sent
    // as 70 11.
    const WireCase cases[] = {
        {"name Bob", PT_ReportPlayerName, "Bob", {0x01, 0x03, 0x00, 0x42, 0x6F, 0x62, 0x00}},
        {"console a,b", PT_ConsoleMessage, "-1,16777215," + NP_EscapeText("a,b"),
         {0x34, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x03, 0x00, 0x61, 0x0D, 0x62, 0x00}},
        {"eyes ori x", PT_UpdateEyesOriX, "2,1.500000", {0x1F, 0x02, 0x00, 0x00, 0x00, 0xC0, 0x3F, 0x00}},
        {"ping", PT_Ping, "", {0x32, 0x00}},
        {"report quit", PT_ReportQuit, "", {0x00, 0x00}},
        {"pong ignores text", PT_Pong, "1,2", {0x33, 0x00}},
        {"report eyes", PT_ReportEyes, "3", {0x03, 0x03, 0x00, 0x00}},
        {"short cut to 16 bits", PT_ReportHat, "70000", {0x0A, 0x70, 0x11, 0x00}},
        {"missing pieces are zero", PT_ConsoleMessage, "", {0x34, 0, 0, 0, 0, 0, 0, 0, 0, 0x00}},
        {"surplus pieces ignored", PT_ReportEyes, "4,5,6", {0x03, 0x04, 0x00, 0x00}},
        {"non-numeric is zero", PT_ReportEyes, "x7", {0x03, 0x00, 0x00, 0x00}},
        {"leading blank skipped", PT_UpdateEyes, "5, 6", {0x17, 0x05, 0x00, 0x06, 0x00, 0x00}},
        // Looks: category, colour 0xRRGGBB (-1 as made), size, raise, spacing.
        {"report look", PT_ReportLook, "1,16711680,1.150000,2.000000,-1.000000",
         {0x0B, 0x01, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x33, 0x33, 0x93, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00,
          0x80, 0xBF, 0x00}},
        {"update look", PT_UpdateLook, "2,8,-1,0.700000,0.000000,0.000000",
         {0x22, 0x02, 0x00, 0x08, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x33, 0x33, 0x33, 0x3F, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const WireCase& c : cases) EXPECT_EQ(NP_EncodePacket(c.type, c.text), c.bytes) << c.what;
}

// `fields` is the decoder's own spelling of the values, which can differ from `text`: floats come
// back with six decimals and shorts come back already cut to 16 bits.
struct RoundTrip {
    const char* what;
    PacketType type;
    std::string text;
    std::vector<std::string> fields;
};

TEST_F(Codec, DecodesWhatItEncodes) {
    // The decoder turns every carriage return into a comma, so one that was in the text from the
    // start is not preserved: "x\ry" comes back as "x,y". The 70000 case comes back as 4464, which
    // is 0x1170.
    const RoundTrip cases[] = {
        {"float 0.1", PT_UpdateEyebrowsY, "4,0.1", {"4", "0.100000"}},
        {"short 70000", PT_UpdateEyes, "70000,-1", {"4464", "-1"}},
        {"commas survive", PT_UpdatePlayerName, "7," + NP_EscapeText("a,b,,c"), {"7", "a,b,,c"}},
        {"carriage return arrives as comma", PT_ReportPlayerName, "x\ry", {"x,y"}},
        {"int colour", PT_ConsoleMessage, "-1,16777215,hi", {"-1", "16777215", "hi"}},
        {"fewer pieces", PT_UpdateEyesOriY, "3", {"3", "0.000000"}},
        {"empty text", PT_VersionInfo, "", {""}},
        {"look", PT_UpdateLook, "3,5,1193046,1.2,-4,8", {"3", "5", "1193046", "1.200000", "-4.000000", "8.000000"}},
    };
    for (const RoundTrip& c : cases) {
        const std::vector<uint8_t> bytes = NP_EncodePacket(c.type, c.text);
        // A new result for each case, so fields left from the previous one cannot make a
        // comparison pass.
        PacketFields out;
        EXPECT_EQ(NP_ParsePacket(bytes.data(), bytes.size(), out), c.type) << c.what;
        EXPECT_TRUE(out.hasFields) << c.what;
        EXPECT_EQ(out.fields, c.fields) << c.what;
    }
}

TEST_F(Codec, TypesWithoutFieldsDecodeEmpty) {
    const uint8_t ping[] = {0x32, 0x00};
    PacketFields out;
    // Filled beforehand to show that parsing clears what the caller's object held, even for a type
    // that has no fields to write.
    out.fields = {"stale"};
    out.hasFields = true;
    EXPECT_EQ(NP_ParsePacket(ping, sizeof ping, out), PT_Ping);
    EXPECT_FALSE(out.hasFields);
    EXPECT_TRUE(out.fields.empty());
}

// The type is still reported when the body is bad, but the fields are all or nothing: in "second
// field missing" the first short is complete, yet it is not handed out.
TEST_F(Codec, MalformedPacketsHaveNoFields) {
    // The length is read as a signed 16-bit number, so FF FF is -1, while 00 01 is 256, one above
    // the longest text allowed.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        PacketType type;
    } cases[] = {
        {"short field cut", {0x03, 0x03}, 3},
        {"second field missing", {0x17, 0x01, 0x00}, 23},
        {"text length past the end", {0x01, 0x05, 0x00, 0x41}, 1},
        {"text length negative", {0x01, 0xFF, 0xFF, 0x41, 0x00}, 1},
        {"text length above 255", {0x01, 0x00, 0x01, 0x41, 0x00}, 1},
        {"text length missing", {0x35, 0x01}, 53},
        {"type without row", {0x36, 0x01, 0x02, 0x03}, 54},
        {"highest type", {0xFF, 0x00}, 255},
        {"unused type in range", {0x2C, 0x00}, 44},
        {"look cut in its floats", {0x0B, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80}, 11},
    };
    for (const auto& c : cases) {
        PacketFields out;
        EXPECT_EQ(NP_ParsePacket(c.bytes.data(), c.bytes.size(), out), c.type) << c.what;
        EXPECT_FALSE(out.hasFields) << c.what;
        EXPECT_TRUE(out.fields.empty()) << c.what;
    }
    PacketFields out;
    // Gives the parser a valid address to go with a length of 0.
    const uint8_t none = 0;
    EXPECT_FALSE(NP_RowCodes(NP_ParsePacket(&none, 0, out)).size()) << "empty packet gets a type without row";
    EXPECT_FALSE(out.hasFields);
}

// A text of 256 bytes, all of them there, is refused for its length alone.
TEST_F(Codec, TextsLongerThan255BytesAreRefusedEvenWhenComplete) {
    for (int length : {255, 256, 300}) {
        // Put together by hand, because the encoder shortens long texts and could not produce
        // these packets. The length is split low byte first: 300 is 0x012C and goes in as 2C 01.
        std::vector<uint8_t> bytes = {PT_ReportPlayerName, static_cast<uint8_t>(length & 0xff),
                                      static_cast<uint8_t>(length >> 8)};
        bytes.insert(bytes.end(), static_cast<size_t>(length), 'A');
        bytes.push_back(0);
        PacketFields out;
        EXPECT_EQ(NP_ParsePacket(bytes.data(), bytes.size(), out), PT_ReportPlayerName) << length;
        // 255 is the last length accepted, so the cases stand on the limit, one past it and well
        // past it.
        EXPECT_EQ(out.hasFields, length <= kMaxTextField) << length;
        if (length <= kMaxTextField) {
            ASSERT_EQ(out.fields.size(), 1u);
            EXPECT_EQ(out.fields[0], std::string(static_cast<size_t>(length), 'A'));
        } else {
            EXPECT_TRUE(out.fields.empty()) << length;
        }
    }
}

TEST_F(Codec, SendersStayInsideTheLimits) {
    const std::string longName(1000, 'n');
    const std::vector<uint8_t> bytes = NP_EncodePacket(PT_ConsoleMessage, "1,2," + longName);
    // Type byte, short, int, text length, the text cut to its limit, and the closing zero.
    ASSERT_EQ(bytes.size(), 1u + 2 + 4 + 2 + kMaxTextField + 1);
    PacketFields out;
    NP_ParsePacket(bytes.data(), bytes.size(), out);
    ASSERT_TRUE(out.hasFields);
    EXPECT_EQ(out.fields[2], std::string(kMaxTextField, 'n'));

    // A row of many texts is cut so the whole packet stays within the packet limit.
    NP_AddPacketType(45, "Many Texts", "text a, text b, text c, text d");
    // The limit per text is not enough here: four texts of 255 bytes with their lengths would
    // still make 1 + 4 * 257 + 1 = 1030 bytes.
    const std::vector<uint8_t> many =
        NP_EncodePacket(45, longName + "," + longName + "," + longName + "," + longName);
    EXPECT_LE(many.size(), static_cast<size_t>(kMaxPacketBytes));
    // The cut must leave room for the closing zero.
    EXPECT_EQ(many.back(), 0);
    NP_AddPacketType(45, "", "");
}

// The first word of each entry picks the code. An entry with an unknown word is dropped without
// disturbing those after it, and so is one with two blanks after the comma, while one blank or
// none is accepted.
TEST_F(Codec, DescriptorsGiveFieldCodes) {
    const struct {
        const char* descriptor;
        std::vector<uint8_t> codes;
    } cases[] = {
        {"short int PlayerId, int TextColour, text message", {kFieldShort, kFieldInt, kFieldText}},
        {"", {}},
        {"char c,float f", {kFieldChar, kFieldFloat}},
        {"short a, x unknown, text t", {kFieldShort, kFieldText}},
        {"byte b", {}},
        {"short a,  int two blanks", {kFieldShort}},
    };
    for (const auto& c : cases) {
        // Every case redefines the same row, so the cases that expect no codes also show that a
        // new descriptor replaces the old codes instead of adding to them.
        NP_AddPacketType(12, "Test", c.descriptor);
        EXPECT_EQ(NP_RowCodes(12), c.codes) << c.descriptor;
    }
    NP_AddPacketType(12, "", "");
    EXPECT_TRUE(NP_RowCodes(12).empty());
}

TEST_F(Codec, SchemaHasTheNamedRows) {
    int named = 0;
    for (int type = 0; type < kPacketTypeCount; ++type)
        if (!NP_PacketName(type).empty()) ++named;
    // Adding or removing a named row in the schema means changing this count.
    EXPECT_EQ(named, 36);
    EXPECT_EQ(NP_PacketName(PT_ReportLook), "Report Look");
    EXPECT_EQ(NP_RowCodes(PT_UpdateLook),
              (std::vector<uint8_t>{kFieldShort, kFieldShort, kFieldInt, kFieldFloat, kFieldFloat, kFieldFloat}));
    EXPECT_EQ(NP_PacketName(PT_UpdateEyesOriX), "Update Eyes Ori X");
    EXPECT_EQ(NP_PacketName(PT_UpdatePlayerColour), "Update Player Colour");
    EXPECT_EQ(NP_RowCodes(PT_UpdatePlayerColour), (std::vector<uint8_t>{kFieldShort, kFieldShort}));
    EXPECT_EQ(NP_PacketName(PT_UpdateRemoved), "Update Removed");
    EXPECT_EQ(NP_RowCodes(PT_UpdateRemoved), (std::vector<uint8_t>{kFieldShort}));
    EXPECT_EQ(NP_RowCodes(PT_UpdateJoined), (std::vector<uint8_t>{kFieldShort, kFieldShort}));
    // The first number past the table and a negative one both give an empty list, so a caller may
    // ask about any type number.
    EXPECT_TRUE(NP_RowCodes(kPacketTypeCount).empty());
    EXPECT_TRUE(NP_RowCodes(-1).empty());
}

// Uses no fixture, as these helpers work on plain text and need no schema.
TEST(FieldText, SplitsAtCommas) {
    // The blank after the comma stays in the piece. The number conversion skips it, which is why
    // "5, 6" still encodes as 5 and 6.
    EXPECT_EQ(NP_GetField("5, 6", 1), " 6");
    EXPECT_EQ(NP_GetField("a,b,c", 0), "a");
    EXPECT_EQ(NP_GetField("a,b,c", 2), "c");
    // A piece past the end reads the same as an empty one, so the result alone does not tell a
    // caller which it was.
    EXPECT_EQ(NP_GetField("a,b,c", 3), "");
    EXPECT_EQ(NP_GetField("a,,c", 1), "");
    EXPECT_EQ(NP_GetField("", 0), "");
    EXPECT_EQ(NP_GetField("a", -1), "");
    EXPECT_EQ(NP_EscapeText("a,b,"), "a\rb\r");
    // Reading stops at the first character that is not part of the number, and a text that does
    // not start with one gives 0.
    EXPECT_EQ(NP_TextToInt(" 42x"), 42);
    EXPECT_EQ(NP_TextToInt("abc"), 0);
    EXPECT_EQ(NP_TextToInt("-7"), -7);
}

}  // namespace
