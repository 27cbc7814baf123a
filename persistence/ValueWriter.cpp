#include "persistence/ValueWriter.h"

#include <bit>
#include <cstring>

#include "engine/core/Utf16.h"

void ValueWriter::WriteBool(bool value) {
    bytes.push_back(value ? 1 : 0);
}

void ValueWriter::WriteByte(std::uint8_t value) {
    bytes.push_back(value);
}

void ValueWriter::WriteInt16(std::int16_t value) {
    WriteLittleEndian(static_cast<std::uint16_t>(value), 2);
}

void ValueWriter::WriteInt32(std::int32_t value) {
    WriteLittleEndian(static_cast<std::uint32_t>(value), 4);
}

void ValueWriter::WriteInt64(std::int64_t value) {
    WriteLittleEndian(static_cast<std::uint64_t>(value), 8);
}

void ValueWriter::WriteFloat(float value) {
    WriteLittleEndian(std::bit_cast<std::uint32_t>(value), 4);
}

void ValueWriter::WriteString(std::string_view utf8) {
    std::u16string units = engine::Utf16::FromUtf8(utf8);
    Write7BitLength(static_cast<std::uint32_t>(units.size() * 2));
    for (char16_t unit : units) {
        WriteLittleEndian(unit, 2);
    }
}

void ValueWriter::WriteVector(float x, float y, float z) {
    WriteFloat(x);
    WriteFloat(y);
    WriteFloat(z);
}

void ValueWriter::WriteLittleEndian(std::uint64_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void ValueWriter::Write7BitLength(std::uint32_t value) {
    while (value >= 0x80) {
        bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(value));
}
