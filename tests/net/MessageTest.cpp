/*
 * Checks a byte buffer that writes and reads typed values in big-endian order. The bytes carry no
 * type marks, so values must be read in the order they were written. Writers append at the
 * position and grow the buffer when it is full, while a message built from bytes is read from
 * position 0. Errors are reported through a failed state, and after a failed read later reads fail
 * too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "net/Message.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Written(const Message& message) {
    return Bytes(message.Payload().begin(), message.Payload().end());
}

}  // namespace

// Strings carry a four-byte length that counts bytes, not characters: "aźb" gives 4 in UTF-8 and 6
// in UTF-16. The surrogate pair comes from 0x1F697 - 0x10000 = 0xF697, whose upper bits 0x3D and
// lower ten bits 0x297 give 0xD83D and 0xDE97.
TEST(Message, WritersProduceBigEndianBytes) {
    struct Case {
        const char* name;
        std::function<void(Message&)> write;
        Bytes bytes;
    };
    const Case cases[] = {
        {"bool true", [](Message& m) { m.WriteBool(true); }, {0x01}},
        {"bool false", [](Message& m) { m.WriteBool(false); }, {0x00}},
        {"sbyte -1", [](Message& m) { m.WriteSByte(-1); }, {0xFF}},
        {"short 1", [](Message& m) { m.WriteShort(1); }, {0x00, 0x01}},
        {"int -2", [](Message& m) { m.WriteInt(-2); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"long 1500", [](Message& m) { m.WriteLong(1500); }, {0, 0, 0, 0, 0, 0, 0x05, 0xDC}},
        {"float 1.0", [](Message& m) { m.WriteFloat(1.0f); }, {0x3F, 0x80, 0x00, 0x00}},
        {"double -2.0", [](Message& m) { m.WriteDouble(-2.0); }, {0xC0, 0, 0, 0, 0, 0, 0, 0}},
        {"bytes range",
         [](Message& m) {
             m.WriteBytes(Bytes{1, 2, 3, 4}, 1, 2);
         },
         {0x02, 0x03}},
        // three characters, one of them two bytes long in UTF-8
        {"utf8", [](Message& m) { m.WriteUTF8("aźb"); }, {0, 0, 0, 4, 'a', 0xC5, 0xBA, 'b'}},
        {"utf16", [](Message& m) { m.WriteUTF16("aźb"); }, {0, 0, 0, 6, 0, 'a', 0x01, 0x7A, 0, 'b'}},
        {"utf16 surrogate pair",
         [](Message& m) { m.WriteUTF16("\U0001F697"); },
         {0, 0, 0, 4, 0xD8, 0x3D, 0xDE, 0x97}},
        {"utf8 empty", [](Message& m) { m.WriteUTF8(""); }, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Message message;
        c.write(message);
        EXPECT_EQ(Written(message), c.bytes) << c.name;
    }
}

TEST(Message, ReadersDecodeWhatTheWritersWrote) {
    Message out;
    out.WriteBool(true);
    out.WriteByte(200);
    out.WriteSByte(-5);
    out.WriteShort(std::numeric_limits<std::int16_t>::min());
    out.WriteInt(-2);
    out.WriteLong(std::numeric_limits<std::int64_t>::min());
    out.WriteFloat(-0.5f);
    out.WriteDouble(1e300);
    out.WriteUTF8("Zażółć");
    out.WriteUTF16("gęślą \U0001F697");
    // Reading needs a new message, because the position of out already stands behind its last
    // byte.
    Message in(Written(out));
    bool b = false;
    std::uint8_t u8 = 0;
    std::int8_t s8 = 0;
    std::int16_t s16 = 0;
    std::int32_t s32 = 0;
    std::int64_t s64 = 0;
    float f = 0;
    double d = 0;
    std::string utf8, utf16;
    ASSERT_TRUE(in.ReadBool(b) && in.ReadByte(u8) && in.ReadSByte(s8) && in.ReadShort(s16) &&
                in.ReadInt(s32) && in.ReadLong(s64) && in.ReadFloat(f) && in.ReadDouble(d) &&
                in.ReadUTF8(utf8) && in.ReadUTF16(utf16));
    EXPECT_TRUE(b);
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(s8, -5);
    EXPECT_EQ(s16, std::numeric_limits<std::int16_t>::min());
    EXPECT_EQ(s32, -2);
    EXPECT_EQ(s64, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(f, -0.5f);
    EXPECT_EQ(d, 1e300);
    EXPECT_EQ(utf8, "Zażółć");
    EXPECT_EQ(utf16, "gęślą \U0001F697");
    // The copied message has no spare capacity, so a position equal to the buffer size means that
    // every byte was used.
    EXPECT_EQ(in.Position(), static_cast<int>(in.Buffer().size()));
}

TEST(Message, ReadBoolIsTrueOnlyForOne) {
    for (std::uint8_t byte : std::initializer_list<std::uint8_t>{0, 1, 2, 0x80, 0xFF}) {
        Message in(Bytes{byte});
        // Starts as the opposite of the expected result, so a read that left it unchanged would
        // not pass.
        bool value = byte != 1;
        ASSERT_TRUE(in.ReadBool(value));
        EXPECT_EQ(value, byte == 1) << int(byte);
    }
}

TEST(Message, ReadShortOfEightyZeroIsTheMostNegative) {
    Message in(Bytes{0x80, 0x00});
    std::int16_t value = 0;
    ASSERT_TRUE(in.ReadShort(value));
    EXPECT_EQ(value, -32768);
}

// 0xC5 opens a two-byte character that 'b' cannot continue, so only the bad byte is replaced, 'b'
// is kept and the read succeeds.
TEST(Message, MalformedUtf8DecodesToReplacementCharacters) {
    Message in(Bytes{0, 0, 0, 3, 'a', 0xC5, 'b'});
    std::string text;
    ASSERT_TRUE(in.ReadUTF8(text));
    EXPECT_EQ(text, "a\uFFFDb");
}

TEST(Message, GrowsInWholeBlocksStrictlyBeyondTheNeed) {
    Message small(2);
    small.WriteShort(1);
    EXPECT_EQ(small.Buffer().size(), 2u);
    EXPECT_EQ(Written(small), (Bytes{0x00, 0x01}));
    small.WriteByte(7);
    EXPECT_EQ(small.Buffer().size(), 512u);
    EXPECT_EQ(Written(small), (Bytes{0x00, 0x01, 0x07}));

    struct Case {
        int need;
        std::size_t capacity;
    };
    // The sizes follow (need / 512 + 1) * 512 in integer division: 1023 gives 1024, but exactly
    // 1024 gives 1536.
    for (const Case& c :
         {Case{512, 1024}, Case{513, 1024}, Case{1023, 1024}, Case{1024, 1536}, Case{1, 512}}) {
        Message message;
        message.WriteBytes(Bytes(static_cast<std::size_t>(c.need), 0xAB));
        EXPECT_EQ(message.Buffer().size(), c.capacity) << c.need;
        EXPECT_EQ(message.Position(), c.need);
    }
    // A capacity given by the caller need not be a whole block and can be filled to its last byte;
    // only byte 701 moves it to 1024.
    Message odd(700);
    odd.WriteBytes(Bytes(700, 1));
    EXPECT_EQ(odd.Buffer().size(), 700u);
    odd.WriteByte(2);
    EXPECT_EQ(odd.Buffer().size(), 1024u);
}

TEST(Message, ReadsPastTheEndFailCleanlyAndStayFailed) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<bool(Message&)> read;
    };
    const Case cases[] = {
        {"byte of nothing",
         {},
         [](Message& m) {
             std::uint8_t v;
             return m.ReadByte(v);
         }},
        {"short of one byte",
         {1},
         [](Message& m) {
             std::int16_t v;
             return m.ReadShort(v);
         }},
        {"int of three",
         {1, 2, 3},
         [](Message& m) {
             std::int32_t v;
             return m.ReadInt(v);
         }},
        {"long of seven",
         {1, 2, 3, 4, 5, 6, 7},
         [](Message& m) {
             std::int64_t v;
             return m.ReadLong(v);
         }},
        {"double of four",
         {1, 2, 3, 4},
         [](Message& m) {
             double v;
             return m.ReadDouble(v);
         }},
        {"utf8 longer than the rest",
         {0, 0, 0, 5, 'a', 'b'},
         [](Message& m) {
             // The length 5 can be read but only 2 bytes follow. The failure also takes back the
             // four length bytes, so the position ends at 0.
             std::string v;
             return m.ReadUTF8(v);
         }},
        {"utf8 negative length",
         {0xFF, 0xFF, 0xFF, 0xFE, 'a'},
         [](Message& m) {
             std::string v;
             return m.ReadUTF8(v);
         }},
        {"utf8 huge length",
         {0x7F, 0xFF, 0xFF, 0xFF},
         [](Message& m) {
             // The length is 2147483647; added to a position of 4 it would overflow a 32-bit int,
             // so a bounds check cannot rest on that sum.
             std::string v;
             return m.ReadUTF8(v);
         }},
        {"utf16 negative length",
         {0x80, 0, 0, 0},
         [](Message& m) {
             std::string v;
             return m.ReadUTF16(v);
         }},
        {"bytes beyond",
         {1, 2},
         [](Message& m) {
             std::uint8_t v[3];
             return m.ReadBytes(v);
         }},
        {"bytes outside the destination",
         {1, 2, 3},
         [](Message& m) {
             std::uint8_t v[2];
             // The message holds enough bytes, but 1 + 2 = 3 goes past the two bytes of v, so the
             // destination's size counts as well.
             return m.ReadBytes(v, 1, 2);
         }},
    };
    for (const Case& c : cases) {
        Message in(c.bytes);
        EXPECT_FALSE(c.read(in)) << c.name;
        EXPECT_TRUE(in.Failed()) << c.name;
        EXPECT_FALSE(in.Error().empty()) << c.name;
        // after a failure nothing more is read, not even bytes that are there
        std::uint8_t next = 0;
        EXPECT_FALSE(in.ReadByte(next)) << c.name;
        EXPECT_EQ(in.Position(), 0) << c.name;
    }
}

TEST(Message, EmptyStringRoundTripsAsFourZeroBytes) {
    Message in(Bytes{0, 0, 0, 0});
    std::string text = "x";
    ASSERT_TRUE(in.ReadUTF8(text));
    EXPECT_EQ(text, "");
}

// A range needs a start and a length of at least 0 and must end within the source: 3 + 2 = 5 is
// past its 4 bytes. A refused range writes nothing, not even the part that would fit.
TEST(Message, WriteBytesOutsideItsSourceWritesNothingAndFails) {
    const Bytes source{1, 2, 3, 4};
    const struct {
        int position;
        int length;
    } ranges[] = {{-1, 2}, {0, -1}, {3, 2}, {4, 1}, {0, 5}};
    for (const auto& range : ranges) {
        Message message(8);
        message.WriteBytes(source, range.position, range.length);
        EXPECT_EQ(message.Position(), 0) << range.position << "+" << range.length;
        EXPECT_TRUE(message.Failed()) << range.position << "+" << range.length;
    }
    Message fine(8);
    // Starting at the very end is allowed for a length of 0, and 2 + 2 = 4 ends exactly with the
    // source.
    fine.WriteBytes(source, 4, 0);
    fine.WriteBytes(source, 2, 2);
    EXPECT_FALSE(fine.Failed()) << fine.Error();
    EXPECT_EQ(fine.Position(), 2);
}
