/*
 * Appends each value to one growing byte buffer, in call order and without tags or padding, so a
 * reader must ask for the same types in the same order. Multi-byte numbers share WriteNumber, and
 * strings put their length in front.
 */
#include "persistence/ValueWriter.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/Utf16.h"

template <class T>
void ValueWriter::WriteNumber(T value) {
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    // The address is taken after the resize, which may have moved the buffer.
    engine::StoreUnsigned(bytes.data() + at, engine::BitsOf(value), sizeof(T),
                          engine::ByteOrder::LittleEndian);
}

void ValueWriter::WriteBool(bool value) {
    bytes.push_back(value ? 1 : 0);
}

void ValueWriter::WriteByte(std::uint8_t value) {
    bytes.push_back(value);
}

void ValueWriter::WriteInt16(std::int16_t value) {
    WriteNumber(value);
}

void ValueWriter::WriteInt32(std::int32_t value) {
    WriteNumber(value);
}

void ValueWriter::WriteInt64(std::int64_t value) {
    WriteNumber(value);
}

void ValueWriter::WriteFloat(float value) {
    WriteNumber(value);
}

void ValueWriter::WriteString(std::string_view utf8) {
    std::u16string units = engine::Utf16::FromUtf8(utf8);
    Write7BitLength(static_cast<std::uint32_t>(units.size() * 2));
    for (char16_t unit : units) {
        WriteNumber(static_cast<std::uint16_t>(unit));
    }
}

void ValueWriter::WriteVector(float x, float y, float z) {
    WriteFloat(x);
    WriteFloat(y);
    WriteFloat(z);
}

void ValueWriter::Write7BitLength(std::uint32_t value) {
    while (value >= 0x80) {
        // The cast keeps the low eight bits: 300 is written as AC, then 300 >> 7 = 2 as 02. Zero
        // skips the loop and still takes one byte.
        bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(value));
}
