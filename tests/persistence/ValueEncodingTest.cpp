/*
 * Checks that ValueReader takes back what ValueWriter produces, and how strings behave at the
 * edges of their format. A string is a byte count in groups of 7 bits, lowest group first,
 * followed by UTF-16 code units with the low byte first. After a failed read the later ones fail
 * too, so a caller can chain reads.
 */
#include <gtest/gtest.h>

#include "persistence/ValueReader.h"
#include "persistence/ValueWriter.h"

TEST(ValueEncoding, RoundTripsEveryType) {
    ValueWriter writer;
    writer.WriteBool(true);
    writer.WriteByte(200);
    writer.WriteInt16(-2);
    writer.WriteInt32(-123456);
    // Needs more than 32 bits, so a value cut to an int32 would be noticed.
    writer.WriteInt64(9876543210LL);
    writer.WriteFloat(1.5f);
    writer.WriteString("Zażółć gęślą jaźń");
    ValueReader reader(writer.Bytes());
    bool b = false;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::int32_t i32 = 0;
    std::int64_t i64 = 0;
    float f = 0;
    std::string s;
    // && evaluates from left to right, which keeps the reads in the order of the writes.
    ASSERT_TRUE(reader.ReadBool(b) && reader.ReadByte(u8) && reader.ReadInt16(i16) && reader.ReadInt32(i32) &&
                reader.ReadInt64(i64) && reader.ReadFloat(f) && reader.ReadString(s));
    EXPECT_EQ(b, true);
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(i32, -123456);
    EXPECT_EQ(i64, 9876543210LL);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(s, "Zażółć gęślą jaźń");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ValueEncoding, HundredCodeUnitStringHasTwoByteLengthPrefix) {
    ValueWriter writer;
    writer.WriteString(std::string(100, 'a'));
    // 100 units make 200 bytes, plus 2 for the prefix. 200 is 1 * 128 + 72, so the first byte is
    // 72 with the continuation bit 0x80, which is 0xC8, and the second is 1.
    ASSERT_EQ(writer.Bytes().size(), 202u);
    EXPECT_EQ(writer.Bytes()[0], 0xC8);
    EXPECT_EQ(writer.Bytes()[1], 0x01);
    EXPECT_EQ(writer.Bytes()[2], 'a');
    EXPECT_EQ(writer.Bytes()[3], 0);
}

TEST(ValueEncoding, ReadsStopCleanlyAtTheEndAndOnBadLengths) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* why;
    };
    const Case cases[] = {
        {{}, "Unexpected end"},
        {{0x04, 'a', 0}, "Unexpected end"},                   // announces 4 bytes, holds 2
        {{0x03, 'a', 0, 'b'}, "Malformed"},                   // odd byte count
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, "Malformed"},  // longer than 32 bits
        {{0x80}, "Unexpected end"},                           // prefix cut off
    };
    for (const Case& c : cases) {
        ValueReader reader(c.bytes);
        std::string s;
        EXPECT_FALSE(reader.ReadString(s));
        EXPECT_NE(reader.Error().find(c.why), std::string::npos) << reader.Error();
        std::int32_t later = 0;
        EXPECT_FALSE(reader.ReadInt32(later)) << "reads after a failure must fail too";
    }
}
