#pragma once
// Writes the value encoding shared by config.dat, save.dat and highscores.dat: little-endian numbers,
// a bool as one byte, a string as a 7-bit variable-length byte count followed by UTF-16LE.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ValueWriter {
public:
    void WriteBool(bool value);
    void WriteByte(std::uint8_t value);
    void WriteInt16(std::int16_t value);
    void WriteInt32(std::int32_t value);
    void WriteInt64(std::int64_t value);
    void WriteFloat(float value);
    /// utf8 is converted to UTF-16LE; the prefix counts the bytes that follow.
    void WriteString(std::string_view utf8);
    /// Three floats x, y, z.
    void WriteVector(float x, float y, float z);

    const std::vector<std::uint8_t>& Bytes() const { return bytes; }

private:
    template <class T>
    void WriteNumber(T value);
    void Write7BitLength(std::uint32_t value);

    std::vector<std::uint8_t> bytes;
};
